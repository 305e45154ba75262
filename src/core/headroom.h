// SPDX-License-Identifier: GPL-3.0-or-later
// Whether the process could still take a block of memory, asked before work
// whose libraries (font configuration, Qt's painters) do not survive memory
// running out half-way: better to refuse at the start than to crash in them.
#pragma once

#include <cstddef>

namespace lettrix {

// True when `bytes` of address space can be reserved now (within the limit
// of `ulimit -v`); the reservation is given back at once, nothing is touched.
bool AddressSpaceFree(std::size_t bytes);

}  // namespace lettrix
