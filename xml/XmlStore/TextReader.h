// Reading XML text into nodes of the store.
#pragma once

#include <cstddef>
#include <string_view>

#include "platform/io/Stream.h"

namespace xml {

class TXmlNodeList;
class TXmlNameTable;
class TXmlArena;

// Deeper nesting is refused, so that hostile input cannot exhaust the stack.
inline constexpr int kMaxXmlNesting = 512;

// Appends the nodes read from `text` to `list` until the input ends or an end
// tag begins. Nodes read before an error stay in the list.
// New nodes and their values are made in `arena` when one is given.
void ParseXmlContent(TXmlNodeList& list, std::string_view text, TXmlNameTable& names, bool keepWhiteSpace,
                     TXmlArena* arena = nullptr);
// The same over a stream, read in blocks of `blockSize` bytes from its
// current position.
void ParseXmlContent(TXmlNodeList& list, plat::TStream& stream, TXmlNameTable& names, bool keepWhiteSpace,
                     TXmlArena* arena = nullptr, size_t blockSize = 65536);

}  // namespace xml
