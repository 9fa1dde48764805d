/*
 * Tests for reading and writing the GIF model. Files are built byte by byte with GifBuilder and
 * LiteralRaster from the test-file helpers, read through ReadImage (wrapped by Read and
 * ReadError), and checked field by field. The checks cover header values, frame placement and
 * tables, graphic control blocks, transparency, loop blocks, comments, error messages, and damage
 * tolerance. A model made by hand with SolidFrame is written with WriteImage and read again to
 * show that what is written survives the round trip.
 */
#include "storage/St/StGifFormat.h"

#include <gtest/gtest.h>

#include "platform/gdi/GraphicsErrors.h"
#include "storage/St/StGifTestFiles.h"

namespace storage::gif {
namespace {

using testing::Bytes;
using testing::GifBuilder;
using testing::LiteralRaster;
using testing::Rgb;

// Four entries fill a table of tableBits 2 exactly; entry 2 is pure blue, which several tests
// check after the byte order of TColor is applied.
const std::vector<Rgb> kFour{{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
const Bytes kRaster2x2 = LiteralRaster({0, 1, 2, 3}, 2);

// Tolerant by default, so damaged rasters load instead of raising; any exception from ReadImage
// reaches the test.
Image Read(const Bytes& bytes, bool tolerate = true) {
  Image image;
  ReadImage(bytes, image, tolerate);
  return image;
}

// Yields the message of an EInvalidGraphicOperation, or an empty string when the read succeeds;
// other exception types are not caught.
std::string ReadError(const Bytes& bytes, bool tolerate = true) {
  Image image;
  try {
    ReadImage(bytes, image, tolerate);
  } catch (const plat::EInvalidGraphicOperation& e) {
    return e.Message();
  }
  return "";
}

// The arguments after the table come back as the background entry (2) and the pixel aspect (49).
TEST(GifFormat, PlainGif87aReadsAsOneFrameWithTheGlobalTable) {
  const Image image = Read(GifBuilder("GIF87a", 2, 2, kFour, 2, 49).Image(0, 0, 2, 2, kRaster2x2).Finish());
  EXPECT_EQ(image.version, Version::Gif87a);
  ASSERT_EQ(image.frames.size(), 1u);
  EXPECT_EQ(image.logicalWidth, 2);
  EXPECT_EQ(image.tableBits, 2);
  EXPECT_EQ(image.pixelAspect, 49);
  EXPECT_EQ(image.colorResolution, 8);
  // TColor keeps red in the low byte, so blue {0,0,255} reads as 0xFF0000.
  EXPECT_EQ(image.backColor, plat::TColor(0xFF0000));  // entry 2: blue
  const Frame& frame = image.frames[0];
  EXPECT_FALSE(frame.localPalette);
  EXPECT_EQ(frame.tableBits, 2);
  EXPECT_EQ(frame.table.count, 4u);
  // No graphic control block precedes the image, so no transparency is set.
  EXPECT_EQ(frame.transparencyColor, kNoColor);
  EXPECT_EQ(frame.rasterData, kRaster2x2);
  EXPECT_FALSE(frame.damaged);
}

// The Image arguments are left, top, width, height and raster, then an optional local table and
// the interlace flag.
TEST(GifFormat, FramesKeepTheirPlaceLocalTableAndInterlaceFlag) {
  const std::vector<Rgb> local{{1, 2, 3}, {4, 5, 6}};
  const Image image = Read(GifBuilder("GIF89a", 10, 10, kFour)
                               .Image(0, 0, 2, 2, kRaster2x2)
                               .Image(3, 4, 2, 2, LiteralRaster({0, 1, 1, 0}, 2), local, true)
                               .Finish());
  ASSERT_EQ(image.frames.size(), 2u);
  const Frame& second = image.frames[1];
  EXPECT_EQ(second.left, 3);
  EXPECT_EQ(second.top, 4);
  EXPECT_TRUE(second.localPalette);
  EXPECT_TRUE(second.interlaced);
  // A local table of two entries needs one bit, since 2^1 = 2.
  EXPECT_EQ(second.tableBits, 1);
  EXPECT_EQ(second.table.count, 2u);
  // Entry 1 is {4,5,6}; with red in the low byte it reads as 0x060504.
  EXPECT_EQ(second.table.Color(1), plat::TColor(0x060504));
}

TEST(GifFormat, GraphicControlGivesDelayDisposalAndTransparency) {
  // Two blocks before one image: the longer delay wins, the last block's
  // transparency and disposal stand.
  const Image image = Read(GifBuilder("GIF89a", 2, 2, kFour)
                               .GraphicControl(0x04, 7, 0)
                               .GraphicControl(0x09, 3, 1)
                               .Image(0, 0, 2, 2, kRaster2x2)
                               .Finish());
  const Frame& frame = image.frames.at(0);
  // Delays are stored in hundredths of a second, so 7 becomes 70 ms, beating the 3 of the second
  // block.
  EXPECT_EQ(frame.delayMs, 70);
  // Flags 0x09 carry disposal (0x08 >> 2) = 2 and the transparency bit; index 1 of kFour is green,
  // giving 0x00FF00.
  EXPECT_EQ(frame.disposal, 2);
  EXPECT_EQ(frame.transparencyColor, plat::TColor(0x00FF00));
  // Both graphic control blocks stay in the frame's extensions, even though only one set of values
  // results.
  EXPECT_EQ(frame.extensions.size(), 2u);
}

TEST(GifFormat, TransparentEntryIsMadeUniqueByItsBlue) {
  struct Case {
    const char* name;
    std::vector<Rgb> table;
    uint8_t index;
    plat::TColor expected;
  };
  // When another entry shares the transparent entry's colour, the blue byte of the reported colour
  // moves by one until no entry has it. Blue 100 becomes 99 (0x63); blue 0 can only go up, to 1;
  // blue 255 goes down, to 254 (0xFE). With 99 already taken by entry 1, it goes on to 98 (0x62).
  // A unique blue stays as it is (0x64).
  const Case cases[] = {
      {"down from the middle", {{9, 9, 100}, {9, 9, 100}}, 1, 0x63'0909},
      {"up from 0", {{9, 9, 0}, {9, 9, 0}}, 0, 0x01'0909},
      {"down from 255", {{9, 9, 255}, {9, 9, 255}}, 1, 0xFE'0909},
      {"past a second clash", {{9, 9, 100}, {9, 9, 99}, {9, 9, 100}, {0, 0, 0}}, 0, 0x62'0909},
      {"already unique", {{9, 9, 100}, {9, 9, 101}}, 0, 0x64'0909},
  };
  for (const Case& c : cases) {
    const Image image = Read(
        GifBuilder("GIF89a", 2, 2, c.table).GraphicControl(1, 0, c.index).Image(0, 0, 2, 2, LiteralRaster({0, 0, 0, 0}, 2)).Finish());
    const Frame& frame = image.frames.at(0);
    EXPECT_EQ(frame.transparencyColor, c.expected) << c.name;
    // The adjusted colour has to find the transparent entry itself, not its twin.
    EXPECT_EQ(frame.table.IndexOf(c.expected), c.index) << c.name;
  }
  // An index outside the table means no transparency.
  const Image outside = Read(
      GifBuilder("GIF89a", 2, 2, kFour).GraphicControl(1, 0, 9).Image(0, 0, 2, 2, kRaster2x2).Finish());
  EXPECT_EQ(outside.frames.at(0).transparencyColor, kNoColor);
}

TEST(GifFormat, LoopBlockSetsTheLoopCount) {
  struct Case {
    const char* name;
    Bytes bytes;
    bool enabled;
    uint16_t count;
  };
  // Runs the given builder steps, then adds one 2x2 frame, so each case differs only in the blocks
  // placed before the image.
  const auto with = [](auto build) {
    GifBuilder b("GIF89a", 2, 2, kFour);
    build(b);
    return b.Image(0, 0, 2, 2, kRaster2x2).Finish();
  };
  // The loop sub-block is {1, low, high}. A first byte other than 1, a sub-block shorter than
  // three bytes, or another application identifier leaves the defaults (disabled, count 1). A
  // count above 30000 is capped at 30000.
  const Case cases[] = {
      {"count 5", with([](GifBuilder& b) { b.Loop(5); }), true, 5},
      {"count 0 loops for ever", with([](GifBuilder& b) { b.Loop(0); }), true, 0},
      {"count 40000 is capped", with([](GifBuilder& b) { b.Loop(40000); }), true, 30000},
      {"the other identifier", with([](GifBuilder& b) { b.Application("ANIMEXTS1.0", {std::string{1, 7, 0}}); }), true, 7},
      {"first byte not 1", with([](GifBuilder& b) { b.Application("NETSCAPE2.0", {std::string{2, 7, 0}}); }), false, 1},
      {"sub-block too short", with([](GifBuilder& b) { b.Application("NETSCAPE2.0", {std::string{1, 7}}); }), false, 1},
      {"other application", with([](GifBuilder& b) { b.Application("XMPDataXMP ", {std::string{1, 7, 0}}); }), false, 1},
  };
  for (const Case& c : cases) {
    const Image image = Read(c.bytes);
    EXPECT_EQ(image.loopEnabled, c.enabled) << c.name;
    EXPECT_EQ(image.loopCount, c.count) << c.name;
    EXPECT_TRUE(image.frames.at(0).extensions.empty()) << c.name;  // application blocks are not kept
  }
}

// A comment before an image belongs to that frame. Comments after the last image go to the image's
// own lines: one line per sub-block, with a "\r\n\r\n" line between blocks.
TEST(GifFormat, CommentsGoToTheirFrameOrToTheImage) {
  const Image image = Read(GifBuilder("GIF89a", 2, 2, kFour)
                               .Comment({"frame note"})
                               .Image(0, 0, 2, 2, kRaster2x2)
                               .Comment({"first", "second"})
                               .Comment({"third"})
                               .Finish());
  EXPECT_EQ(CommentLinesOf(image.frames.at(0).extensions), std::vector<std::string>{"frame note"});
  EXPECT_EQ(image.commentLines, (std::vector<std::string>{"first", "second", "\r\n\r\n", "third"}));
}

// The graphic control block before the plain text block is discarded, so its delay of 50 is lost.
// The comment that follows the plain text block is kept as the only extension.
TEST(GifFormat, PlainTextDropsTheBlocksCollectedBeforeIt) {
  const Image image = Read(GifBuilder("GIF89a", 2, 2, kFour)
                               .GraphicControl(0, 50, 0)
                               .PlainText()
                               .Comment({"kept"})
                               .Image(0, 0, 2, 2, kRaster2x2)
                               .Finish());
  const Frame& frame = image.frames.at(0);
  ASSERT_EQ(frame.extensions.size(), 1u);
  EXPECT_EQ(frame.extensions[0].kind, ExtensionKind::Comment);
  EXPECT_EQ(frame.delayMs, 0);
}

TEST(GifFormat, BadFilesRaiseAndKeepTheFramesBefore) {
  // SoFar gives the bytes without a trailer, so each case can append its own faulty tail after one
  // good frame.
  const Bytes oneFrame = GifBuilder("GIF89a", 2, 2, kFour).Image(0, 0, 2, 2, kRaster2x2).SoFar();
  const auto plus = [&](const Bytes& tail) {
    Bytes b = oneFrame;
    b.insert(b.end(), tail.begin(), tail.end());
    return b;
  };
  struct Case {
    const char* name;
    Bytes bytes;
    std::string error;
  };
  // Header faults, including a signature too short to read, report an unknown version. A cut
  // inside a block reports a stream read error. An unknown extension label is printed in hex (0x42
  // gives "42").
  const Case cases[] = {
      {"not a GIF", {'P', 'N', 'G', 0, 0, 0}, "Unknown GIF version"},
      {"unknown version", GifBuilder("GIF88a", 1, 1).Finish(), "Unknown GIF version"},
      {"too short for a signature", {'G', 'I'}, "Unknown GIF version"},
      {"screen descriptor cut", {'G', 'I', 'F', '8', '9', 'a', 1, 0}, "Stream read error"},
      {"global table cut", {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x87, 0, 0, 1, 2, 3}, "Stream read error"},
      {"unknown extension", plus({0x21, 0x42, 0}), "Unrecognized extension block: 42"},
      {"graphic control cut", plus({0x21, 0xF9, 4, 1}), "Stream read error"},
      {"image descriptor cut", plus({0x2C, 0, 0, 0}), "Stream read error"},
      {"stray byte after extensions", plus({0x21, 0xFE, 1, 'x', 0, 0x55}), "Stream read error"},
  };
  for (const Case& c : cases) {
    Image image;
    try {
      ReadImage(c.bytes, image);
      ADD_FAILURE() << c.name << ": no error";
    } catch (const plat::EInvalidGraphicOperation& e) {
      EXPECT_EQ(e.Message(), c.error) << c.name;
    }
    // Only the cases that extend the good frame are checked; the frame read before the error must
    // stay in the image.
    if (c.bytes.size() > oneFrame.size()) EXPECT_EQ(image.frames.size(), 1u) << c.name;
  }
}

// A missing trailer ends the read after the frame. An unknown byte where the next block should
// start also ends it quietly, so the 0x2C after 0x99 is never read. A file with a trailer and no
// image gives zero frames.
TEST(GifFormat, EndsQuietlyWithoutTrailerOrAfterAStrayByteAfterAFrame) {
  const Bytes base = GifBuilder("GIF89a", 2, 2, kFour).Image(0, 0, 2, 2, kRaster2x2).SoFar();
  EXPECT_EQ(Read(base).frames.size(), 1u);
  Bytes stray = base;
  stray.insert(stray.end(), {0x99, 0x2C, 1, 2});
  EXPECT_EQ(Read(stray).frames.size(), 1u);
  EXPECT_EQ(Read(GifBuilder("GIF89a", 0, 0).Finish()).frames.size(), 0u);
}

TEST(GifFormat, RasterCutByTheEndIsKeptAndMarkedDamaged) {
  Bytes bytes = GifBuilder("GIF89a", 2, 2, kFour).Image(0, 0, 2, 2, kRaster2x2).SoFar();
  // The raster is code size, length, data, terminator; dropping two bytes loses the terminator and
  // the last data byte.
  bytes.resize(bytes.size() - 2);  // the last block loses a byte and its terminator
  const Image image = Read(bytes);
  ASSERT_EQ(image.frames.size(), 1u);
  EXPECT_TRUE(image.frames[0].damaged);
  EXPECT_TRUE(image.damaged);
  // The kept block says how long it really is, so the frame writes back well.
  const Bytes& raster = image.frames[0].rasterData;
  // The length byte is rewritten to the bytes actually kept, and a terminator is added: code size
  // + length + data + terminator = raster[1] + 3.
  EXPECT_EQ(raster[1] + 3u, raster.size());
  EXPECT_EQ(raster.back(), 0);
  // Without tolerance the same cut raises.
  EXPECT_EQ(ReadError(bytes, false), "Stream read error");
}

// Copies the table into rgb as r, g, b triples and sizes tableBits from the entry count. Every
// pixel is index 1, coded with minimum code size 2.
Frame SolidFrame(uint16_t width, uint16_t height, const std::vector<Rgb>& table) {
  Frame frame;
  frame.width = width;
  frame.height = height;
  frame.table.count = static_cast<uint32_t>(table.size());
  for (size_t i = 0; i < table.size(); ++i) {
    frame.table.rgb[i * 3] = table[i].r;
    frame.table.rgb[i * 3 + 1] = table[i].g;
    frame.table.rgb[i * 3 + 2] = table[i].b;
  }
  frame.tableBits = BitsForCount(frame.table.count);
  frame.rasterData = LiteralRaster(std::vector<uint8_t>(size_t{width} * height, 1), 2);
  return frame;
}

// Covers the image header, the loop block, long comments and two frames with different placement
// and tables.
TEST(GifFormat, WritingThenReadingKeepsEverything) {
  Image image;
  image.version = Version::Gif89a;
  image.globalTable = SolidFrame(1, 1, kFour).table;
  image.tableBits = 2;
  image.backColor = 0xFF0000;
  image.pixelAspect = 17;
  image.loopEnabled = true;
  image.loopCount = 3;
  image.commentLines = {"made here", std::string(300, 'c')};
  image.frames.push_back(SolidFrame(4, 3, kFour));
  image.frames[0].delayMs = 120;
  image.frames[0].disposal = 2;
  image.frames[0].transparencyColor = 0x00FF00;
  image.frames[0].extensions.push_back(Extension{ExtensionKind::Comment, {}, {"first frame"}});
  image.frames[0].extensions.push_back(Extension{ExtensionKind::Comment, {}, {}});  // dropped: no lines
  image.frames.push_back(SolidFrame(2, 5, {{7, 7, 7}, {8, 8, 8}, {9, 9, 9}}));
  image.frames[1].localPalette = true;
  image.frames[1].interlaced = true;
  image.frames[1].left = 6;
  image.frames[1].top = 1;

  const Image back = Read(WriteImage(image));
  EXPECT_EQ(back.version, Version::Gif89a);
  // The logical screen is fitted to the frames: the second frame's left 6 + width 2 = 8, and its
  // top 1 + height 5 = 6, both larger than the 4x3 first frame.
  EXPECT_EQ(back.logicalWidth, 8);
  EXPECT_EQ(back.logicalHeight, 6);
  EXPECT_EQ(back.backColor, plat::TColor(0xFF0000));
  EXPECT_EQ(back.pixelAspect, 17);
  EXPECT_TRUE(back.loopEnabled);
  EXPECT_EQ(back.loopCount, 3);
  // A comment sub-block holds at most 255 bytes, so the 300-character line comes back split into
  // 255 + 45.
  EXPECT_EQ(back.commentLines, (std::vector<std::string>{"made here", std::string(255, 'c'), std::string(45, 'c')}));
  ASSERT_EQ(back.frames.size(), 2u);
  const Frame& first = back.frames[0];
  EXPECT_EQ(first.delayMs, 120);
  EXPECT_EQ(first.disposal, 2);
  EXPECT_EQ(first.transparencyColor, plat::TColor(0x00FF00));
  EXPECT_EQ(CommentLinesOf(first.extensions), std::vector<std::string>{"first frame"});
  EXPECT_EQ(first.rasterData, image.frames[0].rasterData);
  const Frame& second = back.frames[1];
  EXPECT_TRUE(second.localPalette);
  EXPECT_TRUE(second.interlaced);
  EXPECT_EQ(second.table.count, 4u);  // three entries stored in a table of four
  EXPECT_EQ(second.table.Color(2), plat::TColor(0x090909));
  EXPECT_EQ(second.left, 6);
  EXPECT_EQ(second.rasterData, image.frames[1].rasterData);
}

// The version written depends on what the content needs, not on the version that was read.
TEST(GifFormat, VersionFollowsWhatTheFileNeeds) {
  Image plain = Read(GifBuilder("GIF87a", 2, 2, kFour).Image(0, 0, 2, 2, kRaster2x2).Finish());
  Bytes written = WriteImage(plain);
  EXPECT_EQ(std::string(written.begin(), written.begin() + 6), "GIF87a");
  // A frame with a delay gets a graphic control block, which needs 89a.
  plain.frames[0].delayMs = 50;
  written = WriteImage(plain);
  EXPECT_EQ(std::string(written.begin(), written.begin() + 6), "GIF89a");
  EXPECT_EQ(Read(written).frames[0].delayMs, 50);

  Image looped = Read(GifBuilder("GIF87a", 2, 2, kFour).Image(0, 0, 2, 2, kRaster2x2).Finish());
  looped.frames.push_back(looped.frames[0]);
  looped.loopEnabled = true;
  looped.loopCount = 0;
  const Image back = Read(WriteImage(looped));
  EXPECT_EQ(back.version, Version::Gif89a);
  EXPECT_TRUE(back.loopEnabled);
  EXPECT_EQ(back.loopCount, 0);
  // One frame writes no loop block.
  looped.frames.pop_back();
  EXPECT_FALSE(Read(WriteImage(looped)).loopEnabled);
}

// The block read in has flags 0x1D (disposal 7, transparent), delay 9 and index 3.
TEST(GifFormat, GraphicControlUpkeepFollowsTheFrame) {
  Image image = Read(GifBuilder("GIF89a", 2, 2, kFour).GraphicControl(0x1D, 9, 3).Image(0, 0, 2, 2, kRaster2x2).Finish());
  Frame& frame = image.frames[0];
  frame.transparencyColor = 0x123456;  // in no entry: the flag goes
  frame.disposal = 1;
  frame.delayMs = 1000;
  UpdateGraphicControl(image);
  // Block size 4; flags 0x04 (disposal 1, no transparency bit); delay 1000 ms written as 100
  // hundredths, low byte first; transparent index cleared to 0.
  EXPECT_EQ(frame.extensions.at(0).header, (Bytes{4, 0x04, 100, 0, 0, 0}));
}

// An image with no frames cannot be written.
TEST(GifFormat, WritingWithoutFramesRaises) {
  Image empty;
  try {
    WriteImage(empty);
    ADD_FAILURE();
  } catch (const plat::EInvalidGraphicOperation& e) {
    EXPECT_EQ(e.Message(), "No GIF Data to write");
  }
}

}  // namespace
}  // namespace storage::gif
