#include "tree/TextBuffers.h"

#include <cstdlib>
#include <new>

namespace lazytree::detail {

void FreeBlock::operator()(void* block) const noexcept { std::free(block); }

template <class Char, size_t NewLineReserve>
void BufferedString<Char, NewLineReserve>::Add(std::basic_string_view<Char> text) {
  const size_t n = text.size();
  // Grows also when the text would exactly fill the block (and for an empty
  // text appended to a buffer without a block).
  while (n >= Free()) Grow();
  text.copy(start_.get() + position_, n);
  position_ += n;
}

template <class Char, size_t NewLineReserve>
void BufferedString<Char, NewLineReserve>::AddNewLine() {
  while (Free() <= NewLineReserve) Grow();
  start_.get()[position_++] = Char('\r');
  start_.get()[position_++] = Char('\n');
}

template <class Char, size_t NewLineReserve>
std::basic_string<Char> BufferedString<Char, NewLineReserve>::AsString() const {
  if (position_ == 0) return {};
  return std::basic_string<Char>(start_.get(), position_);
}

template <class Char, size_t NewLineReserve>
void BufferedString<Char, NewLineReserve>::Grow() {
  const size_t capacity = capacity_ + kGrowStep;
  void* block = std::realloc(start_.get(), capacity * sizeof(Char));
  if (!block) throw std::bad_alloc();
  // realloc has moved or kept the old block; either way it is ours no longer.
  (void)start_.release();
  start_.reset(static_cast<Char*>(block));
  capacity_ = capacity;
}

template class BufferedString<char, 2>;
template class BufferedString<char16_t, 4>;

}  // namespace lazytree::detail
