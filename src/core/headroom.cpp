// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/headroom.h"

#include <sys/mman.h>

namespace lettrix {

// Tests by mapping inaccessible pages, which use up address space but no memory; zero bytes gives
// false.
bool AddressSpaceFree(std::size_t bytes) {
    void* block = ::mmap(nullptr, bytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (block == MAP_FAILED) return false;
    ::munmap(block, bytes);
    return true;
}

}  // namespace lettrix
