/*
 * Tests for TStGIFImage as a picture graphic. Frames are appended from bitmaps, saved with
 * SaveToStream and loaded back, then compared pixel by pixel against the source bitmaps. Other
 * tests cover reduction of deep bitmaps, transparency when decoding and drawing, damaged files
 * under GifTolerateDamage, size and empty-image errors, shared data and length-prefixed form data,
 * the clipboard, and registration with TPicture.
 */
#include "storage/St/StGifImage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/gdi/GraphicsErrors.h"
#include "platform/gdi/Picture.h"
#include "platform/win/Clipboard.h"
#include "storage/St/StGifTestFiles.h"

namespace storage {
namespace {

using gif::testing::Bytes;
using gif::testing::GifBuilder;
using gif::testing::LiteralRaster;
using gif::testing::Rgb;

// A bitmap of `format` with a pattern of four colours.
std::unique_ptr<plat::TBitmap> Pattern(plat::TPixelFormat format, int width, int height, int shift) {
  // TColor keeps red in the low byte, so 0x0000FF is red and 0xFF0000 is blue.
  const plat::TColor colors[] = {0x0000FF, 0x00FF00, 0xFF0000, 0x102030};
  auto bitmap = std::make_unique<plat::TBitmap>();
  bitmap->SetPixelFormat(format);
  bitmap->SetSize(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) bitmap->Canvas().SetPixels(x, y, colors[(x / 3 + y + shift) % 4]);
  return bitmap;
}

// Sizes are compared first; ASSERT stops at the first differing pixel, so one fault does not flood
// the output.
void ExpectSamePixels(plat::TBitmap& expected, plat::TBitmap& actual, const char* what) {
  ASSERT_EQ(actual.Width(), expected.Width()) << what;
  ASSERT_EQ(actual.Height(), expected.Height()) << what;
  for (int y = 0; y < expected.Height(); ++y)
    for (int x = 0; x < expected.Width(); ++x)
      ASSERT_EQ(actual.Canvas().Pixels(x, y), expected.Canvas().Pixels(x, y)) << what << " at " << x << "," << y;
}

// Serialises the whole GIF, which also encodes frames that still only have a bitmap.
Bytes Saved(TStGIFImage& image) {
  plat::TMemoryStream stream;
  image.SaveToStream(stream);
  return stream.Bytes();
}

void Load(TStGIFImage& image, const Bytes& bytes) {
  plat::TMemoryStream stream(bytes);
  image.LoadFromStream(stream);
}

// An 8-bit frame and then a 4-bit frame. The version moves from 87a to 89a on the second append.
TEST(GifPicture, BitmapFramesWriteAndReadBackAsTheSamePixels) {
  auto first = Pattern(plat::pf8bit, 21, 9, 0);
  auto second = Pattern(plat::pf4bit, 21, 9, 1);
  TStGIFImage image;
  EXPECT_EQ(image.AppendFrame(first.get()), 0);
  EXPECT_EQ(image.GifVersion(), gif::Version::Gif87a);
  EXPECT_EQ(image.AppendFrame(second.get()), 1);
  EXPECT_EQ(image.GifVersion(), gif::Version::Gif89a);
  image.Frame(1).SetFrameDelay(250);
  image.SetLoopEnabled(true);
  image.SetLoopCount(4);
  image.CommentLines().push_back("drawn by the test");

  TStGIFImage back;
  Load(back, Saved(image));
  ASSERT_EQ(back.FrameCount(), 2);
  EXPECT_EQ(back.CurrentFrame(), 0);
  EXPECT_TRUE(back.LoopEnabled());
  EXPECT_EQ(back.LoopCount(), 4);
  EXPECT_EQ(back.Frame(1).FrameDelay(), 250);
  EXPECT_EQ(back.CommentLines(), std::vector<std::string>{"drawn by the test"});
  EXPECT_EQ(back.LogicalWidth(), 21);
  // The first frame's colours go to the global table; the second frame's differ and come back with
  // a local table.
  EXPECT_FALSE(back.Frame(0).LocalPalette());
  EXPECT_TRUE(back.Frame(1).LocalPalette());
  EXPECT_EQ(back.Width(), 21);
  ExpectSamePixels(*first, back.Frame(0).Bitmap(), "frame 0");
  ExpectSamePixels(*second, back.Frame(1).Bitmap(), "frame 1");
}

// The pattern has only four colours but 24 bits per pixel; it is reduced and coded with code size
// 8, yet it stays exact.
TEST(GifPicture, DeepBitmapsAreReducedTo256ColoursAndOneBitCodesWithTwo) {
  auto few = Pattern(plat::pf24bit, 30, 10, 2);
  TStGIFImage image;
  image.AppendFrame(few.get());
  const Bytes bytes = Saved(image);
  gif::Image model;
  gif::ReadImage(bytes, model);
  EXPECT_EQ(model.frames.at(0).rasterData.at(0), 8);  // minimum code size 8
  TStGIFImage back;
  Load(back, bytes);
  ExpectSamePixels(*few, back.Frame(0).Bitmap(), "four colours stay exact");

  plat::TBitmap many;
  many.SetPixelFormat(plat::pf24bit);
  many.SetSize(40, 40);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) many.Canvas().SetPixels(x, y, plat::TColor(x * 6 | (y * 6) << 8 | ((x + y) * 3) << 16));
  TStGIFImage rich;
  rich.AppendFrame(&many);
  gif::ReadImage(Saved(rich), model);
  EXPECT_LE(model.globalTable.count, 256u);
  EXPECT_EQ(model.frames.at(0).rasterData.at(0), 8);

  auto mono = std::make_unique<plat::TBitmap>();
  mono->SetMonochrome(true);
  mono->SetSize(9, 4);
  mono->Canvas().SetPixels(2, 1, 0);
  TStGIFImage oneBit;
  oneBit.AppendFrame(mono.get());
  gif::ReadImage(Saved(oneBit), model);
  // A monochrome bitmap is coded with a minimum code size of 2, not 1.
  EXPECT_EQ(model.frames.at(0).rasterData.at(0), 2);
}

TEST(GifPicture, GeneratedFileDecodesWithTransparencyAndDraws) {
  const std::vector<Rgb> table{{255, 0, 0}, {0, 0, 255}, {0, 255, 0}, {255, 255, 255}};
  std::vector<uint8_t> pixels;
  for (int i = 0; i < 16; ++i) pixels.push_back(uint8_t(i % 4));
  // Flags 0x01 set transparency with index 3 (white) and a delay of 10. The pixels cycle through
  // the table, so row 0 is red, blue, green, white.
  const Bytes file = GifBuilder("GIF89a", 4, 4, table).GraphicControl(0x01, 10, 3).Image(0, 0, 4, 4, LiteralRaster(pixels, 2)).Finish();
  TStGIFImage image;
  Load(image, file);
  EXPECT_TRUE(image.Transparent());
  EXPECT_EQ(image.Frame(0).TransparencyColor(), plat::TColor(0xFFFFFF));
  plat::TBitmap& bitmap = image.Frame(0).Bitmap();
  EXPECT_EQ(bitmap.Canvas().Pixels(0, 0), plat::TColor(0x0000FF));
  EXPECT_EQ(bitmap.Canvas().Pixels(1, 0), plat::TColor(0xFF0000));
  EXPECT_EQ(bitmap.Canvas().Pixels(2, 0), plat::TColor(0x00FF00));

  // Drawn twice as large on grey: white pixels leave the grey.
  plat::TBitmap target;
  target.SetPixelFormat(plat::pf24bit);
  target.SetSize(8, 8);
  target.Canvas().Brush().SetColor(0x808080);
  target.Canvas().FillRect(plat::TRect{0, 0, 8, 8});
  // Stretched by two, target x=2 shows source x=1 (blue). Target x=6 shows source x=3 (white,
  // transparent), so the grey fill stays there.
  target.Canvas().StretchDraw(plat::TRect{0, 0, 8, 8}, image);
  EXPECT_EQ(target.Canvas().Pixels(0, 0), plat::TColor(0x0000FF));
  EXPECT_EQ(target.Canvas().Pixels(6, 0), plat::TColor(0x808080));
  EXPECT_EQ(target.Canvas().Pixels(2, 0), plat::TColor(0xFF0000));

  // Assigned to a bitmap: the current frame, with its transparent colour.
  plat::TBitmap copy;
  // Assigning to a bitmap copies the current frame and carries over its transparent colour.
  copy.Assign(&image);
  ExpectSamePixels(bitmap, copy, "assigned bitmap");
  EXPECT_TRUE(copy.Transparent());
  EXPECT_EQ(copy.TransparentColor() & 0xFFFFFF, 0xFFFFFF);
}

TEST(GifPicture, DamagedFileShowsWhatWasDecoded) {
  std::vector<uint8_t> pixels(20 * 20, 1);
  // 20x20 pixels, all index 1 (blue); cutting 60 bytes leaves the end of the raster undecoded.
  Bytes file = GifBuilder("GIF89a", 20, 20, {{0, 0, 0}, {0, 0, 255}}).Image(0, 0, 20, 20, LiteralRaster(pixels, 2)).SoFar();
  file.resize(file.size() - 60);
  TStGIFImage image;
  Load(image, file);
  ASSERT_EQ(image.FrameCount(), 1);
  EXPECT_TRUE(image.IsDamaged());
  EXPECT_TRUE(image.Frame(0).IsDamaged());
  plat::TBitmap& bitmap = image.Frame(0).Bitmap();
  EXPECT_EQ(bitmap.Canvas().Pixels(0, 0), plat::TColor(0xFF0000));     // decoded: blue
  // Pixels past the cut keep index 0, which is black in this table.
  EXPECT_EQ(bitmap.Canvas().Pixels(19, 19), plat::TColor(0x000000));  // lost: index 0

  // GifTolerateDamage is global; it is set back to true so that later tests load damaged files as
  // before.
  GifTolerateDamage = false;
  TStGIFImage strict;
  EXPECT_THROW(Load(strict, file), plat::EInvalidGraphicOperation);
  GifTolerateDamage = true;
}

TEST(GifPicture, SizeCannotBeSetAndEmptyImagesSayNoData) {
  TStGIFImage image;
  EXPECT_TRUE(image.Empty());
  EXPECT_EQ(image.Width(), 0);
  try {
    image.SetWidth(10);
    ADD_FAILURE();
  } catch (const plat::EInvalidGraphicOperation& e) {
    EXPECT_EQ(e.Message(), "Cannot change the Size of a GIF image");
  }
  plat::TMemoryStream stream;
  try {
    image.SaveToStream(stream);
    ADD_FAILURE();
  } catch (const plat::EInvalidGraphicOperation& e) {
    EXPECT_EQ(e.Message(), "No GIF Data to write");
  }
}

TEST(GifPicture, CopiesShareDataAndFormDataCarriesALength) {
  auto bitmap = Pattern(plat::pf8bit, 5, 5, 0);
  TStGIFImage image;
  image.AppendFrame(bitmap.get());
  TStGIFImage copy;
  copy.Assign(&image);
  // Assign shares the data block, so Equals holds; an image built separately from the same bitmap
  // does not share it and is not equal.
  EXPECT_TRUE(copy.Equals(&image));
  TStGIFImage other;
  other.AppendFrame(bitmap.get());
  EXPECT_FALSE(other.Equals(&image));

  plat::TMemoryStream stream;
  image.WriteData(stream);
  uint32_t length = 0;
  // The 32-bit prefix is read in host byte order and must count exactly the GIF bytes after it.
  std::memcpy(&length, stream.Bytes().data(), 4);
  EXPECT_EQ(length + 4, stream.Bytes().size());
  stream.SetPosition(0);
  TStGIFImage read;
  read.ReadData(stream);
  ExpectSamePixels(*bitmap, read.Frame(0).Bitmap(), "form data");
}

TEST(GifPicture, ClipboardCarriesTheWholeImage) {
  auto first = Pattern(plat::pf8bit, 12, 7, 0);
  auto second = Pattern(plat::pf8bit, 12, 7, 2);
  TStGIFImage image;
  image.AppendFrame(first.get());
  image.AppendFrame(second.get());
  Saved(image);  // encodes the frames, so the whole GIF goes too

  plat::TClipboard& clipboard = plat::Clipboard();
  clipboard.Open();
  clipboard.Clear();
  uint16_t format = 0;
  HANDLE data = nullptr;
  HPALETTE palette = nullptr;
  // This gives a CF_BITMAP and also places the whole GIF on the open clipboard, because every
  // frame now has raster data.
  image.SaveToClipboardFormat(format, data, palette);
  EXPECT_EQ(format, CF_BITMAP);
  ASSERT_NE(SetClipboardData(format, data), nullptr);
  clipboard.Close();

  // The bitmap is the format asked for; the GIF beside it gives every frame.
  clipboard.Open();
  EXPECT_TRUE(clipboard.HasFormat(GifClipboardFormat()));
  TStGIFImage direct;
  // CF_BITMAP is asked for, yet the GIF format beside it is used, so both frames come back.
  direct.LoadFromClipboardFormat(CF_BITMAP, GetClipboardData(CF_BITMAP), nullptr);
  clipboard.Close();
  ASSERT_EQ(direct.FrameCount(), 2);
  ExpectSamePixels(*first, direct.Frame(0).Bitmap(), "clipboard frame 0");
  ExpectSamePixels(*second, direct.Frame(1).Bitmap(), "clipboard frame 1");
}

TEST(GifPicture, RegisteredWithThePictureClasses) {
  EXPECT_TRUE(plat::TPicture::SupportsClipboardFormat(GifClipboardFormat()));
  const auto formats = plat::TPicture::FileFormats();
  const auto ours = std::find_if(formats.begin(), formats.end(), [](const plat::TFileFormat& f) {
    return f.graphicClass == &plat::GraphicClassOf<TStGIFImage>();
  });
  ASSERT_NE(ours, formats.end());
  // Registered with an empty extension and an empty description; the file below has no extension,
  // so TPicture chooses this class.
  EXPECT_EQ(ours->extension, "");
  EXPECT_EQ(ours->description, "");

  // A file without an extension is read by the class registered for none.
  const auto path = std::filesystem::temp_directory_path() / ("qv-gif-" + std::to_string(GetCurrentProcessId()));
  const Bytes file = GifBuilder("GIF87a", 2, 1, {{1, 2, 3}, {4, 5, 6}}).Image(0, 0, 2, 1, LiteralRaster({0, 1}, 2)).Finish();
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
  plat::TPicture picture;
  picture.LoadFromFile(path.string());
  std::filesystem::remove(path);
  auto* image = dynamic_cast<TStGIFImage*>(picture.Graphic());
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->Width(), 2);
  // Entry 1 {4,5,6} reads as 0x060504 once red is in the low byte.
  EXPECT_EQ(image->Frame(0).Bitmap().Canvas().Pixels(1, 0), plat::TColor(0x060504));
}

}  // namespace
}  // namespace storage
