// Tests of the MIME and plain base-64 encoders and the MIME decoder.
#include "storage/util/LibMime.h"

#include <gtest/gtest.h>

namespace storage {
namespace {

// Below 58 bytes there is no line break, so the MIME and plain encoders must agree.
TEST(LibMime, EncodeTable) {
  struct Case {
    std::string_view text, encoded;
  };
  const Case cases[] = {{"abc", "YWJj"}, {"a", "YQ=="}, {"ab", "YWI="}, {"", ""}};
  for (const auto& c : cases) {
    EXPECT_EQ(MimeEncodeText(c.text), c.encoded);
    EXPECT_EQ(Base64TextOf(c.text), c.encoded);
  }
}

// The lengths straddle the 57-byte line boundary. Every CR must follow exactly 76 characters, the
// size must equal MimeTextLength, and decoding must give the input back.
TEST(LibMime, LinesOf76Characters) {
  for (const size_t n : {size_t{56}, size_t{57}, size_t{58}, size_t{114}, size_t{115}, size_t{1000}}) {
    const std::string encoded = MimeEncodeText(std::string(n, 'x'));
    EXPECT_EQ(encoded.size(), MimeTextLength(n)) << n;
    size_t line = 0;
    for (size_t i = 0; i < encoded.size(); ++i) {
      if (encoded[i] == '\r') {
        EXPECT_EQ(line, 76u) << n;
        EXPECT_EQ(encoded[i + 1], '\n');
        line = 0;
        ++i;
      } else {
        ++line;
      }
    }
    EXPECT_GT(line, 0u);  // no break after the last line
    EXPECT_EQ(MimeDecodeText(encoded), std::string(n, 'x'));
  }
  EXPECT_EQ(MimeEncodeText(std::string(57, 'x')).find('\r'), std::string::npos);
  EXPECT_EQ(MimeEncodeText(std::string(58, 'x')).substr(76, 2), "\r\n");
  EXPECT_EQ(MimeTextLength(0), 0u);
}

// Each encoder writes exactly its share of the buffer: the "#" around and
// after what it writes stay.
TEST(LibMime, EncoderRoutinesTable) {
  using Encoder = void (*)(const uint8_t*, size_t, char*);
  struct Case {
    const char* routine;
    Encoder encode;
    size_t n;  // bytes of "x"
    std::string written;
  };
  // "xxx" encodes to "eHh4"; 19 groups make 57 bytes.
  std::string l;  // 57 bytes of "x": one line of 76 characters
  for (int i = 0; i < 19; ++i) l += "eHh4";
  // WholeLines writes nothing below 57 bytes. For 116 it writes a break after the second line,
  // because 2 bytes remain; Buffer then adds "eHg=" for those 2 bytes.
  const Case cases[] = {
      {"Unbroken", MimeEncodeUnbroken, 0, ""},
      {"Unbroken", MimeEncodeUnbroken, 1, "eA=="},
      {"Unbroken", MimeEncodeUnbroken, 2, "eHg="},
      {"Unbroken", MimeEncodeUnbroken, 57, l},
      {"Unbroken", MimeEncodeUnbroken, 60, l + "eHh4"},
      {"WholeLines", MimeEncodeWholeLines, 56, ""},
      {"WholeLines", MimeEncodeWholeLines, 57, l},
      {"WholeLines", MimeEncodeWholeLines, 58, l + "\r\n"},
      {"WholeLines", MimeEncodeWholeLines, 114, l + "\r\n" + l},
      {"WholeLines", MimeEncodeWholeLines, 116, l + "\r\n" + l + "\r\n"},
      {"Buffer", MimeEncodeBuffer, 0, ""},
      {"Buffer", MimeEncodeBuffer, 3, "eHh4"},
      {"Buffer", MimeEncodeBuffer, 57, l},
      {"Buffer", MimeEncodeBuffer, 58, l + "\r\neA=="},
      {"Buffer", MimeEncodeBuffer, 114, l + "\r\n" + l},
      {"Buffer", MimeEncodeBuffer, 116, l + "\r\n" + l + "\r\neHg="},
  };
  for (const auto& c : cases) {
    const std::string input(c.n, 'x');
    // Eight '#' beyond MimeTextLength catch any write past an encoder's share; the expected text
    // is what it writes followed by the untouched '#'s.
    std::string buffer(MimeTextLength(c.n) + 8, '#');
    c.encode(reinterpret_cast<const uint8_t*>(input.data()), c.n, buffer.data());
    const std::string expected = c.written + std::string(buffer.size() - c.written.size(), '#');
    EXPECT_EQ(buffer, expected) << c.routine << " of " << c.n << " bytes";
  }
}

TEST(LibMime, DecodeTable) {
  struct Case {
    std::string_view text, decoded;
  };
  const Case cases[] = {
      {"YWJj\r\nYQ==", "abca"},
      {"YWI", "ab"},    // not a whole group: what is there
      {"Y", ""},        // a single pending character gives nothing
      {"YQ", "a"},
      {"Y W\tJ*j", "abc"},  // foreign bytes anywhere are skipped
      {"=Y=W=J=j=", "abc"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(MimeDecodeText(c.text), c.decoded) << c.text;
}

// The first chunk of 3 characters leaves needed at 1 with no output. The second completes "YWJj"
// as "abc" and then "ZGVm" as "def", so needed is back at 4 and Finish adds nothing.
TEST(LibMime, DecodingInChunksCarriesTheGroup) {
  const std::string text = "YWJjZGVm";
  uint8_t out[16];
  int needed = 4;
  uint32_t accumulator = 0;
  size_t n = MimeDecodeChunk(reinterpret_cast<const uint8_t*>(text.data()), 3, out, needed, accumulator);
  EXPECT_EQ(n, 0u);
  n += MimeDecodeChunk(reinterpret_cast<const uint8_t*>(text.data()) + 3, 5, out + n, needed, accumulator);
  n += MimeDecodeFinish(out + n, accumulator, needed);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(out), n), "abcdef");
}

// 33 bytes are 11 whole groups, 44 characters with no padding. 34 bytes leave one byte and so end
// in "==".
TEST(LibMime, PlainTextOfLongerInputs) {
  const std::string encoded33 = Base64TextOf(std::string(33, 'q'));
  EXPECT_EQ(encoded33.size(), 44u);
  EXPECT_EQ(encoded33.find('='), std::string::npos);
  const std::string encoded34 = Base64TextOf(std::string(34, 'q'));
  EXPECT_EQ(encoded34.substr(encoded34.size() - 2), "==");
  EXPECT_EQ(Base64TextOf(std::string(200, 'q')).find('\r'), std::string::npos);
}

}  // namespace
}  // namespace storage
