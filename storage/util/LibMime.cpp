// Base 64: the encoders fill buffers sized by the length formulas through
// the XML store's group encoder; the MIME decoder skips what is not in the
// alphabet and keeps its state between chunks.
#include "storage/util/LibMime.h"

#include <array>

#include "xml/ValueText.h"

namespace storage {
namespace {

// 57 bytes make 19 groups, which encode to 76 characters.
constexpr size_t kLineBytes = 57;
constexpr size_t kLineStride = 78;  // 76 characters and CR LF
constexpr uint8_t kSkip = 255;

// The table is built once, on the first call. Every byte outside the alphabet, including '=', CR
// and LF, maps to kSkip, which the decoder skips.
const std::array<uint8_t, 256>& DecodeTable() {
  static const std::array<uint8_t, 256> table = [] {
    std::array<uint8_t, 256> t{};
    t.fill(kSkip);
    const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (uint8_t i = 0; i < 64; ++i) t[static_cast<uint8_t>(alphabet[i])] = i;
    return t;
  }();
  return table;
}

const uint8_t* BytesOf(std::string_view s) { return reinterpret_cast<const uint8_t*>(s.data()); }

}  // namespace

void MimeEncodeUnbroken(const uint8_t* input, size_t n, char* output) { xml::EncodeBase64Groups(input, n, output); }

// Only complete 57-byte lines are written, each starting 78 characters after the previous one. For
// 114 bytes this gives two lines with a break only after the first; for 116 a break also follows
// the second, because a 2-byte tail comes after it.
void MimeEncodeWholeLines(const uint8_t* input, size_t n, char* output) {
  const size_t lines = n / kLineBytes;
  for (size_t line = 0; line < lines; ++line) {
    char* out = output + line * kLineStride;
    MimeEncodeUnbroken(input + line * kLineBytes, kLineBytes, out);
    // No break after the text's very last character.
    if (line + 1 < lines || n % kLineBytes != 0) out[76] = '\r', out[77] = '\n';
  }
}

// The tail starts right after the last whole line's break. For 58 bytes that is at offset 78,
// holding "eA==". When n is a multiple of 57 the tail call has 0 bytes and writes nothing.
void MimeEncodeBuffer(const uint8_t* input, size_t n, char* output) {
  MimeEncodeWholeLines(input, n, output);
  const size_t whole = n / kLineBytes;
  MimeEncodeUnbroken(input + whole * kLineBytes, n % kLineBytes, output + whole * kLineStride);
}

std::string MimeEncodeText(std::string_view s) {
  std::string out(MimeTextLength(s.size()), '\0');
  MimeEncodeBuffer(BytesOf(s), s.size(), out.data());
  return out;
}

std::string Base64TextOf(std::string_view s) {
  // Each started 3-byte group takes four characters, so 34 bytes give 48.
  std::string out((s.size() + 2) / 3 * 4, '\0');
  MimeEncodeUnbroken(BytesOf(s), s.size(), out.data());
  return out;
}

// The group characters plus 2 for each break, with no break after the last line. 57 bytes give 76,
// and 58 give 80 + 2 = 82.
size_t MimeTextLength(size_t n) { return n == 0 ? 0 : (n + 2) / 3 * 4 + (n - 1) / 57 * 2; }

// This is an upper bound because skipped characters are counted as if they decoded.
size_t MimeDataLength(size_t n) { return (n + 3) / 4 * 3; }

// Each alphabet character shifts 6 bits into the accumulator. After four characters the 24 bits
// come out as three bytes, highest first, and the group restarts.
size_t MimeDecodeChunk(const uint8_t* input, size_t n, uint8_t* output, int& needed, uint32_t& accumulator) {
  const auto& table = DecodeTable();
  uint8_t* out = output;
  for (size_t i = 0; i < n; ++i) {
    const uint8_t value = table[input[i]];
    if (value == kSkip) continue;
    accumulator = (accumulator << 6) | value;
    if (--needed == 0) {
      *out++ = static_cast<uint8_t>(accumulator >> 16);
      *out++ = static_cast<uint8_t>(accumulator >> 8);
      *out++ = static_cast<uint8_t>(accumulator);
      accumulator = 0;
      needed = 4;
    }
  }
  return static_cast<size_t>(out - output);
}

// needed 1 means three pending characters (18 bits), which give two bytes. needed 2 means two
// characters (12 bits), which give one byte. For "YQ": 24 << 6 | 16 = 1552, and 1552 >> 4 = 97,
// 'a'. One pending character gives nothing.
size_t MimeDecodeFinish(uint8_t* output, uint32_t accumulator, int needed) {
  if (needed == 1) {
    output[0] = static_cast<uint8_t>(accumulator >> 10);
    output[1] = static_cast<uint8_t>(accumulator >> 2);
    return 2;
  }
  if (needed == 2) {
    output[0] = static_cast<uint8_t>(accumulator >> 4);
    return 1;
  }
  return 0;
}

std::string MimeDecodeText(std::string_view s) {
  if (s.empty()) return {};
  // Finish can write up to two bytes after the chunk's output; the string is cut to the bytes
  // actually written.
  std::string out(MimeDataLength(s.size()) + 2, '\0');
  auto* bytes = reinterpret_cast<uint8_t*>(out.data());
  int needed = 4;
  uint32_t accumulator = 0;
  size_t n = MimeDecodeChunk(reinterpret_cast<const uint8_t*>(s.data()), s.size(), bytes, needed, accumulator);
  n += MimeDecodeFinish(bytes + n, accumulator, needed);
  out.resize(n);
  return out;
}

}  // namespace storage
