// Tests of the text streams: encodings, byte-order marks and look-ahead.
#include "storage/util/LibStringStreams.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "storage/util/LibErrors.h"

namespace storage {
namespace {

plat::TMemoryStream Bytes(std::initializer_list<uint8_t> bytes) { return plat::TMemoryStream(std::vector<uint8_t>(bytes)); }

std::vector<char32_t> ReadAll(TLibStringStream& s) {
  std::vector<char32_t> out;
  char32_t ch;
  while (s.ReadCodePoint(ch)) out.push_back(ch);
  return out;
}

// The auto stream reads the UTF-8 mark when it is built, so the position is already 3. ReadBom
// then finds no mark at that position and returns 0. The bytes C3 A9 decode to U+00E9, which fits
// in one UTF-16 unit, and the next read fails at the end of the data.
TEST(LibStringStreams, AutoStreamSkipsUtf8Mark) {
  auto inner = Bytes({0xEF, 0xBB, 0xBF, 0xC3, 0xA9});
  TLibAutoStream s(&inner);
  EXPECT_EQ(s.Encoding(), sseUtf8);
  EXPECT_EQ(s.Position(), 3);
  EXPECT_EQ(s.ReadBom(), 0);
  char16_t ch;
  ASSERT_TRUE(s.ReadChar(ch));
  EXPECT_EQ(ch, 0xE9);
  EXPECT_FALSE(s.ReadChar(ch));
}

// `what` names the case in failure messages; `expected` lists the code points ReadAll must yield
// for `bytes`.
struct DecodeCase {
  const char* what;
  TStringStreamEncoding encoding;
  std::vector<uint8_t> bytes;
  std::vector<char32_t> expected;
};

// Short inputs go through the stream codecs, long ones through the buffer:
// each case runs both ways.
TEST(LibStringStreams, DecodeTable) {
  // The malformed rows show how bad input comes out. In the first row, E2 starts a three-byte
  // sequence and 28 breaks it: both bytes give one U+FFFD, and the stray A1 gives a second. A lead
  // byte at the end of the data gives nothing. The six-byte and overlong forms decode without any
  // range or shortest-form check. UTF-16 bytes are little-endian, so 3D D8 00 DE is the pair D83D
  // DE00, which is U+1F600.
  const DecodeCase cases[] = {
      {"broken sequence loses the byte that broke it", sseUtf8, {0xE2, 0x28, 0xA1}, {0xFFFD, 0xFFFD}},
      {"truncated sequence", sseUtf8, {0x41, 0xC3}, {0x41}},
      {"four bytes", sseUtf8, {0xF0, 0x9F, 0x98, 0x80}, {0x1F600}},
      {"six bytes", sseUtf8, {0xFD, 0xBF, 0xBF, 0xBF, 0xBF, 0xBF}, {0x7FFFFFFF}},
      {"stray continuation and FE", sseUtf8, {0x80, 0xFE, 0x41}, {0xFFFD, 0xFFFD, 0x41}},
      {"overlong form is read", sseUtf8, {0xC0, 0x80}, {0}},
      {"pair", sseUtf16, {0x3D, 0xD8, 0x00, 0xDE}, {0x1F600}},
      {"lone low surrogate", sseUtf16, {0x00, 0xDC, 0x41, 0x00}, {0xFFFD, 0x41}},
      {"high surrogate then a plain unit", sseUtf16, {0x3D, 0xD8, 0x41, 0x00, 0x42, 0x00}, {0xFFFD, 0x42}},
      {"odd byte at the end", sseUtf16, {0x41, 0x00, 0x42}, {0x41}},
      {"ANSI Cyrillic", sseAnsi, {0xC0, 0xFF, 0xA8, 0x41}, {0x410, 0x44F, 0x401, 0x41}},
      {"ANSI sign", sseAnsi, {0xB9}, {0x2116}},
  };
  for (const auto& c : cases) {
    // Each case runs once as given and once followed by 16 'z' characters, so it is read both at
    // the end of the data and in front of more text.
    for (const bool padded : {false, true}) {
      std::vector<uint8_t> bytes = c.bytes;
      std::vector<char32_t> expected = c.expected;
      if (padded) {  // the same bytes followed by 16 plain characters
        // After padding, bytes would follow the cut-off sequence, so its expected list would no
        // longer hold; such a case runs unpadded only.
        const bool truncated = c.expected.size() < c.bytes.size() && std::string(c.what).find("truncated") == 0;
        if (truncated) continue;
        for (int i = 0; i < 16; ++i) {
          if (c.encoding == sseUtf16) {
            if (c.bytes.size() % 2) continue;
            // In UTF-16 each 'z' is the little-endian unit 'z', 0.
            bytes.push_back('z'), bytes.push_back(0);
          } else {
            bytes.push_back('z');
          }
          expected.push_back('z');
        }
        // An odd trailing byte would pair with the first padding byte into one unit, so the
        // expected list would not hold.
        if (c.encoding == sseUtf16 && c.bytes.size() % 2) continue;
      }
      // `inner` is declared before `s`, so it is destroyed after `s`; the stream keeps its
      // address.
      plat::TMemoryStream inner(bytes);
      std::unique_ptr<TLibStringStream> s;
      if (c.encoding == sseUtf8) s = std::make_unique<TLibUTF8Stream>(&inner);
      else if (c.encoding == sseUtf16) s = std::make_unique<TLibUTF16Stream>(&inner);
      else s = std::make_unique<TLibAnsiStream>(&inner);
      // ReadAll gathers every code point until the stream reports the end.
      EXPECT_EQ(ReadAll(*s), expected) << c.what << (padded ? " (padded)" : "");
    }
  }
}

// The caller's memory stream must outlive the returned stream, which keeps its address.
std::unique_ptr<TLibStringStream> StreamOf(TStringStreamEncoding encoding, plat::TMemoryStream& inner) {
  if (encoding == sseUtf8) return std::make_unique<TLibUTF8Stream>(&inner);
  if (encoding == sseUtf16) return std::make_unique<TLibUTF16Stream>(&inner);
  return std::make_unique<TLibAnsiStream>(&inner);
}

// ReadUntil takes runs from the buffer; it must leave the same text, the
// same answer and the same read and look-ahead cursors as looking ahead and
// reading one character at a time, across buffer ends, characters of several
// units, malformed bytes and a look-ahead already ahead of the position.
TEST(LibStringStreams, ReadUntilActsAsOneCharacterAtATime) {
  struct Case {
    const char* what;
    TStringStreamEncoding encoding;
    std::vector<uint8_t> unit;  // repeated to fill several buffers
    // The number of PeekCodePoint calls made before the first round, which puts the look-ahead
    // ahead of the read position.
    int peeksFirst;
  };
  const Case cases[] = {
      {"ANSI letters and Cyrillic", sseAnsi, {'a', 'b', 0xC0, ' ', 'c'}, 0},
      {"UTF-8 with two- and four-byte characters", sseUtf8, {'a', 0xC3, 0xA9, 0xF0, 0x9F, 0x98, 0x80, 'b'}, 0},
      {"UTF-8 broken sequences", sseUtf8, {'a', 0xE2, 0x28, 0xA1, 0x80, 'b', 'c'}, 0},
      {"UTF-16 with a pair and a lone surrogate", sseUtf16, {'a', 0, 0x3D, 0xD8, 0x00, 0xDE, 0x00, 0xDC, 'b', 0}, 0},
      {"look-ahead ahead of the position", sseUtf8, {'a', 'b', 0xC3, 0xA9, 'c'}, 2},
  };
  // Both arms must convert to one function-pointer type for the `?:` below, so the lambda captures
  // nothing. U+00E9 comes from the bytes C3 A9 in the UTF-8 units, so those runs also stop inside
  // full buffers.
  const auto stop = [](char32_t c) { return c == '<' || c == 0xE9; };
  for (const auto& c : cases) {
    // After the "<x" marker the data ends with 0, 1 or 3 bytes of the unit, which can leave a
    // character unfinished at the very end.
    for (const size_t tail : {size_t{0}, size_t{1}, size_t{3}}) {
      std::vector<uint8_t> bytes;
      while (bytes.size() < 3 * TLibBufferedStream::kDefaultBufferSize) bytes.insert(bytes.end(), c.unit.begin(), c.unit.end());
      if (c.encoding == sseUtf16) bytes.insert(bytes.end(), {'<', 0, 'x', 0});
      else bytes.insert(bytes.end(), {'<', 'x'});
      bytes.insert(bytes.end(), c.unit.begin(), c.unit.begin() + static_cast<long>(std::min(tail, c.unit.size())));
      // Each stream gets its own memory stream over the same bytes, so the two read positions stay
      // apart.
      plat::TMemoryStream innerRuns(bytes), innerSingle(bytes);
      auto runs = StreamOf(c.encoding, innerRuns);
      auto single = StreamOf(c.encoding, innerSingle);
      char32_t a = 0, b = 0;
      for (int i = 0; i < c.peeksFirst; ++i) runs->PeekCodePoint(a), single->PeekCodePoint(b);
      // Until the stop characters, then to the end of the data.
      for (int round = 0; round < 4; ++round) {
        std::u16string fromRuns, fromSingle;
        // The unary + turns each lambda into a plain function pointer. Rounds 0 to 2 stop at '<'
        // or U+00E9; round 3 never stops and reads to the end of the data.
        const bool runsStopped = runs->ReadUntil(fromRuns, round < 3 ? +stop : +[](char32_t) { return false; });
        bool singleStopped;
        // The reference reads one character at a time. singleStopped ends true when a character
        // remained and matched the stop test, and false when the data ran out.
        while ((singleStopped = single->PeekCodePoint(b)) && !(round < 3 ? stop(b) : false)) {
          single->ReadCodePoint(b);
          AppendCodePoint(fromSingle, b);
        }
        const std::string what = std::string(c.what) + ", tail " + std::to_string(tail) + ", round " + std::to_string(round);
        ASSERT_EQ(runsStopped, singleStopped) << what;
        ASSERT_EQ(fromRuns, fromSingle) << what;
        ASSERT_EQ(runs->Position(), single->Position()) << what;
        // The look-ahead: the next peek and read agree too.
        const bool peekedRuns = runs->PeekCodePoint(a), peekedSingle = single->PeekCodePoint(b);
        ASSERT_EQ(peekedRuns, peekedSingle) << what;
        if (peekedRuns) ASSERT_EQ(a, b) << what;
        // This read takes the stop character, so the next round starts after it.
        const bool readRuns = runs->ReadCodePoint(a), readSingle = single->ReadCodePoint(b);
        ASSERT_EQ(readRuns, readSingle) << what;
        if (readRuns) ASSERT_EQ(a, b) << what;
      }
    }
  }
}

// A character that needs a surrogate pair does not fit one char16_t, so ReadChar gives U+FFFD for
// the whole pair.
TEST(LibStringStreams, CharactersBeyondUtf16UnitArriveAsReplacement) {
  auto inner = Bytes({0x3D, 0xD8, 0x00, 0xDE});
  TLibUTF16Stream s(&inner);
  char16_t ch;
  ASSERT_TRUE(s.ReadChar(ch));
  EXPECT_EQ(ch, 0xFFFD);
}

// Peeks move a look-ahead of their own: two peeks give '<' and 'a', and a third fails at the end.
// A read still returns '<' and resets the look-ahead to the new position, so the next peek gives
// 'a' again.
TEST(LibStringStreams, PeekLooksAheadAndReadFollowsThePosition) {
  auto inner = Bytes({0x3C, 0x00, 0x61, 0x00});
  TLibUTF16Stream s(&inner);
  char16_t ch;
  ASSERT_TRUE(s.PeekChar(ch));
  EXPECT_EQ(ch, u'<');
  ASSERT_TRUE(s.PeekChar(ch));
  EXPECT_EQ(ch, u'a');
  EXPECT_FALSE(s.PeekChar(ch));
  ASSERT_TRUE(s.ReadChar(ch));
  EXPECT_EQ(ch, u'<');
  ASSERT_TRUE(s.PeekChar(ch));
  EXPECT_EQ(ch, u'a');
}

// The mark and the text are checked byte for byte. UTF-16 is little-endian after FF FE. ANSI
// writes no mark, writes Ж as C6 and writes the character beyond one unit as a single '?'.
TEST(LibStringStreams, WritesEachEncodingWithItsMark) {
  struct Case {
    TStringStreamEncoding encoding;
    std::vector<uint8_t> expected;
  };
  const std::u16string text = u"aЖ\U0001F600";
  const Case cases[] = {
      {sseUtf8, {0xEF, 0xBB, 0xBF, 'a', 0xD0, 0x96, 0xF0, 0x9F, 0x98, 0x80}},
      {sseUtf16, {0xFF, 0xFE, 'a', 0, 0x16, 0x04, 0x3D, 0xD8, 0x00, 0xDE}},
      {sseAnsi, {'a', 0xC6, '?'}},
  };
  for (const auto& c : cases) {
    plat::TMemoryStream inner;
    {
      std::unique_ptr<TLibStringStream> s;
      if (c.encoding == sseUtf8) s = std::make_unique<TLibUTF8Stream>(&inner);
      else if (c.encoding == sseUtf16) s = std::make_unique<TLibUTF16Stream>(&inner);
      else s = std::make_unique<TLibAnsiStream>(&inner);
      s->WriteBom();
      // 4 counts UTF-16 units: 'a', 'Ж' and the two units of the pair.
      EXPECT_EQ(s->WriteText(text), 4);
      s->Flush();
    }
    EXPECT_EQ(inner.Bytes(), c.expected) << int(c.encoding);
  }
}

TEST(LibStringStreams, WriteTextStopsAtTheEndOfTheText) {
  plat::TMemoryStream inner;
  TLibUTF8Stream s(&inner);
  // The index is 1-based: starting at 2 writes "bc". The count of 100 is cut to the 2 units that
  // remain, and that count is returned.
  EXPECT_EQ(s.WriteText(u"abc", 2, 100), 2);
  s.Flush();
  EXPECT_EQ(inner.Bytes(), (std::vector<uint8_t>{'b', 'c'}));
}

// The UTF-16 codec writes a pair in little-endian order. It refuses 0x110000, past the Unicode
// range; the UTF-8 codec refuses 0x80000000, past 31 bits. The position is rewound before reading
// back, and the second read fails at the end.
TEST(LibStringStreams, StreamCodecsOneCharacter) {
  plat::TMemoryStream m;
  EXPECT_TRUE(Utf16WriteChar(m, 0x1F600));
  EXPECT_EQ(m.Bytes(), (std::vector<uint8_t>{0x3D, 0xD8, 0x00, 0xDE}));
  EXPECT_FALSE(Utf16WriteChar(m, 0x110000));
  EXPECT_FALSE(Utf8WriteChar(m, 0x80000000));
  m.SetPosition(0);
  char32_t ch = 0;
  ASSERT_TRUE(Utf16ReadChar(m, ch));
  EXPECT_EQ(ch, 0x1F600u);
  EXPECT_FALSE(Utf16ReadChar(m, ch));
}

// ReadBom returns the mark's length and moves past it. With no mark it returns 0 and leaves the
// position; a lone EF returns 1 yet leaves the position at 0. The ANSI stream never reports a
// mark.
TEST(LibStringStreams, ReadBomResults) {
  {
    auto inner = Bytes({0xEF, 0xBB, 0xBF, 'x'});
    TLibUTF8Stream s(&inner);
    EXPECT_EQ(s.ReadBom(), 3);
    EXPECT_EQ(s.Position(), 3);
  }
  {
    auto inner = Bytes({'a', 'b', 'c'});
    TLibUTF8Stream s(&inner);
    EXPECT_EQ(s.ReadBom(), 0);
    EXPECT_EQ(s.Position(), 0);
  }
  {
    auto inner = Bytes({0xEF});
    TLibUTF8Stream s(&inner);
    EXPECT_EQ(s.ReadBom(), 1);
    EXPECT_EQ(s.Position(), 0);
  }
  {
    auto inner = Bytes({0xEF, 0xBB});
    TLibAnsiStream s(&inner);
    EXPECT_EQ(s.ReadBom(), 0);
  }
}

// Only FF FE is taken as UTF-16 here. FE FF, a partial UTF-8 mark, a single byte and empty data
// all fall back to ANSI at position 0. An odd byte after FF FE still gives UTF-16.
TEST(LibStringStreams, AutoStreamDetection) {
  struct Case {
    std::vector<uint8_t> bytes;
    TStringStreamEncoding encoding;
    int64_t position;
  };
  const Case cases[] = {
      {{0xFF, 0xFE}, sseUtf16, 2},
      {{0xFE, 0xFF, 0x00, 0x41}, sseAnsi, 0},
      {{0xEF, 0xBB}, sseAnsi, 0},
      {{0xFF}, sseAnsi, 0},
      {{}, sseAnsi, 0},
      {{0xFF, 0xFE, 0x41}, sseUtf16, 2},
  };
  for (const auto& c : cases) {
    plat::TMemoryStream inner(c.bytes);
    TLibAutoStream s(&inner);
    EXPECT_EQ(s.Encoding(), c.encoding) << c.bytes.size();
    EXPECT_EQ(s.Position(), c.position);
  }
  // Data that holds only a mark yields no characters.
  auto inner = Bytes({0xFF, 0xFE});
  TLibAutoStream s(&inner);
  char16_t ch;
  EXPECT_FALSE(s.ReadChar(ch));
}

// Size and a seek from the end both raise ELibStreamError.
TEST(LibStringStreams, SizeAndSeekFromTheEndRaise) {
  auto inner = Bytes({'a'});
  TLibAnsiStream s(&inner);
  EXPECT_THROW(s.Size(), ELibStreamError);
  EXPECT_THROW(s.Seek(0, plat::SeekOrigin::End), ELibStreamError);
}

TEST(LibStringStreams, Utf16TextPositions) {
  // The text holds 5 units: 'a', the pair, a lone D800 and 'b'.
  const std::u16string s = u"a\U0001F600\xD800" u"b";
  int32_t pos = 1;
  // Positions are 1-based. The pair moves pos from 2 to 4; the lone D800 gives U+FFFD and moves
  // one unit; past the end U+FFFD comes back with pos left at 6.
  EXPECT_EQ(Utf16NextChar(s, pos), U'a');
  EXPECT_EQ(Utf16NextChar(s, pos), 0x1F600u);
  EXPECT_EQ(pos, 4);
  EXPECT_EQ(Utf16NextChar(s, pos), 0xFFFDu);
  EXPECT_EQ(Utf16NextChar(s, pos), U'b');
  EXPECT_EQ(Utf16NextChar(s, pos), 0xFFFDu);
  EXPECT_EQ(pos, 6);

  // Utf16SetChar writes the pair at positions 1 and 2 and moves pos to 3. At pos 2 only one unit
  // is left, so it fails with pos unchanged; a value past the Unicode range sets pos to -1.
  std::u16string buffer(2, u' ');
  pos = 1;
  EXPECT_TRUE(Utf16SetChar(buffer, pos, 0x1F600));
  EXPECT_EQ(pos, 3);
  EXPECT_EQ(buffer, u"\U0001F600");
  pos = 2;
  EXPECT_FALSE(Utf16SetChar(buffer, pos, 0x1F600));
  EXPECT_EQ(pos, 2);
  EXPECT_FALSE(Utf16SetChar(buffer, pos, 0x110000));
  EXPECT_EQ(pos, -1);
}

}  // namespace
}  // namespace storage
