// Blending between DIB sections selected into memory DCs.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/Exceptions.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiHandles.h"
#include "platform/gdi/GraphicsErrors.h"
#include "tree/AlphaBlend.h"

namespace lazytree {
namespace {

// A DIB section of the given depth and row order in a memory DC of its own.
class Dib {
 public:
  Dib(int width, int height, int bitsPerPixel = 32, bool bottomUp = true)
      : bitmap_(Make(width, height, bitsPerPixel, bottomUp, &bits_)), selected_(dc_, bitmap_.get()) {}

  HDC dc() const { return dc_.get(); }

  // Through GDI, in logical coordinates, whatever the row order.
  void Fill(RECT r, COLORREF color) const {
    const plat::UniqueHbrush brush(CreateSolidBrush(color));
    FillRect(dc_.get(), &r, brush.get());
    GdiFlush();
  }
  COLORREF Pixel(int x, int y) const { return GetPixel(dc_.get(), x, y); }

  // The raw 32-bit pixels of memory row `y`, alpha byte included.
  uint32_t* Row(int y, int width) const { return static_cast<uint32_t*>(bits_) + y * width; }

 private:
  static HBITMAP Make(int width, int height, int bitsPerPixel, bool bottomUp, void** bits) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = bottomUp ? height : -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = static_cast<WORD>(bitsPerPixel);
    info.bmiHeader.biCompression = BI_RGB;
    return plat::CheckResource(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, bits, nullptr, 0));
  }

  void* bits_ = nullptr;
  plat::UniqueHbitmap bitmap_;
  plat::MemoryDc dc_;
  plat::SelectGuard selected_;
};

constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

// A 4 x 4 source with a distinct colour in each row, copied (constant alpha
// 256) to (5, 2) of a white destination: rows land where GDI puts them.
TEST(AlphaBlendDc, ConstantCopyPutsSourceRowsAtTheTarget) {
  const COLORREF rows[] = {RGB(10, 0, 0), RGB(20, 0, 0), RGB(30, 0, 0), RGB(40, 0, 0)};
  const Dib source(4, 4);
  for (int y = 0; y < 4; ++y) source.Fill({0, y, 4, y + 1}, rows[y]);
  const Dib destination(10, 8);
  destination.Fill({0, 0, 10, 8}, kWhite);

  AlphaBlend(source.dc(), destination.dc(), {1, 1, 3, 4}, {5, 2}, TBlendMode::Constant, 256, 0);

  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 10; ++x) {
      const bool inside = x >= 5 && x < 7 && y >= 2 && y < 5;
      EXPECT_EQ(destination.Pixel(x, y), inside ? rows[y - 2 + 1] : kWhite) << "at " << x << "," << y;
    }
  }
}

// The blending bitmaps are bottom-up; a top-down DIB section cannot be told
// apart, because GetObject gives its height as positive as well.
TEST(AlphaBlendDc, DibSectionsReportAPositiveHeight) {
  for (const bool bottomUp : {false, true}) {
    const Dib dib(3, 5, 32, bottomUp);
    DIBSECTION info{};
    ASSERT_EQ(GetObjectW(GetCurrentObject(dib.dc(), OBJ_BITMAP), sizeof(info), &info), static_cast<int>(sizeof(info)));
    EXPECT_EQ(info.dsBmih.biHeight, 5) << bottomUp;
  }
}

TEST(AlphaBlendDc, EachModeUsesItsKernel) {
  const struct {
    TBlendMode mode;
    int constantAlpha;
    int bias;
    uint32_t expected;  // red over black, source alpha 128
  } cases[] = {
      {TBlendMode::Constant, 256, 0, 0x80FF0000},
      {TBlendMode::Constant, 128, 10, 0x4A890A0A},
      {TBlendMode::PerPixel, 999, 0, 0x407F0000},  // constant alpha not used
      {TBlendMode::Master, 128, 0, 0x203F0000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    const Dib source(2, 1);
    source.Row(0, 2)[0] = source.Row(0, 2)[1] = 0x80FF0000;
    const Dib destination(2, 1);
    destination.Row(0, 2)[0] = destination.Row(0, 2)[1] = 0x00000000;
    AlphaBlend(source.dc(), destination.dc(), {1, 0, 2, 1}, {0, 0}, c.mode, c.constantAlpha, c.bias);
    EXPECT_EQ(destination.Row(0, 2)[0], c.expected);
    EXPECT_EQ(destination.Row(0, 2)[1], 0u);
  }
}

TEST(AlphaBlendDc, ColourModeTintsTheDestinationRectangleOnly) {
  const Dib destination(6, 6);
  destination.Fill({0, 0, 6, 6}, kBlack);
  // No source DC at all: this mode never looks at it, nor at the target.
  AlphaBlend(nullptr, destination.dc(), {1, 0, 4, 2}, {3, 3}, TBlendMode::ColorFill, 128, static_cast<int>(kWhite));
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 6; ++x) {
      const bool inside = x >= 1 && x < 4 && y < 2;
      EXPECT_EQ(destination.Pixel(x, y), inside ? RGB(127, 127, 127) : kBlack) << "at " << x << "," << y;
    }
  }
  AlphaBlend(nullptr, destination.dc(), {0, 5, 6, 6}, {}, TBlendMode::ColorFill, 256, static_cast<int>(kBlue));
  EXPECT_EQ(destination.Pixel(0, 5), kBlue);
  EXPECT_EQ(destination.Pixel(5, 5), kBlue);
  EXPECT_EQ(destination.Pixel(0, 4), kBlack);
}

TEST(AlphaBlendDc, AnEmptyRectangleDoesNothing) {
  // Neither DC has a DIB section, which would otherwise fail.
  const plat::MemoryDc plain;
  for (const RECT r : {RECT{0, 0, 0, 5}, RECT{0, 0, 5, 0}, RECT{3, 0, 1, 5}}) {
    EXPECT_NO_THROW(AlphaBlend(plain.get(), plain.get(), r, {}, TBlendMode::Constant, 128, 0));
  }
}

std::string BlendFailure(HDC source, HDC destination, TBlendMode mode) {
  try {
    AlphaBlend(source, destination, {0, 0, 2, 2}, {}, mode, 128, 0);
  } catch (const plat::EAssertionFailed& e) {
    return e.Message();
  }
  return "no assertion";
}

TEST(AlphaBlendDc, BitmapsOtherThan32BitDibSectionsAreRefused) {
  const Dib good(4, 4);
  const Dib deep24(4, 4, 24);
  const Dib shallow16(4, 4, 16);
  const plat::MemoryDc plain;  // the DC's own 1 x 1 monochrome bitmap
  const plat::MemoryDc withDdb;
  const plat::UniqueHbitmap ddb(CreateBitmap(4, 4, 1, 32, nullptr));  // 32 bits, but no DIB section
  const plat::SelectGuard selected(withDdb, ddb.get());

  const std::string depth = "Alpha blending error: bitmap must use 32 bpp. (LazyTrees, line ";
  const std::string none = "Alpha blending DC error: no bitmap available. (LazyTrees, line ";
  EXPECT_EQ(BlendFailure(good.dc(), deep24.dc(), TBlendMode::Constant).rfind(depth, 0), 0u);
  EXPECT_EQ(BlendFailure(deep24.dc(), good.dc(), TBlendMode::PerPixel).rfind(depth, 0), 0u);
  EXPECT_EQ(BlendFailure(nullptr, shallow16.dc(), TBlendMode::ColorFill).rfind(depth, 0), 0u);
  EXPECT_EQ(BlendFailure(good.dc(), plain.get(), TBlendMode::Master).rfind(none, 0), 0u);
  EXPECT_EQ(BlendFailure(withDdb.get(), good.dc(), TBlendMode::Constant).rfind(none, 0), 0u);
  EXPECT_EQ(BlendFailure(good.dc(), good.dc(), TBlendMode::Constant), "no assertion");
}

}  // namespace
}  // namespace lazytree
