// SPDX-License-Identifier: GPL-3.0-or-later
// The temporary files of the FileWriters that are open right now, kept where
// a signal handler can find them: a program stopped by Ctrl+C, `kill` or a
// closed terminal removes them before it ends, so that no hidden
// ".NAME.XXXXXX.tmp" stays behind. Registering and the handler touch only
// fixed slots and atomics; the handler calls only unlink() and raise().
#pragma once

namespace lettrix {

// Notes a temporary file's path; returns the slot to give back, -1 when no
// slot was free or the memory for the name was not to be had (the file is
// then only not removed on a signal).
int RegisterTemporary(const char* path);
// Forgets the slot (before the file is renamed or removed by its owner).
void UnregisterTemporary(int slot);

// Removes every registered temporary file; async-signal-safe.
void RemoveRegisteredTemporaries();

// Installs handlers of SIGINT, SIGTERM, SIGHUP and SIGPIPE that remove the
// registered temporary files and then end the program by the same signal
// with its default action (exit status 128 + N as before). A signal the
// program ignores stays ignored.
void RemoveTemporariesOnSignals();

}  // namespace lettrix
