// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "core/practice/data_folder.h"

namespace {

TEST(UserDataFolder, FollowsXdgDataHomeThenHome) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* expected;  // nullptr: no folder
    };
    const Case cases[] = {
        {"/data", "/home/anna", "/data/lettrix"},
        {nullptr, "/home/anna", "/home/anna/.local/share/lettrix"},
        {"", "/home/anna", "/home/anna/.local/share/lettrix"},
        {"relative/data", "/home/anna", "/home/anna/.local/share/lettrix"},
        {nullptr, nullptr, nullptr},
        {"", "not/absolute", nullptr},
    };
    for (const Case& c : cases) {
        auto folder = lettrix::UserDataFolderFrom(c.xdg, c.home);
        if (c.expected == nullptr) {
            EXPECT_FALSE(folder.has_value()) << (c.home ? c.home : "(unset)");
        } else {
            ASSERT_TRUE(folder.has_value()) << c.expected;
            EXPECT_EQ(folder->string(), c.expected);
        }
    }
}

}  // namespace
