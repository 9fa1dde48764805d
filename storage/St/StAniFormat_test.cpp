/*
 * Tests the animated-cursor reader and writer on files built byte by byte. IconFile makes a
 * one-image icon or cursor file; Chunk, List and Riff wrap payloads in RIFF chunks; Anih, Words
 * and Utf16 fill record payloads. Every read goes through LoadIfReadable, so a frame counts only
 * when the platform icon reader parses its directory, and refused frames are dropped. The cases
 * cover default steps, rate and sequence chunks, INFO text, cursor hotspots, write-then-read round
 * trips, read errors, damaged and truncated chunks, and how far ExamineIconChunk looks.
 */
#include "storage/St/StAniFormat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/gdi/IconFormat.h"
#include "storage/St/RiffTestBytes_test.h"

namespace storage::ani {
namespace {

using test::Bytes;
using test::Chunk;
using test::Put16;
using test::Put32;

// Copies four bytes into a host-order value through memcpy, so no unaligned access happens. It
// matches the file's little-endian fields on a little-endian host. The caller must keep at + 4
// within the buffer.
uint32_t U32(const Bytes& b, size_t at) {
  uint32_t v = 0;
  std::memcpy(&v, &b[at], 4);
  return v;
}

// An icon (type 1) or cursor (type 2) file of one `size` x `size` image at
// `bits` per pixel, filled with `fill`; a cursor's entry holds the hotspot.
Bytes IconFile(uint16_t type, int size, uint16_t bits, uint8_t fill, uint16_t hotX = 0, uint16_t hotY = 0) {
  // A palette has 2^bits entries for 8 bits or fewer and none for deeper images: 4 bits give 16
  // entries, 24 bits give 0.
  const size_t colors = bits <= 8 ? size_t{1} << bits : 0;
  // Colour rows are padded to whole 32-bit words. For size 4 at 4 bits that is 16 bits, and (16 +
  // 31) / 32 * 4 = 4 bytes.
  const size_t xorRow = (size_t(size) * bits + 31) / 32 * 4;
  // Mask rows are 1 bit per pixel with the same padding: size 4 gives 4 bytes, size 40 gives 8.
  const size_t andRow = (size_t(size) + 31) / 32 * 4;
  Bytes image;
  // A 40-byte bitmap info header. The height is doubled because the colour bitmap and the mask
  // below it are counted together.
  Put32(image, 40);
  Put32(image, uint32_t(size));
  Put32(image, uint32_t(size * 2));
  Put16(image, 1);
  Put16(image, bits);
  // Compression, image size, both resolutions and both colour counts are all zero.
  for (int i = 0; i < 6; ++i) Put32(image, 0);
  // Only palette entry 1 gets a non-zero value.
  for (size_t i = 0; i < colors; ++i) Put32(image, i == 1 ? 0x00FF0000u : 0);
  // Every colour pixel byte is `fill`, so frames built with different fills differ in their bytes.
  // The mask is all zero.
  image.insert(image.end(), xorRow * size_t(size), fill);
  image.insert(image.end(), andRow * size_t(size), 0);

  Bytes file;
  // Directory header: reserved zero, the file type, and one image.
  Put16(file, 0);
  Put16(file, type);
  Put16(file, 1);
  file.push_back(uint8_t(size));
  file.push_back(uint8_t(size));
  // The entry's colour byte cannot hold 256, so it is 0 from 256 colours up: 4 bits give 16, 8
  // bits give 0.
  file.push_back(uint8_t(colors < 256 ? colors : 0));
  file.push_back(0);
  // In a cursor these two fields hold the hotspot. In an icon they hold the plane count 1 and the
  // bit count.
  Put16(file, type == 2 ? hotX : 1);
  Put16(file, type == 2 ? hotY : bits);
  Put32(file, uint32_t(image.size()));
  // The image starts at offset 22, after the 6-byte header and one 16-byte entry.
  Put32(file, 22);
  file.insert(file.end(), image.begin(), image.end());
  return file;
}

// The LIST payload starts with the 4-character list type, then the chunks follow back to back.
Bytes List(const char* type, const std::vector<Bytes>& chunks) {
  Bytes data(type, type + 4);
  for (const Bytes& c : chunks) data.insert(data.end(), c.begin(), c.end());
  return Chunk("LIST", data);
}
// The form defaults to "ACON", so a test can pass another form and expect a read error.
Bytes Riff(const std::vector<Bytes>& chunks, const char* form = "ACON") {
  Bytes data(form, form + 4);
  for (const Bytes& c : chunks) data.insert(data.end(), c.begin(), c.end());
  return Chunk("RIFF", data);
}
Bytes Words(std::initializer_list<uint32_t> values) {
  Bytes out;
  for (uint32_t v : values) Put32(out, v);
  return out;
}
// Flags default to 1 (kFramesAreIcons) so a file passes the reader's icon-flag check. The record's
// size field is 36, and width through planes are zero.
Bytes Anih(uint32_t frames, uint32_t rate, uint32_t flags = 1, uint32_t steps = 0) {
  return Chunk("anih", Words({36, frames, steps, 0, 0, 0, 0, rate, flags}));
}
// UTF-16 little-endian with no terminating zero. Callers add one where the test needs it.
Bytes Utf16(const std::u16string& text) {
  Bytes out;
  for (char16_t c : text) Put16(out, c);
  return out;
}

// Loads what the icon format reader takes, as the picture layer's loader would.
bool LoadIfReadable(AniFrame& frame) {
  // The parsed directory is thrown away; only the status decides whether the frame is kept.
  plat::ico::Directory directory;
  return plat::ico::ReadDirectory(frame.iconFile, directory) == plat::ico::Status::Ok;
}

AniContents Read(const Bytes& file) { return ReadAni(file, LoadIfReadable); }

TEST(StAniFormat, FramesWithoutSequencePlayInFileOrderAtTheDefaultRate) {
  const Bytes file = Riff({Anih(2, 10), List("fram", {Chunk("icon", IconFile(1, 4, 4, 0x11)),
                                                      Chunk("icon", IconFile(1, 4, 4, 0x22))})});
  // With no "rate" or "seq " chunk, order and rates stay empty, stepCount equals the frame count
  // of 2, and each frame takes the anih default of 10 jiffies.
  const AniContents ani = Read(file);
  ASSERT_EQ(ani.frames.size(), 2u);
  EXPECT_EQ(ani.stepCount, 2u);
  EXPECT_TRUE(ani.order.empty());
  EXPECT_TRUE(ani.rates.empty());
  EXPECT_EQ(ani.frames[0].iconFile, IconFile(1, 4, 4, 0x11));
  EXPECT_EQ(ani.frames[1].iconFile, IconFile(1, 4, 4, 0x22));
  EXPECT_EQ(ani.frames[1].jiffies, 10u);
  EXPECT_TRUE(ani.frames[0].fromIcon);
  // Both frames are 4-bit, so the deepest palette has 16 colours.
  EXPECT_EQ(ani.maxIconColors, 16);
}

TEST(StAniFormat, RateAndSequenceChunksGiveTheSteps) {
  // Flags 3 keep bit 0 and one more bit, and the header is read back unchanged. The frames are
  // 8-bit and 1-bit, so 256 colours win over 2.
  const Bytes file = Riff({Anih(2, 10, 3), Chunk("rate", Words({6, 30, 0, 12})), Chunk("seq ", Words({0, 1, 0, 1})),
                           List("fram", {Chunk("icon", IconFile(1, 4, 8, 1)), Chunk("icon", IconFile(1, 4, 1, 1))})});
  const AniContents ani = Read(file);
  EXPECT_EQ(ani.stepCount, 4u);
  EXPECT_EQ(ani.order, (std::vector<uint32_t>{0, 1, 0, 1}));
  EXPECT_EQ(ani.rates, (std::vector<uint32_t>{6, 30, 0, 12}));
  EXPECT_EQ(ani.maxIconColors, 256);
  EXPECT_EQ(ani.header.flags, 3u);
}

TEST(StAniFormat, TitleAndAuthorAreReadUpToTheirZeroAndAtMost255Characters) {
  const std::u16string longName(300, u'x');
  Bytes title = Utf16(u"Spinner\u00e9");
  // The zero ends the title. The two characters after it must not appear in the name.
  Put16(title, 0);
  title.insert(title.end(), {'j', 0, 'u', 0});  // after the zero: not part of it
  // The author is 300 characters long and is expected back cut to 255. The ICOP chunk is not read
  // into any field.
  const Bytes file = Riff({List("INFO", {Chunk("INAM", title), Chunk("IART", Utf16(longName)),
                                         Chunk("ICOP", Utf16(u"ignored"))}),
                           Anih(1, 5), List("fram", {Chunk("icon", IconFile(1, 4, 4, 0))})});
  const AniContents ani = Read(file);
  EXPECT_EQ(ani.name, u"Spinner\u00e9");
  EXPECT_EQ(ani.artist, std::u16string(255, u'x'));
}

TEST(StAniFormat, CursorFramesKeepTheirHotspotAndAreHandedOnAsIcons) {
  // An 8x8 4-bit cursor with hotspot (3, 5).
  const Bytes file = Riff({Anih(1, 5), List("fram", {Chunk("icon", IconFile(2, 8, 4, 0x33, 3, 5))})});
  const AniContents ani = Read(file);
  ASSERT_EQ(ani.frames.size(), 1u);
  EXPECT_FALSE(ani.frames[0].fromIcon);
  EXPECT_EQ(ani.frames[0].hotX, 3);
  EXPECT_EQ(ani.frames[0].hotY, 5);
  // Byte 2 is the low byte of the file type; 1 shows that the cursor was rewritten as an icon.
  EXPECT_EQ(ani.frames[0].iconFile[2], 1);  // type rewritten for the icon loader
}

TEST(StAniFormat, WritingThenReadingKeepsEverything) {
  AniContents in;
  // The input frameCount is 0. The writer puts the real count of 2 in anih and keeps every other
  // header field.
  in.header = {36, 0, 4, 8, 8, 4, 1, 7, 3};
  in.name = u"Hourglass";
  in.artist = u"Quorvenda";
  in.rates = {6, 30, 6, 30};
  in.order = {1, 0, 1, 0};
  in.stepCount = 4;
  AniFrame icon;
  icon.iconFile = IconFile(1, 8, 4, 0x12);
  AniFrame cursor;
  uint16_t colors = 0;
  // Builds the cursor frame the same way the reader does: an icon file plus hotspot (6, 2), taken
  // from an 8-bit cursor.
  ASSERT_TRUE(ExamineIconChunk(IconFile(2, 8, 8, 0x34, 6, 2), cursor, colors));
  in.frames = {icon, cursor};

  const Bytes file = WriteAni(in);
  // The RIFF size field at offset 4 must count every byte after the 8-byte chunk header.
  EXPECT_EQ(U32(file, 4), file.size() - 8);  // RIFF size: what follows the header
  const AniContents out = Read(file);
  EXPECT_EQ(out.header.frameCount, 2u);
  AniHeader expected = in.header;
  expected.frameCount = 2;
  EXPECT_EQ(out.header, expected);
  EXPECT_EQ(out.name, in.name);
  EXPECT_EQ(out.artist, in.artist);
  EXPECT_EQ(out.rates, in.rates);
  EXPECT_EQ(out.order, in.order);
  EXPECT_EQ(out.stepCount, 4u);
  ASSERT_EQ(out.frames.size(), 2u);
  EXPECT_EQ(out.frames[0].iconFile, icon.iconFile);
  EXPECT_TRUE(out.frames[0].fromIcon);
  EXPECT_EQ(out.frames[1].iconFile, cursor.iconFile);
  EXPECT_FALSE(out.frames[1].fromIcon);
  EXPECT_EQ(out.frames[1].hotX, 6);
  EXPECT_EQ(out.frames[1].hotY, 2);
  // The cursor frame is 8-bit, so 256 colours.
  EXPECT_EQ(out.maxIconColors, 256);
  // The frame written is the cursor file it came from.
  const Bytes original = IconFile(2, 8, 8, 0x34, 6, 2);
  // The cursor frame is written back as its original type-2 file, so those exact bytes occur in
  // the output.
  EXPECT_NE(std::search(file.begin(), file.end(), original.begin(), original.end()), file.end());
}

TEST(StAniFormat, WriterLeavesOutEmptyInfoRatesAndSequence) {
  AniContents in;
  // The header claims 9 frames but only one is given. The output's anih must say 1.
  in.header = {36, 9, 1, 0, 0, 0, 0, 3, 1};
  AniFrame frame;
  frame.iconFile = IconFile(1, 4, 4, 0);
  // The extra byte gives the file an odd length. The chunk gets a pad byte, yet the frame reads
  // back without it.
  frame.iconFile.push_back(0xAB);  // odd length: padded
  in.frames = {frame};
  const Bytes file = WriteAni(in);
  const std::string text(file.begin(), file.end());
  EXPECT_EQ(text.find("INFO"), std::string::npos);
  EXPECT_EQ(text.find("rate"), std::string::npos);
  EXPECT_EQ(text.find("seq "), std::string::npos);
  EXPECT_EQ(file.size() % 2, 0u);
  const AniContents out = Read(file);
  EXPECT_EQ(out.header.frameCount, 1u);
  EXPECT_EQ(out.frames[0].iconFile, frame.iconFile);
}

TEST(StAniFormat, AFileWithoutHeaderWritesOneThatReadsBack) {
  // With no anih the read still succeeds and the header stays all zero. The writer then sets
  // kFramesAreIcons, so the rewritten file passes the flag check.
  const Bytes file = Riff({List("fram", {Chunk("icon", IconFile(1, 4, 4, 0))})});
  const AniContents first = Read(file);
  EXPECT_EQ(first.header.flags, 0u);
  const AniContents again = Read(WriteAni(first));
  EXPECT_EQ(again.header.flags, kFramesAreIcons);
  EXPECT_EQ(again.frames.size(), 1u);
}

TEST(StAniFormat, BadFilesRaiseAReadError) {
  const Bytes icon = Chunk("icon", IconFile(1, 4, 4, 0));
  struct Case {
    const char* name;
    Bytes file;
  } cases[] = {
      {"empty", {}},
      {"RIFF header alone", Bytes{'R', 'I', 'F', 'F', 4, 0, 0, 0}},
      {"another form", Riff({Anih(1, 5), List("fram", {icon})}, "WAVE")},
      {"not RIFF", Chunk("RIFX", Bytes{'A', 'C', 'O', 'N'})},
      {"frames that are not icon files", Riff({Anih(1, 5), List("fram", {Chunk("icon", Bytes{0, 0, 1, 0})})})},
      {"anih without the icon flag", Riff({Anih(1, 5, 0), List("fram", {icon})})},
      {"anih with no frames", Riff({Anih(0, 5), List("fram", {icon})})},
      {"short anih", Riff({Chunk("anih", Words({36, 1})), List("fram", {icon})})},
      {"no frame list", Riff({Anih(1, 5)})},
      {"icon type 3", Riff({Anih(1, 5), List("fram", {Chunk("icon", IconFile(3, 4, 4, 0))})})},
  };
  // Each case must raise EReadError with this exact message. A read that returns is recorded as a
  // failure under the case's name.
  for (const Case& c : cases) {
    try {
      Read(c.file);
      ADD_FAILURE() << c.name << ": no error";
    } catch (const plat::EReadError& e) {
      EXPECT_STREQ(e.what(), "Stream read error") << c.name;
    }
  }
}

TEST(StAniFormat, DamagedChunksEndTheReadingButKeepWhatCameBefore) {
  const Bytes a = Chunk("icon", IconFile(1, 4, 4, 0xA));
  const Bytes b = Chunk("icon", IconFile(1, 4, 4, 0xB));
  // The third icon claims more bytes than its list holds: the list ends there.
  Bytes damaged = Chunk("icon", IconFile(1, 4, 4, 0xC));
  // Byte 4 is the low byte of the chunk size. The icon file is 22 + 40 + 64 + 16 + 16 = 158 bytes,
  // and the claim becomes 255, which runs past the list.
  damaged[4] = 0xFF;
  // The 3-byte junk chunk, which is padded, is skipped between the frames. Frames a and b are
  // kept, and the damaged chunk ends the list.
  const Bytes file = Riff({Anih(3, 5), List("fram", {a, Chunk("junk", Bytes{1, 2, 3}), b, damaged})});
  EXPECT_EQ(Read(file).frames.size(), 2u);

  // A chunk after the frames whose size runs past the end is ignored, as is
  // one of an unknown list type.
  Bytes tail = Chunk("rate", Words({1, 2}));
  // Byte 5 is the second size byte, so the size of 8 becomes 0x1008 = 4104 bytes, far past the
  // file's end.
  tail[5] = 0x10;
  // The "abcd" list comes before anih and is of a type the reader does not use.
  const Bytes file2 = Riff({List("abcd", {a}), Anih(1, 9), List("fram", {a}), tail});
  const AniContents ani = Read(file2);
  EXPECT_EQ(ani.frames.size(), 1u);
  EXPECT_TRUE(ani.rates.empty());

  // A truncated file: every prefix reads or raises, never more.
  const Bytes whole = Riff({Anih(2, 5), Chunk("seq ", Words({0, 1, 1})), List("fram", {a, b})});
  // Each prefix shorter than the whole file either raises the read error or gives at least one
  // frame.
  for (size_t n = 0; n < whole.size(); ++n) {
    const Bytes prefix(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(n));
    try {
      const AniContents part = Read(prefix);
      EXPECT_GE(part.frames.size(), 1u);
    } catch (const plat::EReadError&) {
    }
  }
}

TEST(StAniFormat, ExaminingAnIconChunkStaysInsideIt) {
  AniFrame frame;
  uint16_t colors = 0;
  // The directory claims three images but holds one; the image's header is
  // cut before its bit count: no colour count, the hotspot of the entry there.
  Bytes file = IconFile(2, 4, 8, 0, 9, 7);
  // Byte 4 is the low byte of the image count, now 3 while only one entry exists.
  file[4] = 3;
  // Keeps the 22-byte header and entry plus 10 bytes of the image header. That cuts it before the
  // bit count at offset 14 of the image header.
  file.resize(22 + 10);
  EXPECT_TRUE(ExamineIconChunk(file, frame, colors));
  EXPECT_EQ(colors, 0);
  EXPECT_EQ(frame.hotX, 9);
  EXPECT_EQ(frame.hotY, 7);
  // An image offset far past the chunk.
  Bytes far = IconFile(1, 4, 4, 0);
  // Bytes 18 to 21 are the entry's image offset; all 0xFF points it far past the chunk.
  far[18] = 0xFF;
  far[19] = 0xFF;
  far[20] = 0xFF;
  far[21] = 0xFF;
  EXPECT_TRUE(ExamineIconChunk(far, frame, colors));
  EXPECT_EQ(colors, 0);
  // Too short for the header, or another type.
  EXPECT_FALSE(ExamineIconChunk(Bytes{0, 0, 1, 0, 1}, frame, colors));
  EXPECT_FALSE(ExamineIconChunk(IconFile(0, 4, 4, 0), frame, colors));
  // Colour counts: the largest wins, deep images count as 0.
  EXPECT_TRUE(ExamineIconChunk(IconFile(1, 4, 24, 0), frame, colors));
  EXPECT_EQ(colors, 0);
  EXPECT_TRUE(ExamineIconChunk(IconFile(1, 4, 1, 0), frame, colors));
  EXPECT_EQ(colors, 2);
  EXPECT_TRUE(ExamineIconChunk(IconFile(1, 4, 4, 0), frame, colors));
  EXPECT_EQ(colors, 16);
  EXPECT_TRUE(ExamineIconChunk(IconFile(1, 4, 1, 0), frame, colors));
  EXPECT_EQ(colors, 16);
}

}  // namespace
}  // namespace storage::ani
