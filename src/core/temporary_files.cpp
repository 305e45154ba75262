// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/temporary_files.h"

#include <signal.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstdlib>
#include <cstring>

namespace lettrix {
namespace {

// A slot is free, being filled by its owner, or holds a name to remove.
enum SlotState : int { kFree = 0, kFilling = 1, kHeld = 2 };

struct Slot {
    std::atomic<int> state{kFree};
    // The slot's own buffer, kept when the slot is given back so that a
    // handler never reads freed memory; only the owner of the slot grows it.
    char* name = nullptr;
    std::size_t capacity = 0;
};

// Enough for the largest set written together (the picture set).
constexpr std::size_t kSlots = 1024;
std::array<Slot, kSlots> slots;

extern "C" void RemoveAndReraise(int signal) {
    RemoveRegisteredTemporaries();
    // The handler was installed to run once: the signal, blocked while the
    // handler runs, ends the program with its default action on return.
    ::raise(signal);
}

}  // namespace

int RegisterTemporary(const char* path) {
    const std::size_t size = std::strlen(path) + 1;
    for (std::size_t i = 0; i < kSlots; ++i) {
        Slot& slot = slots[i];
        int expected = kFree;
        if (!slot.state.compare_exchange_strong(expected, kFilling)) continue;
        if (slot.capacity < size) {
            // Freed only while no handler can look at it: the slot is being
            // filled, not held.
            std::free(slot.name);
            slot.name = static_cast<char*>(std::malloc(size));
            slot.capacity = slot.name != nullptr ? size : 0;
            if (slot.name == nullptr) {
                slot.state.store(kFree);
                return -1;
            }
        }
        std::memcpy(slot.name, path, size);
        slot.state.store(kHeld);
        return static_cast<int>(i);
    }
    return -1;
}

void UnregisterTemporary(int slot) {
    if (slot >= 0 && static_cast<std::size_t>(slot) < kSlots) slots[static_cast<std::size_t>(slot)].state.store(kFree);
}

void RemoveRegisteredTemporaries() {
    for (Slot& slot : slots)
        if (slot.state.load() == kHeld) ::unlink(slot.name);
}

void RemoveTemporariesOnSignals() {
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) {
        struct sigaction old {};
        if (::sigaction(signal, nullptr, &old) != 0 || old.sa_handler == SIG_IGN) continue;
        struct sigaction action {};
        action.sa_handler = RemoveAndReraise;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESETHAND;
        ::sigaction(signal, &action, nullptr);
    }
}

}  // namespace lettrix
