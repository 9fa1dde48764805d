// The string streams: characters through the buffer, with look-ahead and
// byte-order marks.
#include "storage/util/LibStringStreams.h"

#include <algorithm>
#include <iterator>

#include "storage/util/CharDecoding.h"
#include "storage/util/LibErrors.h"

namespace storage {
namespace {

// Byte-order marks that SetCodec copies into bom_ and TLibAutoStream tests for.
const uint8_t kUtf8Bom[] = {0xEF, 0xBB, 0xBF};
const uint8_t kUtf16Bom[] = {0xFF, 0xFE};

}  // namespace

TLibStringStream::TLibStringStream(plat::TStream* inner, bool ownsInner)
    : TLibBufferedStream(inner, ownsInner), ansiToCodePoint_(AnsiCodePointTable()), unitToAnsi_(AnsiByteTable()) {
  peekPosition_ = position_;
}

// Any other value, sseAuto included, falls back to ANSI with no mark.
void TLibStringStream::SetCodec(TStringStreamEncoding encoding) {
  codec_ = encoding;
  switch (encoding) {
    case sseUtf8:
      reader_ = Utf8ReadChar, writer_ = Utf8WriteChar;
      bom_.assign(std::begin(kUtf8Bom), std::end(kUtf8Bom));
      break;
    case sseUtf16:
      reader_ = Utf16ReadChar, writer_ = Utf16WriteChar;
      bom_.assign(std::begin(kUtf16Bom), std::end(kUtf16Bom));
      break;
    default:
      codec_ = sseAnsi;
      reader_ = AnsiReadChar, writer_ = AnsiWriteChar;
      bom_.clear();
      break;
  }
}

// Seeking from the end therefore raises here instead of returning a size.
int64_t TLibStringStream::ComputedSize() { throw ELibStreamError("Error seeking stream"); }

// A character whose bytes lie whole inside the buffer is decoded there by
// the same routine the stream codecs use, without a call per byte.
bool TLibStringStream::DecodeSequence(char32_t& ch) {
  // DecodeAtPosition calls this only when at least kLongestSequence valid bytes follow, so `next`
  // never runs past the buffer's data. The position advances by the bytes actually decoded.
  const uint8_t* start = buffer_.data() + (position_ - bufferStart_);
  const uint8_t* p = start;
  const auto next = [&p](uint8_t& b) {
    b = *p++;
    return true;
  };
  if (codec_ == sseUtf16) DecodeUtf16(next, ch);
  else DecodeUtf8(next, ch);
  position_ += p - start;
  return true;
}

bool TLibStringStream::PutBytes(const uint8_t* bytes, int n) {
  const int64_t offset = position_ - bufferStart_;
  // The direct copy needs a full-size buffer, an offset inside the data or right at its end (no
  // gap), and room for all n bytes. For example, offset 4094 with n 3 reaches 4097 and takes the
  // buffered Write, which reloads.
  if (static_cast<int32_t>(buffer_.size()) == bufferSize_ && offset >= 0 && offset <= valid_ &&
      offset + n <= bufferSize_) {
    std::copy_n(bytes, n, buffer_.begin() + offset);
    const auto end = static_cast<int32_t>(offset + n);
    valid_ = std::max(valid_, end);
    dirtyEnd_ = std::max(dirtyEnd_, end);
    position_ += n;
    return true;
  }
  return TLibBufferedStream::Write(bytes, static_cast<size_t>(n)) == static_cast<size_t>(n);
}

bool TLibStringStream::PeekChar(char16_t& ch) {
  char32_t cp = 0;
  if (!PeekCodePoint(cp)) return false;
  ch = WideCharOf(cp);
  return true;
}

bool TLibStringStream::ReadChar(char16_t& ch) {
  char32_t cp = 0;
  if (!ReadCodePoint(cp)) return false;
  ch = WideCharOf(cp);
  return true;
}

bool TLibStringStream::WriteCodePoint(char32_t ch) {
  uint8_t bytes[kLongestSequence];
  int n;
  switch (codec_) {
    case sseUtf8:
      n = EncodeUtf8(ch, bytes);
      break;
    case sseUtf16:
      n = EncodeUtf16(ch, bytes);
      break;
    default:
      bytes[0] = CodePointToAnsiByte(ch);
      n = 1;
      break;
  }
  // An encoder result of 0 writes nothing and returns false.
  return n > 0 && PutBytes(bytes, n);
}

int32_t TLibStringStream::WriteText(std::u16string_view s, int32_t start, int32_t count) {
  int32_t pos = start;
  // A count reaching past the text stops at its end: there the position
  // would no longer move and the same replacement would be written forever.
  const int64_t end = std::min<int64_t>(int64_t{start} + count, static_cast<int64_t>(s.size()) + 1);
  // A start below 1 writes nothing and returns 0.
  while (pos < end && pos >= 1) {
    // Runs of single-byte characters go straight into the buffer.
    const int64_t offset = position_ - bufferStart_;
    // Surrogates, and non-ASCII units in UTF-8, break out to the per-character path below. At the
    // buffer's end the inner loop takes nothing, so the character goes through WriteCodePoint,
    // whose buffered write reloads.
    if (codec_ != sseUtf16 && static_cast<int32_t>(buffer_.size()) == bufferSize_ && offset >= 0 &&
        offset <= valid_) {
      int64_t at = offset;
      while (pos < end && at < bufferSize_) {
        const char16_t unit = s[static_cast<size_t>(pos - 1)];
        if (unit >= 0xD800 && unit <= 0xDFFF) break;
        if (codec_ == sseAnsi) buffer_[static_cast<size_t>(at)] = unitToAnsi_[unit];
        else if (unit < 0x80) buffer_[static_cast<size_t>(at)] = static_cast<uint8_t>(unit);
        else break;
        ++at;
        ++pos;
      }
      if (at > offset) {
        valid_ = std::max(valid_, static_cast<int32_t>(at));
        dirtyEnd_ = std::max(dirtyEnd_, static_cast<int32_t>(at));
        position_ += at - offset;
        continue;
      }
    }
    const char32_t ch = Utf16NextChar(s, pos);
    if (!WriteCodePoint(ch)) break;
  }
  // The look-ahead follows the position after a write.
  peekPosition_ = position_;
  return pos - start;
}

// For example, a 3-byte mark over a 2-byte stream returns 2 with the position restored; wrong
// bytes return 0, also with the position restored.
int32_t TLibStringStream::ReadBom() {
  int32_t result = 0;
  if (!bom_.empty()) {
    const int64_t saved = position_;
    uint8_t bytes[4] = {};
    const size_t n = TLibBufferedStream::Read(bytes, bom_.size());
    if (n == bom_.size() && std::equal(bom_.begin(), bom_.end(), bytes)) {
      result = static_cast<int32_t>(n);
    } else {
      position_ = saved;
      result = n == bom_.size() ? 0 : static_cast<int32_t>(n);
    }
  }
  peekPosition_ = position_;
  return result;
}

int32_t TLibStringStream::WriteBom() {
  // The mark is written at the current position, wherever that is.
  const size_t n = bom_.empty() ? 0 : TLibBufferedStream::Write(bom_.data(), bom_.size());
  peekPosition_ = position_;
  return static_cast<int32_t>(n);
}

TLibAnsiStream::TLibAnsiStream(plat::TStream* inner, bool ownsInner) : TLibStringStream(inner, ownsInner) {
  SetCodec(sseAnsi);
}

TLibUTF8Stream::TLibUTF8Stream(plat::TStream* inner, bool ownsInner) : TLibStringStream(inner, ownsInner) {
  SetCodec(sseUtf8);
}

TLibUTF16Stream::TLibUTF16Stream(plat::TStream* inner, bool ownsInner) : TLibStringStream(inner, ownsInner) {
  SetCodec(sseUtf16);
}

// The test reads from the inner stream's position. FF FE followed by anything, or by nothing,
// selects UTF-16; EF BB BF needs all three bytes. In every case the position ends after the mark,
// or at the start when there is none.
TLibAutoStream::TLibAutoStream(plat::TStream* inner, bool ownsInner) : TLibStringStream(inner, ownsInner) {
  const int64_t start = position_;
  uint8_t bytes[3] = {};
  const size_t n = TLibBufferedStream::Read(bytes, 3);
  if (n == 3 && std::equal(std::begin(kUtf8Bom), std::end(kUtf8Bom), bytes)) {
    encoding_ = sseUtf8;
    position_ = start + 3;
  } else if (n >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) {
    encoding_ = sseUtf16;
    position_ = start + 2;
  } else {
    encoding_ = sseAnsi;
    position_ = start;
  }
  SetCodec(encoding_);
  peekPosition_ = position_;
}

}  // namespace storage
