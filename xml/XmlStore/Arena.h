// The memory a reader fills a document from: nodes, attribute arrays and
// value bytes are carved from large blocks and freed all at once, when the
// last node made in them goes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

namespace xml {

// Copies `count` bytes between buffers that do not overlap; short runs, the
// usual name or value, are copied inline instead of through a call.
inline void CopyBytes(void* to, const void* from, size_t count) {
  auto* out = static_cast<char*>(to);
  const auto* in = static_cast<const char*>(from);
  if (count > 32) {
    std::memcpy(out, in, count);
  } else if (count >= 16) {
    char head[16], tail[16];
    std::memcpy(head, in, 16);
    std::memcpy(tail, in + count - 16, 16);
    std::memcpy(out, head, 16);
    std::memcpy(out + count - 16, tail, 16);
  } else if (count >= 8) {
    uint64_t head, tail;
    std::memcpy(&head, in, 8);
    std::memcpy(&tail, in + count - 8, 8);
    std::memcpy(out, &head, 8);
    std::memcpy(out + count - 8, &tail, 8);
  } else if (count >= 4) {
    uint32_t head, tail;
    std::memcpy(&head, in, 4);
    std::memcpy(&tail, in + count - 4, 4);
    std::memcpy(out, &head, 4);
    std::memcpy(out + count - 4, &tail, 4);
  } else {
    for (size_t i = 0; i < count; ++i) out[i] = in[i];
  }
}

// Whether `count` bytes at `a` and at `b` are the same; short runs, the
// usual name, are compared inline.
inline bool SameBytes(const void* a, const void* b, size_t count) {
  const auto* x = static_cast<const char*>(a);
  const auto* y = static_cast<const char*>(b);
  // The first and the last `size` bytes, which overlap in between.
  auto ends = [&]<class Word>(Word) {
    Word x0, x1, y0, y1;
    std::memcpy(&x0, x, sizeof(Word));
    std::memcpy(&x1, x + count - sizeof(Word), sizeof(Word));
    std::memcpy(&y0, y, sizeof(Word));
    std::memcpy(&y1, y + count - sizeof(Word), sizeof(Word));
    return x0 == y0 && x1 == y1;
  };
  if (count > 16) return std::memcmp(x, y, count) == 0;
  if (count >= 8) return ends(uint64_t{});
  if (count >= 4) return ends(uint32_t{});
  if (count >= 2) return ends(uint16_t{});
  return count == 0 || *x == *y;
}

class TXmlArena {
 public:
  TXmlArena() = default;
  TXmlArena(const TXmlArena&) = delete;
  TXmlArena& operator=(const TXmlArena&) = delete;

  // The document that loads holds one reference, and every node made in the
  // arena or holding values in it holds one.
  void AddRef() noexcept { ++refs_; }
  void Release() noexcept {
    if (--refs_ == 0) delete this;
  }

  void* Allocate(size_t size, size_t align) {
    auto at = (reinterpret_cast<uintptr_t>(cur_) + align - 1) & ~(uintptr_t{align} - 1);
    if (at + size > reinterpret_cast<uintptr_t>(end_)) [[unlikely]]
      return AllocateInNewBlock(size, align);
    cur_ = reinterpret_cast<char*>(at + size);
    return reinterpret_cast<void*>(at);
  }
  template <class T>
  T* AllocateArray(size_t count) {
    return static_cast<T*>(Allocate(sizeof(T) * count, alignof(T)));
  }
  // A copy of `text` that lives as long as the arena.
  const char* Copy(std::string_view text) {
    char* bytes = static_cast<char*>(Allocate(text.size(), 1));
    CopyBytes(bytes, text.data(), text.size());
    return bytes;
  }

 private:
  ~TXmlArena() = default;
  void* AllocateInNewBlock(size_t size, size_t align);

  std::vector<std::unique_ptr<char[]>> blocks_;
  char* cur_ = nullptr;
  char* end_ = nullptr;
  size_t nextBlockSize_ = 16 * 1024;
  int refs_ = 0;  // one thread uses a store, so no atomics
};

}  // namespace xml
