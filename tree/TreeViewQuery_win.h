// The tree-view queries that other programs and accessibility tools send to
// a tree: what they may point at.
#pragma once

#include <cstddef>

namespace lazytree {

// True when every byte of [address, address + size) is committed memory of
// this process that may be written. A pointer that arrived in a message may
// come from another process: it means nothing here and must not be used.
bool IsWritableRange(const void* address, size_t size);

}  // namespace lazytree
