// Growable text buffers that the tree's text, HTML, RTF and CSV exports
// append to cell by cell.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace lazytree {

namespace detail {

struct FreeBlock {
  void operator()(void* block) const noexcept;
};

// One buffer over `Char` elements. The block grows in steps of 4096 elements
// so that an export of many small cells reallocates only now and then.
// AddNewLine grows the block while at most `NewLineReserve` elements are free.
template <class Char, size_t NewLineReserve>
class BufferedString {
 public:
  static constexpr size_t kGrowStep = 4096;  // elements

  BufferedString() = default;
  BufferedString(const BufferedString&) = delete;
  BufferedString& operator=(const BufferedString&) = delete;

  void Add(std::basic_string_view<Char> text);
  // CR then LF.
  void AddNewLine();
  std::basic_string<Char> AsString() const;

  // Size of the allocated block, in elements (0 before the first append).
  size_t Capacity() const noexcept { return capacity_; }

 private:
  size_t Free() const noexcept { return capacity_ - position_; }
  void Grow();

  // Start of the block, write offset and end of the block (as its size).
  std::unique_ptr<Char, FreeBlock> start_;
  size_t position_ = 0;
  size_t capacity_ = 0;
};

extern template class BufferedString<char, 2>;
extern template class BufferedString<char16_t, 4>;

}  // namespace detail

// Single-byte text in the system code page, counted in bytes.
using TBufferedAnsiString = detail::BufferedString<char, 2>;

// UTF-16 text, counted in code units. AddNewLine keeps four units in reserve,
// more than the two it writes.
using TWideBufferedString = detail::BufferedString<char16_t, 4>;

}  // namespace lazytree

// The name these routines had before they joined the tree's namespace; for
// callers that still qualify them with it.
