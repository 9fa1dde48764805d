/*
 * Puts the PNG reader's output into a Windows bitmap and draws it. LoadFromStream runs the reader,
 * forwarding its progress to the Progress event, and Install copies the picture's header, palette,
 * rows and transparent colour into the bitmap, even after a failed read. Draw passes images
 * without alpha to the plain bitmap draw and blends 32-bit ones over a 24-bit copy of the canvas
 * area, stretching colour and alpha separately when the sizes differ. ToAlphaIcon makes an icon,
 * keying on the top-left colour when the bitmap lacks alpha or when forced.
 */
#include "skin/engine/PngGraphic.h"

#include <cstring>
#include <vector>

#include "platform/gdi/BitmapImage.h"
#include "platform/gdi/Picture.h"
#include "skin/engine/PngAlphaBlend.h"
#include "skin/engine/zPNG.h"

namespace skin {

namespace {

// Any depth other than 1, 4, 8 or 24 yields 32 bits.
plat::TPixelFormat FormatOfBits(int bits) {
  switch (bits) {
    case 1: return plat::pf1bit;
    case 4: return plat::pf4bit;
    case 8: return plat::pf8bit;
    case 24: return plat::pf24bit;
    default: return plat::pf32bit;
  }
}

// Rows of a DIB bitmap as the bitmap lays them out (usually bottom-up).
PngRows RowsOf(plat::TBitmap& bitmap) {
  auto* first = static_cast<uint8_t*>(bitmap.ScanLine(0));
  // The stride is the distance from row 0 to row 1, negative for a bottom-up bitmap, so Row(y)
  // still counts from the top. A single-row bitmap has no second row to measure, so the 32-bit
  // stride for its width is used.
  const ptrdiff_t stride = bitmap.Height() > 1 ? static_cast<uint8_t*>(bitmap.ScanLine(1)) - first
                                               : static_cast<ptrdiff_t>(SkinPixels::StrideFor(bitmap.Width(), 32));
  return PngRows{first, stride, bitmap.Width(), bitmap.Height()};
}

// A new device-independent bitmap of the given format and size.
void MakeDib(plat::TBitmap& bitmap, plat::TPixelFormat format, int width, int height) {
  bitmap.SetPixelFormat(format);
  bitmap.SetSize(width, height);
}

// Stretches all of `source` onto all of `target` with half-tone stretching.
void HalftoneStretch(plat::TBitmap& source, plat::TBitmap& target) {
  HDC dest = target.Canvas().Handle();
  // HALFTONE needs the brush origin reset after the mode is set; the previous mode is put back
  // afterwards.
  const int previousMode = SetStretchBltMode(dest, HALFTONE);
  SetBrushOrgEx(dest, 0, 0, nullptr);
  StretchBlt(dest, 0, 0, target.Width(), target.Height(), source.Canvas().Handle(), 0, 0, source.Width(),
             source.Height(), SRCCOPY);
  SetStretchBltMode(dest, previousMode);
}

// The alpha bytes of a 32-bit bitmap as grey levels of a 24-bit one, or back.
void CopyAlphaAsGrey(plat::TBitmap& bitmap32, plat::TBitmap& grey24, bool toGrey) {
  const PngRows image = RowsOf(bitmap32);
  const PngRows grey = RowsOf(grey24);
  for (int y = 0; y < image.height; ++y) {
    uint8_t* pixel = image.Row(y) + 3;
    uint8_t* level = grey.Row(y);
    // Both bitmaps must be the same size, since the loop runs over bitmap32's width and height. On
    // the way back, the blue byte of each grey pixel becomes the alpha.
    for (int x = 0; x < image.width; ++x, pixel += 4, level += 3) {
      if (toGrey) {
        std::memset(level, *pixel, 3);
      } else {
        *pixel = *level;
      }
    }
  }
}

// The "png" file format of TPicture, for as long as the program runs.
struct PngFormatRegistration {
  PngFormatRegistration() {
    plat::TPicture::RegisterFileFormat("png", "Portable network graphics (skin engine)",
                                       plat::GraphicClassOf<TPNGGraphic>());
  }
  ~PngFormatRegistration() { plat::TPicture::UnregisterGraphicClass(plat::GraphicClassOf<TPNGGraphic>()); }
};
// Registers at static initialisation and unregisters at program exit.
const PngFormatRegistration registration;

}  // namespace

void TPNGGraphic::LoadFromStream(plat::TStream& stream) {
  PngPicture picture;
  const PngProgressEvent progress = [this](const PngProgress& p) {
    Progress(static_cast<plat::TProgressStage>(p.Stage), p.PercentDone, p.RedrawNow, p.Rect, p.Message);
  };
  // On failure the partly read picture is installed before rethrowing, so the graphic keeps
  // whatever size and format were read.
  try {
    LoadPng(stream, picture, progress);
  } catch (...) {
    Install(picture);
    throw;
  }
  Install(picture);
}

void TPNGGraphic::Install(const PngPicture& picture) {
  header_ = picture.Header;
  // The old bitmap and transparency are dropped first, so an empty picture leaves an empty graphic
  // with no transparent colour.
  TBitmap::Assign(nullptr);
  SetTransparent(false);
  SetTransparentColor(plat::clDefault);
  if (picture.Empty()) return;
  SetPixelFormat(FormatOfBits(picture.PixelBits));
  if (!picture.Palette.empty()) {
    std::vector<uint32_t> entries;
    for (plat::TColor color : picture.Palette) entries.push_back(plat::detail::ColorToEntry(color));
    SetPalette(plat::detail::PaletteFromTable(entries));
  }
  SetSize(picture.Width, picture.Height);
  const size_t stride = picture.Stride();
  // Each row is copied whole into ScanLine(y); both sides address rows from the top and pad them
  // to 32 bits, so the strides match.
  for (int y = 0; y < picture.Height; ++y) std::memcpy(ScanLine(y), picture.Row(y), stride);
  if (picture.TransparentColor != kNoImageColor) {
    SetTransparentColor(picture.TransparentColor);
    SetTransparent(true);
  }
  Changed();
}

void TPNGGraphic::Assign(const plat::TPersistent* source) {
  // Only another TPNGGraphic brings header info; from any other source the previous header stays.
  if (const auto* other = dynamic_cast<const TPNGGraphic*>(source)) header_ = other->header_;
  TBitmap::Assign(source);
}

void TPNGGraphic::Draw(plat::TCanvas& canvas, const plat::TRect& rect) {
  if (PixelFormat() != plat::pf32bit) {
    TBitmap::Draw(canvas, rect);
    return;
  }
  // A zero or negative width or height, such as a reversed rect gives, draws nothing.
  if (Empty() || rect.Width() <= 0 || rect.Height() <= 0) return;
  DrawAlpha(canvas, rect);
}

void TPNGGraphic::DrawAlpha(plat::TCanvas& canvas, const plat::TRect& rect) {
  const int width = rect.Width();
  const int height = rect.Height();
  const plat::TRect whole{0, 0, width, height};
  plat::TBitmap behind;
  MakeDib(behind, plat::pf24bit, width, height);
  // The canvas area under rect is copied into a 24-bit bitmap, blended there and copied back, so
  // the blend always works on 24-bit rows.
  behind.Canvas().CopyRect(whole, canvas, rect);

  if (width == Width() && height == Height()) {
    BlendStraightAlpha(RowsOf(*this), RowsOf(behind));
  } else {
    // Colour and alpha are stretched apart, so that the alpha of one pixel
    // never darkens its neighbours' colours.
    plat::TBitmap stretched;
    MakeDib(stretched, plat::pf24bit, width, height);
    HalftoneStretch(*this, stretched);
    // Converted to 32 bits after the stretch; its alpha bytes are then overwritten with the
    // stretched alpha.
    stretched.SetPixelFormat(plat::pf32bit);
    plat::TBitmap alpha;
    MakeDib(alpha, plat::pf24bit, Width(), Height());
    // The alpha becomes a grey image at the original size. It is stretched like the colour and
    // then copied into the stretched colour's alpha bytes.
    CopyAlphaAsGrey(*this, alpha, true);
    plat::TBitmap stretchedAlpha;
    MakeDib(stretchedAlpha, plat::pf24bit, width, height);
    HalftoneStretch(alpha, stretchedAlpha);
    CopyAlphaAsGrey(stretched, stretchedAlpha, false);
    BlendStraightAlpha(RowsOf(stretched), RowsOf(behind));
  }
  canvas.CopyRect(rect, behind.Canvas(), whole);
}

HICON TPNGGraphic::ToAlphaIcon(bool force) {
  if (force || PixelFormat() != plat::pf32bit) {
    SetPixelFormat(plat::pf32bit);
    // Images narrower or shorter than 2 pixels are converted but not keyed.
    if (Width() >= 2 && Height() >= 2) {
      const PngRows rows = RowsOf(*this);
      uint8_t corner[3];
      std::memcpy(corner, rows.Row(0), 3);
      for (int y = 0; y < rows.height; ++y) {
        uint8_t* p = rows.Row(y);
        for (int x = 0; x < rows.width; ++x, p += 4) {
          // Pixels that differ from the top-left colour become opaque; matching pixels, the corner
          // included, keep their alpha.
          if (std::memcmp(p, corner, 3) != 0) p[3] = 255;
        }
      }
    }
  }
  plat::TBitmap mask;
  MakeDib(mask, plat::pf1bit, Width(), Height());
  mask.Canvas().Brush().SetColor(plat::clBlack);
  mask.Canvas().FillRect(plat::TRect{0, 0, Width(), Height()});
  ICONINFO info{};
  info.fIcon = TRUE;
  info.hbmColor = Handle();
  info.hbmMask = mask.Handle();
  // CreateIconIndirect copies both bitmaps, so the local mask may go and the graphic keeps its own
  // bitmap; the caller destroys the icon.
  return CreateIconIndirect(&info);
}

}  // namespace skin
