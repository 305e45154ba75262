// SPDX-License-Identifier: GPL-3.0-or-later
// What a learner has done with the Koch trainer, kept across runs in
// "koch-fortschritt.txt" in the user's data folder: the lesson reached, the
// hits and misses of every character, the day practice began and the last
// one, and one line per session. A small versioned text file (UTF-8):
//
//   lettrix-koch-fortschritt 1
//   lektion 5
//   begonnen 2026-12-18
//   zuletzt 2026-12-20
//   zeichen K 40 3
//   sitzung 2026-12-20 5 92
//
// ("zeichen" CHARACTER HITS MISSES; "sitzung" DATE LESSON PERCENT). Lines
// starting with '#' are comments. A file that does not read as this
// (another version, a line not understood, a number out of range) is
// damaged: the learner starts afresh, told so, and the file is replaced
// at the next save.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/practice/koch.h"
#include "core/text.h"

namespace lettrix::practice {

inline constexpr const char* kKochProgressFile = "koch-fortschritt.txt";
inline constexpr int kKochProgressVersion = 1;
// The sessions kept: the latest ones.
inline constexpr std::size_t kKeptSessions = 1000;

struct KochSession {
    std::string date;  // "2026-12-18"
    int lesson = kFirstLesson;
    int percent = 0;
};

struct KochProgress {
    int lesson = kFirstLesson;  // the lesson to practise
    std::string started;        // the day of the first session, empty before it
    std::string last;           // the day of the latest session
    Tallies tallies{};
    std::vector<KochSession> sessions;

    // Adds a scored session of `lesson` on `date` to the tallies and the
    // sessions. The lesson to practise stays: the learner chooses to go on.
    void Record(int lesson, const Score& score, const std::string& date);
    // Goes on to the lesson after `passed` (a lesson scored 90 % or more),
    // when there is one and it lies beyond the lesson reached: true when
    // it did. Practising a lesson, passed or not, raises nothing by itself.
    bool Advance(int passed);
};

std::string FormatKochProgress(const KochProgress& progress);
// Nothing when the bytes are not a progress file of this version.
std::optional<KochProgress> ParseKochProgress(std::string_view bytes);

struct LoadedKochProgress {
    KochProgress progress;
    // Why the learner starts afresh although a file was there (damaged,
    // unreadable), Windows-1252; empty when it was read, or when there was
    // none (a first start).
    Text note;
};
LoadedKochProgress LoadKochProgress(const std::filesystem::path& path);
// 0, or the errno of the failure; the old file stays then.
int SaveKochProgress(const std::filesystem::path& path, const KochProgress& progress);

}  // namespace lettrix::practice
