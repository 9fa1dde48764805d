// Icons: files and resources in, the same bytes out, icons made from
// handles written and read back, and drawing with the mask.
#include "platform/gdi/Icon.h"

#include <gtest/gtest.h>

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Canvas.h"
#include "platform/gdi/IconFormat.h"
#include "platform/gdi/TestSurface.h"
#include "platform/io/ResourceStream.h"

namespace plat {
namespace {

using test::TestSurface;

// two.ico: a 16x16 32-bit image, red on the left half and transparent on the
// right, then a 32x32 24-bit green one.
std::vector<uint8_t> IconFile() {
  // The test icon's bytes are kept as a raw-data resource, so the file can be read without
  // touching the disk.
  TResourceStream resource(nullptr, "QVTEST_ICONFILE", MAKEINTRESOURCEW(10));  // RT_RCDATA
  return {resource.Memory(), resource.Memory() + resource.Size()};
}

// Saved writes the icon into a fresh stream and returns everything that was written.
std::vector<uint8_t> Saved(TIcon& icon) {
  TMemoryStream stream;
  icon.SaveToStream(stream);
  return stream.Bytes();
}

TEST(Icon, AStreamIsReadUpToTheIconsEndAndWrittenBackUnchanged) {
  std::vector<uint8_t> bytes = IconFile();
  const size_t iconSize = bytes.size();
  // Three bytes follow the icon. Loading must stop at the icon's end, so the position lands on
  // iconSize, and saving gives back the bytes without the extras.
  bytes.insert(bytes.end(), {1, 2, 3});
  TMemoryStream stream(bytes);
  TIcon icon;
  icon.LoadFromStream(stream);
  EXPECT_EQ(stream.Position(), static_cast<int64_t>(iconSize));
  EXPECT_FALSE(icon.Empty());
  EXPECT_EQ(icon.Width(), 16);
  EXPECT_EQ(icon.Height(), 16);
  EXPECT_TRUE(icon.Transparent());
  EXPECT_EQ(Saved(icon), IconFile());
}

TEST(Icon, AnIconResourceKeepsEveryImage) {
  TIcon icon;
  // The group resource holds two images, and the file rebuilt around them must equal the file
  // resource byte for byte.
  icon.LoadFromResourceName(nullptr, "QVTEST_ICON");
  EXPECT_EQ(icon.Width(), 16);
  const std::vector<uint8_t> saved = Saved(icon);
  ico::Directory directory;
  ASSERT_EQ(ico::ReadDirectory(saved, directory), ico::Status::Ok);
  ASSERT_EQ(directory.entries.size(), 2u);
  EXPECT_EQ(directory.entries[1].width, 32);
  EXPECT_EQ(saved, IconFile());
  // A name with no group resource raises EResNotFound rather than EInvalidGraphic.
  EXPECT_THROW(icon.LoadFromResourceName(nullptr, "QVTEST_NO_ICON"), EResNotFound);
}

TEST(Icon, DrawingLeavesTheBackgroundWhereTheMaskIsSet) {
  TMemoryStream stream(IconFile());
  TIcon icon;
  icon.LoadFromStream(stream);
  // The icon drawn at (4,4) covers x 4..20 and y 4..20. Its left half must be red, its right half
  // must still show the blue background, and the rows above it must be untouched.
  TestSurface surface(24, 24, 0x000000FF);  // blue
  TCanvas canvas;
  canvas.SetHandle(surface.dc());
  canvas.Draw(4, 4, icon);
  surface.Flush();
  EXPECT_EQ(surface.CountOtherThan(clRed, 4, 4, 12, 20), 0);
  EXPECT_EQ(surface.CountOtherThan(clBlue, 12, 4, 20, 20), 0);
  EXPECT_EQ(surface.CountOtherThan(clBlue, 0, 0, 24, 4), 0);
}

// An 8x8 icon made by the system from a yellow colour bitmap and a mask that
// makes the right half transparent.
HICON MadeIcon() {
  // In the colour bitmap the left half is yellow and the right half is black. Where the mask is
  // set and the colour is black, drawing leaves the screen unchanged.
  TBitmap color;
  color.SetPixelFormat(pf24bit);
  color.SetSize(8, 8);
  color.Canvas().Brush().SetColor(clYellow);
  color.Canvas().FillRect(Rect(0, 0, 8, 8));
  color.Canvas().Brush().SetColor(clBlack);
  color.Canvas().FillRect(Rect(4, 0, 8, 8));
  TBitmap mask;
  // Only the mask's left half is filled black, so only that half is opaque.
  mask.SetMonochrome(true);
  mask.SetSize(8, 8);
  mask.Canvas().Brush().SetColor(clBlack);
  mask.Canvas().FillRect(Rect(0, 0, 4, 8));
  ICONINFO info{TRUE, 0, 0, mask.Handle(), color.Handle()};
  return CreateIconIndirect(&info);
}

TEST(Icon, AnIconMadeFromAHandleIsWrittenAsAnIconFileAndReadsBack) {
  TIcon made;
  made.SetHandle(MadeIcon());
  ASSERT_FALSE(made.Empty());
  EXPECT_EQ(made.Width(), 8);
  TMemoryStream stream;
  made.SaveToStream(stream);
  ico::Directory directory;
  ASSERT_EQ(ico::ReadDirectory(stream.Bytes(), directory), ico::Status::Ok);
  EXPECT_EQ(directory.type, ico::kIconType);
  EXPECT_EQ(directory.entries.at(0).width, 8);

  // The stream is rewound so the file just written is read back as a new icon.
  stream.SetPosition(0);
  TIcon loaded;
  loaded.LoadFromStream(stream);
  // Yellow must show where the mask was clear, and the lime background where it was set. This
  // checks that the rebuilt mask rows survived the round trip.
  TestSurface surface(8, 8, 0x0000FF00);  // green
  TCanvas canvas;
  canvas.SetHandle(surface.dc());
  canvas.Draw(0, 0, loaded);
  surface.Flush();
  EXPECT_EQ(surface.CountOtherThan(clYellow, 0, 0, 4, 8), 0);
  EXPECT_EQ(surface.CountOtherThan(clLime, 4, 0, 8, 8), 0);
}

TEST(Icon, ACursorFileKeepsItsTypeWhenWrittenBack) {
  std::vector<uint8_t> bytes = IconFile();
  // Byte 2 is the low byte of the type word, and 2 makes it a cursor file. The loaded bytes are
  // kept and written out unchanged, so the type survives.
  bytes[2] = 2;
  TMemoryStream stream(bytes);
  TIcon icon;
  icon.LoadFromStream(stream);
  EXPECT_FALSE(icon.Empty());
  EXPECT_EQ(Saved(icon), bytes);
}

TEST(Icon, DamagedFilesRaiseInvalidGraphic) {
  const std::vector<uint8_t> good = IconFile();
  // The damaged inputs are: empty, only 20 bytes, one byte short, type 5, and a first image whose
  // 40-byte info header is garbage. That header starts at 38, which is the 6-byte header plus two
  // 16-byte entries.
  std::vector<std::vector<uint8_t>> damaged = {{}, {good.begin(), good.begin() + 20}, {good.begin(), good.end() - 1}};
  damaged.push_back(good);
  damaged.back()[2] = 5;  // not an icon type
  damaged.push_back(good);
  for (size_t i = 38; i < 38 + 40; ++i) damaged.back()[i] = 0xA5;  // the first image's header
  for (const auto& bytes : damaged) {
    TMemoryStream stream(bytes);
    TIcon icon;
    EXPECT_THROW(icon.LoadFromStream(stream), EInvalidGraphic) << bytes.size();
    // A failed load leaves the icon empty.
    EXPECT_TRUE(icon.Empty());
  }
}

TEST(Icon, TheSizeOfAnIconCannotBeSet) {
  TIcon icon;
  // The exact message is checked as well as the exception type.
  try {
    icon.SetWidth(10);
    FAIL() << "no exception";
  } catch (const EInvalidGraphicOperation& e) {
    EXPECT_STREQ(e.what(), "Cannot change the size of an icon");
  }
  EXPECT_THROW(icon.SetHeight(10), EInvalidGraphicOperation);
}

TEST(Icon, AssignGivesAnIndependentCopy) {
  TMemoryStream stream(IconFile());
  TIcon source;
  source.LoadFromStream(stream);
  TIcon copy;
  copy.Assign(&source);
  // Assign copies the handle, so changing the source's handle afterwards leaves the copy's size
  // and saved bytes as they were.
  EXPECT_NE(copy.Handle(), source.Handle());
  source.SetHandle(MadeIcon());
  EXPECT_EQ(copy.Width(), 16);
  EXPECT_EQ(Saved(copy), IconFile());
  // Assigning null empties the icon, and an empty icon saves no bytes at all.
  copy.Assign(nullptr);
  EXPECT_TRUE(copy.Empty());
  EXPECT_TRUE(Saved(copy).empty());
}

}  // namespace
}  // namespace plat
