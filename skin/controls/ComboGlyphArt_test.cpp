// The edit buttons' built-in pictures: the checked-in files are what the
// drawing makes now, they read back through the program's PNG reader as
// 48 x 16 strips, and their three state cells differ.
#include "skin/controls/ComboGlyphArt.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "platform/io/Stream.h"
#include "skin/engine/PngPicture.h"
#include "skin/engine/zPNG.h"

namespace skingen {
namespace {

std::vector<uint8_t> ReadShipped(const std::string& name) {
  std::ifstream file(std::string(QV_COMBO_GLYPH_DIR) + "/" + name + ".png", std::ios::binary);
  EXPECT_TRUE(file.good()) << name;
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), {});
}

// The alpha of the state cell's pixel (x, y) in straight RGBA bytes.
uint8_t AlphaAt(const std::vector<uint8_t>& rgba, int state, int x, int y) {
  return rgba[(static_cast<size_t>(y) * kComboGlyphCell * kComboGlyphCells + state * kComboGlyphCell + x) * 4 + 3];
}

TEST(ComboGlyphArt, CheckedInFilesAreWhatTheDrawingMakes) {
  for (const std::string& name : ComboGlyphNames())
    EXPECT_EQ(ReadShipped(name), ComboGlyphPng(name))
        << name << ".png is stale: build the comboglyph_files target and commit skin/controls/resources";
}

TEST(ComboGlyphArt, GeneratedPicturesDecodeToThreeStateCells) {
  for (const std::string& name : ComboGlyphNames()) {
    plat::TMemoryStream stream(ReadShipped(name));
    skin::PngPicture picture;
    skin::LoadPng(stream, picture);
    ASSERT_EQ(picture.Width, 48) << name;
    ASSERT_EQ(picture.Height, 16) << name;
    ASSERT_EQ(picture.PixelBits, 32) << name;
    EXPECT_TRUE(picture.Header.CarriesAlpha) << name;
    const std::vector<uint8_t> rgba = ComboGlyphPixels(name);
    for (int y = 0; y < picture.Height; ++y)
      for (int x = 0; x < picture.Width; ++x)
        ASSERT_EQ(picture.Row(y)[x * 4 + 3], rgba[(static_cast<size_t>(y) * 48 + x) * 4 + 3]) << name << " " << x << "," << y;
  }
}

TEST(ComboGlyphArt, StatesDifferAndThePressedPictureSinks) {
  for (const std::string& name : ComboGlyphNames()) {
    const std::vector<uint8_t> rgba = ComboGlyphPixels(name);
    auto cell = [&](int state) {
      std::vector<uint8_t> out;
      for (int y = 0; y < kComboGlyphCell; ++y)
        for (int x = 0; x < kComboGlyphCell; ++x) {
          const size_t at = (static_cast<size_t>(y) * 48 + state * kComboGlyphCell + x) * 4;
          out.insert(out.end(), rgba.begin() + at, rgba.begin() + at + 4);
        }
      return out;
    };
    EXPECT_NE(cell(0), cell(1)) << name;
    EXPECT_NE(cell(1), cell(2)) << name;
    // The normal picture's top-left inked pixel has moved one down and right
    // in the pressed one.
    int firstX = -1, firstY = -1;
    for (int y = 0; y < kComboGlyphCell && firstY < 0; ++y)
      for (int x = 0; x < kComboGlyphCell; ++x)
        if (AlphaAt(rgba, 0, x, y) > 0) {
          firstX = x, firstY = y;
          break;
        }
    ASSERT_GE(firstY, 0) << name << " draws nothing";
    EXPECT_EQ(AlphaAt(rgba, 2, firstX, firstY - 1 < 0 ? 0 : firstY - 1), 0) << name;
    EXPECT_GT(AlphaAt(rgba, 2, firstX + 1, firstY + 1), 0) << name;
  }
  EXPECT_THROW(ComboGlyphPixels("SX"), std::invalid_argument);
}

}  // namespace
}  // namespace skingen
