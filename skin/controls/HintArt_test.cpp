// The checked-in hint pictures must be what the generator draws now: run
// "cmake --build build/native --target skin_hint_pictures" after changing it.
#include "skin/controls/HintArt.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "platform/io/Stream.h"
#include "skin/engine/PngPicture.h"
#include "skin/engine/zPNG.h"

namespace skin::hintart {
namespace {

PngPicture ReadShipped(const std::string& name) {
  std::ifstream in(std::string(QV_HINT_PICTURES_DIR) + "/" + name, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  plat::TMemoryStream stream(std::move(bytes));
  PngPicture picture;
  LoadPng(stream, picture);
  return picture;
}

TEST(HintPictures, ShippedFilesAreCurrent) {
  for (const auto& named : AllHintPictures()) {
    SCOPED_TRACE(named.FileName);
    const PngPicture shipped = ReadShipped(named.FileName);
    ASSERT_EQ(shipped.Width, named.Picture.Width);
    ASSERT_EQ(shipped.Height, named.Picture.Height);
    ASSERT_EQ(shipped.PixelBits, 32);
    int differing = 0;
    for (int y = 0; y < shipped.Height; ++y) {
      for (int x = 0; x < shipped.Width; ++x) {
        const uint8_t* p = shipped.Row(y) + x * 4;  // blue, green, red, alpha
        const uint8_t* q = &named.Picture.Rgba[(static_cast<size_t>(y) * shipped.Width + x) * 4];
        if (p[0] != q[2] || p[1] != q[1] || p[2] != q[0] || p[3] != q[3]) ++differing;
      }
    }
    EXPECT_EQ(differing, 0);
  }
}

TEST(HintPictures, SizesAndShapeSuitTheirBorders) {
  const RgbaPicture def = DefaultHintPicture();
  EXPECT_EQ(def.Width, 32);
  EXPECT_EQ(def.Height, 32);
  const RgbaPicture main = MainWindowHintPicture();
  EXPECT_EQ(main.Width, 60);
  EXPECT_EQ(main.Height, 65);
  // Opaque where the text goes (inside the client margins), transparent at
  // the far corners, partly transparent in the shadow.
  EXPECT_EQ(def.Alpha(15, 12), 255);
  EXPECT_EQ(def.Alpha(0, 31), 0);
  EXPECT_EQ(main.Alpha(24, 24), 255);
  EXPECT_EQ(main.Alpha(59, 0), 0);
  EXPECT_EQ(main.Alpha(0, 64), 0);
  const uint8_t shadow = main.Alpha(54, 30);
  EXPECT_GT(shadow, 0);
  EXPECT_LT(shadow, 255);
  // The pointer reaches below the body at the lower left.
  EXPECT_GT(main.Alpha(10, 56), 128);
  EXPECT_EQ(main.Alpha(40, 58), 0);
}

}  // namespace
}  // namespace skin::hintart
