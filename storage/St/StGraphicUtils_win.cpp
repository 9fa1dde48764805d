/*
 * Turns icons into handles of their real size, and draws part of a bitmap stretched with one
 * colour left out. For an icon file, the saved bytes are read as a directory. The image that suits
 * the screen's planes and depth is chosen and split by SplitIconImage. Its colour rows and mask
 * rows are rebuilt as screen bitmaps and passed to CreateIcon at the image's own size. The stretch
 * locks the bitmap's canvas, selects its palette into each device context, and either stretches
 * directly or first copies the source area to a scratch bitmap. Scoped helpers undo the lock, the
 * palettes and the selections in reverse order.
 */
#include "storage/St/StGraphicUtils.h"

#include <cstring>
#include <vector>

#include "platform/gdi/BitmapImage.h"
#include "platform/gdi/Color.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GraphicsErrors.h"
#include "platform/gdi/IconFormat.h"
#include "platform/io/Stream.h"
#include "storage/St/StIconImage.h"

namespace storage {

namespace {

// Raised when an icon directory or image fails to parse.
[[noreturn]] void NotValid() { throw plat::EInvalidGraphic("Icon image is not valid"); }

// The bits the system keeps for `bitmap` (GetBitmapBits), `rows` rows.
std::vector<uint8_t> DeviceBits(HBITMAP bitmap, int rows) {
  BITMAP bm{};
  plat::CheckResource(GetObjectW(bitmap, sizeof(bm), &bm) != 0);
  std::vector<uint8_t> bits(static_cast<size_t>(bm.bmWidthBytes) * static_cast<size_t>(rows));
  plat::CheckResource(GetBitmapBits(bitmap, static_cast<LONG>(bits.size()), bits.data()) != 0);
  return bits;
}

// One image of an icon file split into a screen-compatible colour bitmap and
// a monochrome mask, then made into an icon of the image's own size.
plat::UniqueHicon IconFromImage(std::span<const uint8_t> image) {
  IconImageParts parts;
  if (!SplitIconImage(image, parts)) NotValid();
  const plat::WindowDc screen(nullptr);

  // A copy of the header with its colour table. Setting biHeight to the image's own height (16 for
  // a stored 16 x 32 image) makes SetDIBits read only the colour rows, and a biSizeImage of 0 lets
  // the size be worked out.
  std::vector<uint8_t> colorInfo(parts.header.begin(), parts.header.end());
  auto* colorHeader = reinterpret_cast<BITMAPINFOHEADER*>(colorInfo.data());
  colorHeader->biHeight = parts.height;
  colorHeader->biSizeImage = 0;
  // A bitmap compatible with the screen, so that CreateIcon gets the screen's planes and depth.
  plat::UniqueHbitmap color(plat::CheckResource(CreateCompatibleBitmap(screen.get(), parts.width, parts.height)));
  plat::CheckResource(SetDIBits(screen.get(), color.get(), 0, static_cast<UINT>(parts.height), parts.colorBits.data(),
                                reinterpret_cast<BITMAPINFO*>(colorInfo.data()), DIB_RGB_COLORS) != 0);

  // A 1-bit header with a two-entry table, black then white, so a set mask bit reads as white.
  struct {
    BITMAPINFOHEADER header;
    RGBQUAD colors[2];
  } maskInfo{};
  maskInfo.header = {sizeof(BITMAPINFOHEADER), parts.width, parts.height, 1, 1, BI_RGB, 0, 0, 0, 0, 0};
  maskInfo.colors[1] = {255, 255, 255, 0};
  plat::UniqueHbitmap mask(plat::CheckResource(CreateBitmap(parts.width, parts.height, 1, 1, nullptr)));
  plat::CheckResource(SetDIBits(screen.get(), mask.get(), 0, static_cast<UINT>(parts.height), parts.maskBits.data(),
                                reinterpret_cast<BITMAPINFO*>(&maskInfo), DIB_RGB_COLORS) != 0);

  // The device bitmap's own width, height, planes and depth are what CreateIcon is given, and both
  // bit buffers take its row count.
  BITMAP bm{};
  plat::CheckResource(GetObjectW(color.get(), sizeof(bm), &bm) != 0);
  const std::vector<uint8_t> colorBits = DeviceBits(color.get(), bm.bmHeight);
  const std::vector<uint8_t> maskBits = DeviceBits(mask.get(), bm.bmHeight);
  // CreateIcon takes the mask (AND) bits before the colour (XOR) bits.
  return plat::UniqueHicon(plat::CheckResource(CreateIcon(GetModuleHandleW(nullptr), bm.bmWidth, bm.bmHeight,
                                                          static_cast<BYTE>(bm.bmPlanes),
                                                          static_cast<BYTE>(bm.bmBitsPixel), maskBits.data(),
                                                          colorBits.data())));
}

// The image of an icon file that suits the screen.
plat::UniqueHicon IconFromFile(std::span<const uint8_t> file) {
  plat::ico::Directory directory;
  if (plat::ico::ReadDirectory(file, directory) != plat::ico::Status::Ok) NotValid();
  const plat::WindowDc screen(nullptr);
  // The choice depends on the screen's planes and bits per pixel, taken from the desktop's device
  // context.
  const size_t chosen = plat::ico::ChooseEntry(directory.entries, GetDeviceCaps(screen.get(), PLANES),
                                               GetDeviceCaps(screen.get(), BITSPIXEL));
  const plat::ico::Entry& entry = directory.entries[chosen];
  return IconFromImage(file.subspan(entry.offset, entry.bytes));
}

// Selects and realises a palette for the life of the object.
class PaletteScope {
 public:
  // With no palette, nothing is selected and previous_ stays null, so the destructor leaves the
  // context alone.
  PaletteScope(HDC dc, HPALETTE palette) : dc_(dc) {
    if (palette == nullptr) return;
    previous_ = SelectPalette(dc, palette, FALSE);
    RealizePalette(dc);
  }
  ~PaletteScope() {
    // Puts the earlier palette back as a background palette.
    if (previous_ != nullptr) SelectPalette(dc_, previous_, TRUE);
  }
  PaletteScope(const PaletteScope&) = delete;
  PaletteScope& operator=(const PaletteScope&) = delete;

 private:
  HDC dc_;
  HPALETTE previous_ = nullptr;
};

class CanvasLock {
 public:
  // The canvas stays locked for as long as its handle is in use, and is unlocked on every exit,
  // including exceptions.
  explicit CanvasLock(plat::TCanvas& canvas) : canvas_(canvas) { canvas_.Lock(); }
  ~CanvasLock() { canvas_.Unlock(); }
  CanvasLock(const CanvasLock&) = delete;
  CanvasLock& operator=(const CanvasLock&) = delete;

 private:
  plat::TCanvas& canvas_;
};

}  // namespace

plat::UniqueHicon CreateRealSizeIcon(plat::TIcon& icon) {
  plat::TMemoryStream stream;
  icon.SaveToStream(stream);
  const std::vector<uint8_t>& bytes = stream.Bytes();
  uint16_t type = 0;
  // The type word is bytes 2..3 of the file header; saved bytes shorter than kHeaderSize keep type
  // 0.
  if (bytes.size() >= plat::ico::kHeaderSize) std::memcpy(&type, bytes.data() + 2, 2);
  // A copy, so the caller owns a handle it can free.
  if (type == 0) return plat::UniqueHicon(plat::CheckResource(CopyIcon(LoadIconW(nullptr, IDI_APPLICATION))));
  if (type == plat::ico::kIconType) return IconFromFile(bytes);
  return plat::UniqueHicon(plat::CheckResource(CopyIcon(icon.Handle())));
}

void DrawRealSizeIcon(plat::TCanvas& canvas, plat::TIcon& icon, int x, int y) {
  const plat::UniqueHicon handle = CreateRealSizeIcon(icon);
  const plat::TSize size = plat::IconSize(handle.get());
  // Draws at the real size with DI_NORMAL, using both mask and colour.
  DrawIconEx(canvas.Handle(), x, y, handle.get(), size.cx, size.cy, 0, nullptr, DI_NORMAL);
}

void StretchBitmapRectTransparent(plat::TCanvas& canvas, int x, int y, int width, int height,
                                  const plat::TRect& source, plat::TBitmap& bitmap, plat::TColor transparentColor) {
  // An empty bitmap draws nothing.
  if (bitmap.Empty()) return;
  if (width < 1) width = bitmap.Width();
  if (height < 1) height = bitmap.Height();
  plat::TRect from = source;
  if (from.Width() < 1 || from.Height() < 1) from = {0, 0, bitmap.Width(), bitmap.Height()};
  const bool monochrome = bitmap.Monochrome();
  // The default colour is read before the canvas is locked.
  if (transparentColor == plat::clDefault)
    transparentColor = monochrome ? plat::clWhite : bitmap.Canvas().Pixels(0, bitmap.Height() - 1);

  CanvasLock locked(bitmap.Canvas());
  HDC dest = canvas.Handle();
  HDC sourceDc = bitmap.Canvas().Handle();
  HPALETTE palette = bitmap.Palette();
  const PaletteScope destPalette(dest, palette);
  const PaletteScope sourcePalette(sourceDc, palette);
  // The stretch mode is changed and restored at the end only for colour bitmaps.
  const int previousMode = monochrome ? 0 : SetStretchBltMode(dest, STRETCH_DELETESCANS);
  if (transparentColor == plat::clNone) {
    StretchBlt(dest, x, y, width, height, sourceDc, from.Left, from.Top, from.Width(), from.Height(),
               canvas.CopyMode());
  } else {
    // The source area alone, so the masked stretch can take it from 0, 0.
    plat::UniqueHbitmap area(plat::CheckResource(CreateCompatibleBitmap(sourceDc, from.Width(), from.Height())));
    // The scratch bitmap is selected into a memory context for this block only, and its palette
    // scope ends before the selection is undone.
    plat::MemoryDc areaDc(sourceDc);
    plat::SelectGuard areaSelected(areaDc, area.get());
    const PaletteScope areaPalette(areaDc.get(), palette);
    BitBlt(areaDc.get(), 0, 0, from.Width(), from.Height(), sourceDc, from.Left, from.Top, SRCCOPY);
    // The target rectangle runs from x, y to x + width, y + height, and ColorToRGB turns the
    // colour into a plain RGB value.
    plat::detail::TransparentStretch(dest, {x, y, x + width, y + height}, areaDc.get(), from.Width(), from.Height(),
                                     plat::ColorToRGB(transparentColor));
  }
  if (!monochrome) SetStretchBltMode(dest, previousMode);
}

}  // namespace storage
