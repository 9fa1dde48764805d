// Text streams: characters read and written in the ANSI code page, UTF-8 or
// UTF-16 little-endian through a buffered stream, or in the encoding that a
// byte-order mark at the start names. Decoding is silent: malformed input
// becomes U+FFFD.
#pragma once

#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "storage/util/CharDecoding.h"
#include "storage/util/LibStreams.h"

namespace storage {

enum TStringStreamEncoding : uint8_t { sseAnsi = 0, sseUtf8 = 1, sseUtf16 = 2, sseAuto = 3 };

// Character codecs over a stream's own Read and Write. A reader answers
// false only when the stream gave fewer bytes than it asked for; a writer
// answers whether every byte was taken.
using CharReader = bool (*)(plat::TStream& stream, char32_t& ch);
using CharWriter = bool (*)(plat::TStream& stream, char32_t ch);
bool Utf8ReadChar(plat::TStream& stream, char32_t& ch);
bool Utf8WriteChar(plat::TStream& stream, char32_t ch);
bool Utf16ReadChar(plat::TStream& stream, char32_t& ch);
bool Utf16WriteChar(plat::TStream& stream, char32_t ch);
bool AnsiReadChar(plat::TStream& stream, char32_t& ch);
bool AnsiWriteChar(plat::TStream& stream, char32_t ch);

// The code point at the 1-based `pos`, moving it past; U+FFFD for a broken
// pair or a position outside the text (pos then unchanged).
char32_t Utf16NextChar(std::u16string_view s, int32_t& pos);
// Stores `ch` at the 1-based `pos` of a text long enough for it.
bool Utf16SetChar(std::u16string& s, int32_t& pos, char32_t ch);
// The unit itself up to U+FFFF, else U+FFFD.
inline char16_t WideCharOf(char32_t ch) { return ch <= 0xFFFF ? static_cast<char16_t>(ch) : char16_t{0xFFFD}; }

class TLibStringStream : public TLibBufferedStream {
 public:
  // The inner stream is not owned unless `ownsInner`.
  explicit TLibStringStream(plat::TStream* inner, bool ownsInner = false);

  // The character at the look-ahead position, which moves past it; the
  // position stays. Consecutive calls look ahead one character each.
  bool PeekChar(char16_t& ch);
  // The character at the position; the look-ahead follows the position.
  bool ReadChar(char16_t& ch);
  // The same with whole code points (characters beyond U+FFFF kept).
  bool PeekCodePoint(char32_t& ch) {
    const int64_t saved = position_;
    position_ = peekPosition_;
    const bool ok = DecodeAtPosition(ch);
    peekPosition_ = position_;
    position_ = saved;
    return ok;
  }
  bool ReadCodePoint(char32_t& ch) {
    const bool ok = DecodeAtPosition(ch);
    peekPosition_ = position_;
    return ok;
  }
  // Appends characters to `out` for as long as `stop` refuses them; the
  // same as looking ahead and reading one at a time: the character that
  // stops it is looked at (the look-ahead past it, the position before it).
  // False when the data ends first.
  template <class Stop>
  bool ReadUntil(std::u16string& out, Stop stop) {
    char32_t c;
    while (true) {
      if (peekPosition_ == position_) TakeSingleUnits(out, stop);
      if (!PeekCodePoint(c)) return false;
      if (stop(c)) return true;
      ReadCodePoint(c);
      AppendCodePoint(out, c);
    }
  }
  bool WriteCodePoint(char32_t ch);
  // Writes `count` units of `s` from the 1-based `start`; returns the units consumed.
  int32_t WriteText(std::u16string_view s, int32_t start, int32_t count);
  int32_t WriteText(std::u16string_view s) { return WriteText(s, 1, static_cast<int32_t>(s.size())); }
  // Consumes a matching mark: its length; a different one: 0; too few bytes:
  // the bytes there were (the position stays in both).
  virtual int32_t ReadBom();
  int32_t WriteBom();

  const std::vector<uint8_t>& Bom() const { return bom_; }

 protected:
  // String streams have no size: ELibStreamError "Error seeking stream".
  int64_t ComputedSize() override;
  void SetCodec(TStringStreamEncoding encoding);

  std::vector<uint8_t> bom_;
  int64_t peekPosition_ = 0;

 private:
  // Single bytes inside the buffer are decoded here; the rest by
  // DecodeSequence or, near the buffer's end, by the stream codec.
  bool DecodeAtPosition(char32_t& ch) {
    const int64_t offset = position_ - bufferStart_;
    if (offset >= 0 && offset + kLongestSequence <= valid_) {
      const uint8_t byte = buffer_[static_cast<size_t>(offset)];
      if (codec_ == sseAnsi || (codec_ == sseUtf8 && byte < 0x80)) {
        ch = codec_ == sseAnsi ? ansiToCodePoint_[byte] : byte;
        ++position_;
        return true;
      }
      return DecodeSequence(ch);
    }
    return reader_(*this, ch);
  }
  bool DecodeSequence(char32_t& ch);

  // Takes the characters of one code unit each that the buffer holds where
  // DecodeAtPosition would decode them itself, up to the first that `stop`
  // accepts or that takes more units, in one step instead of one by one.
  template <class Stop>
  void TakeSingleUnits(std::u16string& out, Stop stop) {
    switch (codec_) {
      case sseUtf8:
        return TakeUnits(out, stop, 1, [](const uint8_t* p) { return p[0] < 0x80 ? p[0] : kNoSingleUnit; });
      case sseUtf16:
        return TakeUnits(out, stop, 2, [](const uint8_t* p) {
          const char32_t unit = p[0] | (char32_t{p[1]} << 8);
          return unit >= 0xD800 && unit <= 0xDFFF ? kNoSingleUnit : unit;
        });
      default:
        return TakeUnits(out, stop, 1, [table = ansiToCodePoint_](const uint8_t* p) { return table[p[0]]; });
    }
  }
  // `unitAt` gives the character of the unit at a byte, or kNoSingleUnit.
  static constexpr char32_t kNoSingleUnit = 0xFFFFFFFF;
  template <class Stop, class UnitAt>
  void TakeUnits(std::u16string& out, Stop stop, int width, UnitAt unitAt) {
    const int64_t offset = position_ - bufferStart_;
    const int64_t last = valid_ - kLongestSequence;
    if (offset < 0 || offset > last) return;
    const uint8_t* const begin = buffer_.data() + offset;
    const uint8_t* const end = begin + (last - offset) / width * width + width;
    // Collected in pieces on the stack: one pass, few appends.
    char16_t piece[256];
    size_t n = 0;
    const uint8_t* p = begin;
    for (; p < end; p += width) {
      const char32_t c = unitAt(p);
      if (c > 0xFFFF || stop(c)) break;
      piece[n++] = static_cast<char16_t>(c);
      if (n == std::size(piece)) out.append(piece, n), n = 0;
    }
    out.append(piece, n);
    position_ += p - begin;
    peekPosition_ = position_;
  }
  // Appends bytes at the position when they fit the buffer; else the
  // buffered write.
  bool PutBytes(const uint8_t* bytes, int n);

  static constexpr int32_t kLongestSequence = 6;
  const char32_t* ansiToCodePoint_;
  const uint8_t* unitToAnsi_;

  TStringStreamEncoding codec_ = sseAnsi;
  CharReader reader_ = AnsiReadChar;
  CharWriter writer_ = AnsiWriteChar;
};

class TLibAnsiStream : public TLibStringStream {
 public:
  explicit TLibAnsiStream(plat::TStream* inner, bool ownsInner = false);
};

class TLibUTF8Stream : public TLibStringStream {
 public:
  explicit TLibUTF8Stream(plat::TStream* inner, bool ownsInner = false);
};

class TLibUTF16Stream : public TLibStringStream {
 public:
  explicit TLibUTF16Stream(plat::TStream* inner, bool ownsInner = false);
};

// Picks the encoding from a mark at the start: EF BB BF UTF-8, FF FE
// UTF-16, anything else (a big-endian FE FF too) ANSI. The mark is consumed
// on construction.
class TLibAutoStream : public TLibStringStream {
 public:
  explicit TLibAutoStream(plat::TStream* inner, bool ownsInner = false);
  int32_t ReadBom() override { return 0; }
  TStringStreamEncoding Encoding() const { return encoding_; }

 private:
  TStringStreamEncoding encoding_ = sseAnsi;
};

}  // namespace storage
