// Byte sources of the text reader: one byte of look-ahead over a string or
// over a stream read in 64 KB blocks.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/io/Stream.h"

namespace xml {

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
      const char* p = cur_;
      while (p != end_ && !stop(static_cast<unsigned char>(*p))) ++p;
      out.append(cur_, p);
      cur_ = p;
      if (p != end_) {
        current_ = static_cast<unsigned char>(*p);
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
    const char* p = cur_;
    while (p != end_ && !stop(static_cast<unsigned char>(*p))) ++p;
    if (p == end_) return false;
    span = std::string_view(cur_, static_cast<size_t>(p - cur_));
    cur_ = p;
    current_ = static_cast<unsigned char>(*p);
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
  static constexpr size_t kBufferSize = 65536;

  explicit TXmlStmSource(plat::TStream& stream) : stream_(stream), buffer_(kBufferSize) {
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
