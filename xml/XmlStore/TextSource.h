// Byte sources of the text reader: one byte of look-ahead over a string or
// over a stream read in 64 KB blocks.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/io/Stream.h"
#include "xml/XmlStore/Arena.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace xml {

// A stop condition for the scans below: any of three bytes (repeat one for
// fewer). Texts and attribute values are scanned for these, sixteen bytes a
// step where the processor allows.
struct AnyOf3 {
  unsigned char a, b, c;
  bool operator()(unsigned char x) const { return x == a || x == b || x == c; }
};

// The first byte in [p, end) for which `stop` holds, or end; four bytes a
// step while four remain.
template <class Stop>
const char* FindStop(const char* p, const char* end, Stop stop) {
  auto at = [stop](const char* q) { return stop(static_cast<unsigned char>(*q)); };
  for (; end - p >= 4; p += 4) {
    if (at(p)) return p;
    if (at(p + 1)) return p + 1;
    if (at(p + 2)) return p + 2;
    if (at(p + 3)) return p + 3;
  }
  while (p != end && !at(p)) ++p;
  return p;
}

inline const char* FindStop(const char* p, const char* end, AnyOf3 stop) {
#if defined(__SSE2__)
  const __m128i a = _mm_set1_epi8(static_cast<char>(stop.a));
  const __m128i b = _mm_set1_epi8(static_cast<char>(stop.b));
  const __m128i c = _mm_set1_epi8(static_cast<char>(stop.c));
  for (; end - p >= 16; p += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i hits = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, a), _mm_cmpeq_epi8(bytes, b)),
                                      _mm_cmpeq_epi8(bytes, c));
    if (const int mask = _mm_movemask_epi8(hits)) return p + __builtin_ctz(static_cast<unsigned>(mask));
  }
#endif
  while (p != end && !stop(static_cast<unsigned char>(*p))) ++p;
  return p;
}

class TXmlSource {
 public:
  TXmlSource() = default;
  TXmlSource(const TXmlSource&) = delete;
  TXmlSource& operator=(const TXmlSource&) = delete;
  virtual ~TXmlSource() = default;

  bool AtEnd() const { return cur_ == end_; }
  // The current byte, 0 at the end of the input.
  unsigned char Current() const { return current_; }

  // Advances one byte; false at the end of the input.
  bool Next() {
    if (cur_ == end_) return false;
    if (++cur_ != end_) {
      current_ = static_cast<unsigned char>(*cur_);
      return true;
    }
    return LoadNextBlock();
  }

  // Appends bytes to `out` up to the first one for which `stop` holds, which
  // becomes the current byte, or up to the end of the input.
  template <class Stop>
  void AppendUntil(std::string& out, Stop stop) {
    while (cur_ != end_) {
      const char* p = FindStop(cur_, end_, stop);
      out.append(cur_, p);
      cur_ = p;
      if (p != end_) {
        current_ = static_cast<unsigned char>(*p);
        return;
      }
      LoadNextBlock();
    }
  }

  // Moves past the bytes for which `skip` holds.
  template <class Skip>
  void SkipWhile(Skip skip) {
    if (cur_ == end_ || !skip(current_)) return;  // the usual case: nothing to skip
    while (cur_ != end_) {
      cur_ = FindStop(cur_, end_, [skip](unsigned char c) { return !skip(c); });
      if (cur_ != end_) {
        current_ = static_cast<unsigned char>(*cur_);
        return;
      }
      LoadNextBlock();
    }
  }

  // When a byte for which `stop` holds lies in the current block, makes it
  // the current byte and gives the bytes before it, still in the block (valid
  // until the source moves on), without copying; otherwise changes nothing.
  template <class Stop>
  bool TakeSpanInBlock(Stop stop, std::string_view& span) {
    const char* p = FindStop(cur_, end_, stop);
    if (p == end_) return false;
    span = std::string_view(cur_, static_cast<size_t>(p - cur_));
    cur_ = p;
    current_ = static_cast<unsigned char>(*p);
    return true;
  }

  // When the current block holds `text` from the current byte on, followed
  // by a byte for which `after` holds, moves past `text`; otherwise changes
  // nothing.
  template <class After>
  bool SkipTextInBlock(std::string_view text, After after) {
    if (static_cast<size_t>(end_ - cur_) <= text.size() || !SameBytes(cur_, text.data(), text.size()) ||
        !after(static_cast<unsigned char>(cur_[text.size()]))) {
      return false;
    }
    cur_ += text.size();
    current_ = static_cast<unsigned char>(*cur_);
    return true;
  }

 protected:
  void SetBlock(const char* begin, const char* end) {
    cur_ = begin;
    end_ = end;
    current_ = cur_ != end_ ? static_cast<unsigned char>(*cur_) : 0;
  }
  // Called when the current block is used up: SetBlock with the next
  // non-empty block and true, or false at the end of the input.
  virtual bool Refill() { return false; }

 private:
  bool LoadNextBlock() {
    if (Refill()) return true;
    current_ = 0;
    return false;
  }

  const char* cur_ = nullptr;
  const char* end_ = nullptr;
  unsigned char current_ = 0;
};

class TXmlStrSource final : public TXmlSource {
 public:
  explicit TXmlStrSource(std::string_view text) { SetBlock(text.data(), text.data() + text.size()); }
};

class TXmlStmSource final : public TXmlSource {
 public:
  explicit TXmlStmSource(plat::TStream& stream, size_t blockSize = 65536)
      : stream_(stream), buffer_(std::max<size_t>(blockSize, 1)) {
    const int64_t left = stream.Size() - stream.Position();
    remaining_ = left > 0 ? left : 0;
    if (!Refill()) SetBlock(nullptr, nullptr);
  }

 protected:
  bool Refill() override {
    while (remaining_ > 0) {
      const size_t want = static_cast<size_t>(std::min<int64_t>(remaining_, static_cast<int64_t>(buffer_.size())));
      const size_t got = stream_.Read(buffer_.data(), want);
      if (got == 0) break;
      remaining_ -= static_cast<int64_t>(got);
      SetBlock(buffer_.data(), buffer_.data() + got);
      return true;
    }
    remaining_ = 0;
    return false;
  }

 private:
  plat::TStream& stream_;
  std::vector<char> buffer_;
  int64_t remaining_ = 0;
};

}  // namespace xml
