// TLTDragImage: blends the dragged picture over a saved copy of the screen
// and keeps that copy current as the picture moves.
#include "tree/DragImage_win.h"

#include <shlobj.h>

#include <cmath>
#include <cstdlib>
#include <algorithm>
#include <vector>

#include "platform/com/ComPtr.h"
#include "platform/gdi/Canvas.h"
#include "platform/gdi/Color.h"
#include "tree/AlphaBlend.h"
#include "tree/BaseLazyTree.h"
#include "tree/SharedResources_win.h"

namespace lazytree {
namespace {

// The rectangles of `region`.
std::vector<RECT> RegionRects(HRGN region) {
  // Asked with a zero size and no buffer, GetRegionData returns the byte count it needs; zero
  // means the call failed, so no rectangles come back.
  const DWORD size = GetRegionData(region, 0, nullptr);
  if (size == 0) return {};
  std::vector<uint8_t> buffer(size);
  auto* data = reinterpret_cast<RGNDATA*>(buffer.data());
  // The second call fills an RGNDATA header followed by `rdh.nCount` rectangles in `Buffer`, which
  // are copied out before the buffer goes.
  if (GetRegionData(region, size, data) == 0) return {};
  const auto* rects = reinterpret_cast<const RECT*>(data->Buffer);
  return std::vector<RECT>(rects, rects + data->rdh.nCount);
}

// The parts of `a` outside `b`.
std::vector<RECT> RectDifference(const RECT& a, const RECT& b) {
  const plat::UniqueHrgn first(CreateRectRgnIndirect(&a));
  const plat::UniqueHrgn second(CreateRectRgnIndirect(&b));
  // If either region cannot be made, all of `a` counts as outside `b`, so callers copy the whole
  // rectangle rather than nothing.
  if (!first || !second) return {a};
  // When `b` covers `a` entirely the difference is NULLREGION and the list is empty.
  if (CombineRgn(first.get(), first.get(), second.get(), RGN_DIFF) == NULLREGION) return {};
  return RegionRects(first.get());
}

RECT SizedRect(POINT topLeft, int width, int height) {
  return {topLeft.x, topLeft.y, topLeft.x + width, topLeft.y + height};
}

}  // namespace

TLTDragImage::TSurface::TSurface(int width, int height) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = height;  // bottom-up, as the blending wants
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* pixels = nullptr;
  bitmap.reset(CreateDIBSection(dc.get(), &info, DIB_RGB_COLORS, &pixels, nullptr, 0));
  bits = static_cast<uint32_t*>(pixels);
  // `bits` stays null when CreateDIBSection fails, and callers test it. Members are destroyed in
  // reverse order, so `selected` releases the bitmap from `dc` before `bitmap` is deleted.
  if (bitmap) selected.emplace(dc, bitmap.get());
}

TLTDragImage::TLTDragImage(TBaseLazyTree* owner) : owner_(owner) {}

TLTDragImage::~TLTDragImage() { EndDrag(); }

void TLTDragImage::PrepareDrag(HBITMAP picture, POINT imagePosition, POINT hotSpot, IDataObject* dataObject) {
  BITMAP info{};
  // A null or unreadable handle, or a picture with no pixels, leaves every state untouched.
  if (!picture || !GetObjectW(picture, sizeof info, &info) || info.bmWidth < 1 || info.bmHeight < 1) return;
  const int width = info.bmWidth;
  const int height = std::abs(info.bmHeight);

  systemImage_ = false;
  if (dataObject) {
    plat::ComPtr<IDragSourceHelper> helper;
    if (SUCCEEDED(CoCreateInstance(CLSID_DragDropHelper, nullptr, CLSCTX_INPROC_SERVER, IID_IDragSourceHelper,
                                   helper.put_void()))) {
      SHDRAGIMAGE image{};
      image.sizeDragImage = {width, height};
      image.ptOffset = {width / 2, height / 2};
      // The service gets its own copy, so the caller's bitmap is never handed over; when it
      // refuses, the copy is deleted below.
      image.hbmpDragImage = static_cast<HBITMAP>(CopyImage(picture, IMAGE_BITMAP, 0, 0, 0));
      image.crColorKey = colorKey_ == plat::clNone ? CLR_NONE : static_cast<COLORREF>(plat::ColorToRGB(colorKey_));
      // The service owns the copy once it took it.
      systemImage_ = image.hbmpDragImage && SUCCEEDED(helper->InitializeFromBitmap(&image, dataObject));
      if (!systemImage_ && image.hbmpDragImage) DeleteObject(image.hbmpDragImage);
    }
  }
  // When the shell draws the image, no surfaces of our own are built and Visible() stays false.
  if (systemImage_ || !HasMMX()) return;

  // Restores the screen under any earlier picture and frees its surfaces before the new ones take
  // over.
  EndDrag();
  auto newPicture = std::make_unique<TSurface>(width, height);
  auto newBlended = std::make_unique<TSurface>(width, height);
  auto newBackground = std::make_unique<TSurface>(width, height);
  // `prepared_` is still false from EndDrag here, so a failed DIB section leaves nothing shown.
  if (!newPicture->bits || !newBlended->bits || !newBackground->bits) return;
  width_ = width;
  height_ = height;
  // Later moves are measured from the hot spot, not from the picture's corner.
  lastPosition_ = hotSpot;
  {
    const plat::MemoryDc source;
    const plat::SelectGuard selected(source, picture);
    BitBlt(newPicture->dc.get(), 0, 0, width, height, source.get(), 0, 0, SRCCOPY);
    // GDI may batch the copy; it must be flushed before the pixels are read through `bits`.
    GdiFlush();
    picture_ = std::move(newPicture);
    // Keyed pixels are found before the bias changes the colours, so the key matches the colours
    // as given.
    const std::vector<bool> keyed = KeyedPixels();
    // A brightness shift: the picture blended onto itself at full strength.
    if (preBlendBias_ != 0) {
      AlphaBlend(picture_->dc.get(), picture_->dc.get(), RECT{0, 0, width, height}, POINT{0, 0},
                 TBlendMode::Constant, 255, preBlendBias_);
    }
    MakeAlphaChannel(keyed);
  }
  blended_ = std::move(newBlended);
  background_ = std::move(newBackground);
  imagePosition_ = imagePosition;
  // The picture appears only after ShowDragImage.
  hidden_ = true;
  prepared_ = true;
}

std::vector<bool> TLTDragImage::KeyedPixels() const {
  // One flag per pixel, row-major from the top; all false without a key colour.
  std::vector<bool> keyed(static_cast<size_t>(width_) * height_, false);
  if (colorKey_ == plat::clNone) return keyed;
  const plat::TColor key = plat::ColorToRGB(colorKey_);
  // DIB pixels are 0x00RRGGBB, colours 0x00BBGGRR.
  const uint32_t pixel = (uint32_t{plat::ColorRed(key)} << 16) | (uint32_t{plat::ColorGreen(key)} << 8) |
                         plat::ColorBlue(key);
  for (int y = 0; y < height_; ++y) {
    const uint32_t* row = DibRow(picture_->bits, width_, height_, y);
    // The alpha byte is masked off, so only the colour is compared.
    for (int x = 0; x < width_; ++x) keyed[static_cast<size_t>(y) * width_ + x] = (row[x] & 0xFFFFFF) == pixel;
  }
  return keyed;
}

void TLTDragImage::MakeAlphaChannel(const std::vector<bool>& keyed) {
  // Transparent where the given picture has the key colour; elsewhere opaque
  // in the centre, fading towards the edges.
  const double size = std::max(width_, height_);
  // Distances are divided by the longer side. For a 100x50 picture the centre (50,25) gets alpha
  // 255; the corner (0,0) lies 0.559 away, exp(-4.47)·255 rounds to 3; the edge point (0,25) at
  // 0.5 gets 5.
  for (int y = 0; y < height_; ++y) {
    uint32_t* row = DibRow(picture_->bits, width_, height_, y);
    for (int x = 0; x < width_; ++x) {
      uint32_t alpha = 0;
      if (!keyed[static_cast<size_t>(y) * width_ + x]) {
        const double dx = (x - width_ / 2) / size;
        const double dy = (y - height_ / 2) / size;
        alpha = static_cast<uint32_t>(std::lround(255.0 * std::exp(-8.0 * std::sqrt(dx * dx + dy * dy))));
      }
      // The colour bytes are kept and only the top byte is replaced.
      row[x] = (row[x] & 0x00FFFFFF) | (alpha << 24);
    }
  }
}

void TLTDragImage::InternalShow(HDC dc) {
  // Each show starts from the saved screen copy, so repeated shows never blend onto an earlier
  // blend.
  BitBlt(blended_->dc.get(), 0, 0, width_, height_, background_->dc.get(), 0, 0, SRCCOPY);
  GdiFlush();
  // Fading and the key colour both depend on the alpha channel built in PrepareDrag, so either one
  // switches from Constant to Master mode.
  const bool perPixel = fade_ || colorKey_ != plat::clNone;
  AlphaBlend(picture_->dc.get(), blended_->dc.get(), RECT{0, 0, width_, height_}, POINT{0, 0},
             perPixel ? TBlendMode::Master : TBlendMode::Constant, transparency_, postBlendBias_);
  BitBlt(dc, imagePosition_.x, imagePosition_.y, width_, height_, blended_->dc.get(), 0, 0, SRCCOPY);
}

void TLTDragImage::ShowDragImage() {
  if (!prepared_ || !hidden_ || systemImage_) return;
  hidden_ = false;
  GdiFlush();
  const plat::WindowDc screen(nullptr);
  // The screen under the picture is saved before drawing; HideDragImage and later moves restore
  // from this copy.
  BitBlt(background_->dc.get(), 0, 0, width_, height_, screen.get(), imagePosition_.x, imagePosition_.y, SRCCOPY);
  InternalShow(screen.get());
}

void TLTDragImage::HideDragImage() {
  if (!Visible()) return;
  hidden_ = true;
  const plat::WindowDc screen(nullptr);
  // Puts the saved screen pixels back.
  BitBlt(screen.get(), imagePosition_.x, imagePosition_.y, width_, height_, background_->dc.get(), 0, 0, SRCCOPY);
}

void TLTDragImage::EndDrag() {
  // Hiding must come first, while `background_` still holds the pixels to restore.
  HideDragImage();
  prepared_ = false;
  picture_.reset();
  blended_.reset();
  background_.reset();
}

POINT TLTDragImage::RestrictedMove(POINT p) const {
  // The move runs from `p` back to the last position. From last (100,100) to p (90,105) it is
  // (10,-5); horizontal-only makes it (10,0), and the picture then shifts left by 10.
  POINT move{lastPosition_.x - p.x, lastPosition_.y - p.y};
  if (restriction_ == TLTDragMoveRestriction::dmrHorizontalOnly) move.y = 0;
  if (restriction_ == TLTDragMoveRestriction::dmrVerticalOnly) move.x = 0;
  return move;
}

bool TLTDragImage::WillMove(POINT p) const {
  const POINT move = RestrictedMove(p);
  // A hidden picture never reports a move.
  return Visible() && (move.x != 0 || move.y != 0);
}

void TLTDragImage::RestoreUncovered(HDC screen, const RECT& from, const RECT& to) {
  for (const RECT& strip : RectDifference(from, to)) {
    // The saved copy starts at the top-left of `from`, so the source point is the strip's offset
    // from that corner.
    BitBlt(screen, strip.left, strip.top, strip.right - strip.left, strip.bottom - strip.top, background_->dc.get(),
           strip.left - from.left, strip.top - from.top, SRCCOPY);
  }
}

bool TLTDragImage::DragTo(POINT p, bool forceRepaint) {
  const POINT move = RestrictedMove(p);
  // Without motion and without force nothing changes, not even `lastPosition_`.
  if (move.x == 0 && move.y == 0 && !forceRepaint) return false;
  if (Visible()) {
    const plat::WindowDc screen(nullptr);
    const RECT oldRect = SizedRect(imagePosition_, width_, height_);
    const POINT newPosition{imagePosition_.x - move.x, imagePosition_.y - move.y};
    const RECT newRect = SizedRect(newPosition, width_, height_);
    // A move of at least a full width or height leaves no overlap to reuse (32 wide, move.x 32),
    // so the whole picture is restored and recaptured.
    const bool jump = std::abs(move.x) >= width_ || std::abs(move.y) >= height_;
    if (jump || forceRepaint) {
      BitBlt(screen.get(), oldRect.left, oldRect.top, width_, height_, background_->dc.get(), 0, 0, SRCCOPY);
      // Lets the owner paint what is pending, so the new capture holds current pixels.
      if (forceRepaint && owner_ && owner_->HandleAllocated()) UpdateWindow(owner_->Handle());
      imagePosition_ = newPosition;
      BitBlt(background_->dc.get(), 0, 0, width_, height_, screen.get(), newRect.left, newRect.top, SRCCOPY);
    } else {
      RestoreUncovered(screen.get(), oldRect, newRect);
      // The part both pictures cover keeps its saved pixels.
      ScrollDC(background_->dc.get(), move.x, move.y, nullptr, nullptr, nullptr, nullptr);
      imagePosition_ = newPosition;
      // Only the strips the new rectangle newly covers are read from the screen, at their offset
      // from the new corner.
      for (const RECT& strip : RectDifference(newRect, oldRect)) {
        BitBlt(background_->dc.get(), strip.left - newRect.left, strip.top - newRect.top, strip.right - strip.left,
               strip.bottom - strip.top, screen.get(), strip.left, strip.top, SRCCOPY);
      }
    }
    GdiFlush();
    InternalShow(screen.get());
  }
  // Updated even while hidden, so the next visible move starts from here.
  lastPosition_ = p;
  return true;
}

RECT TLTDragImage::DragImageRect() const {
  if (!Visible()) return {};
  return SizedRect(imagePosition_, width_, height_);
}

void TLTDragImage::RecaptureBackground(TBaseLazyTree* tree, RECT r, HRGN visibleRegion, bool captureNonClient,
                                       bool reshow) {
  if (!Visible() || !tree || !tree->HandleAllocated()) return;
  RECT screenRect = r;
  // Two points map the client rectangle to screen coordinates.
  MapWindowPoints(tree->Handle(), nullptr, reinterpret_cast<POINT*>(&screenRect), 2);
  const RECT imageRect = DragImageRect();
  RECT target{};
  // Only the part that lies under the picture needs repainting.
  if (!IntersectRect(&target, &screenRect, &imageRect)) return;
  // Shifts the caller's region in place into the saved copy's coordinates.
  if (visibleRegion) OffsetRgn(visibleRegion, -imagePosition_.x, -imagePosition_.y);
  const POINT targetOffset{target.left - imagePosition_.x, target.top - imagePosition_.y};
  RECT client = target;
  MapWindowPoints(nullptr, tree->Handle(), reinterpret_cast<POINT*>(&client), 2);
  // Tree coordinates: the client area moved by the scroll offsets.
  OffsetRect(&client, tree->EffectiveOffsetX(), -tree->OffsetY());

  HDC dc = background_->dc.get();
  // The clip sits in the saved copy's coordinates and has the size of the overlap.
  const plat::UniqueHrgn clip(CreateRectRgn(targetOffset.x, targetOffset.y,
                                            targetOffset.x + (client.right - client.left),
                                            targetOffset.y + (client.bottom - client.top)));
  if (visibleRegion) CombineRgn(clip.get(), clip.get(), visibleRegion, RGN_AND);
  SelectClipRgn(dc, clip.get());
  {
    plat::TCanvas canvas;
    canvas.SetHandle(dc);
    // Paints the tree's area into the saved copy at the overlap's offset.
    tree->PaintTree(canvas, plat::Rect(client.left, client.top, client.right, client.bottom),
                    plat::Point(targetOffset.x, targetOffset.y), kWindowPaintPasses);
    canvas.SetHandle(nullptr);
  }
  if (captureNonClient) {
    // A null region removes the clip, so the whole non-client area may be drawn.
    SelectClipRgn(dc, visibleRegion);
    RECT window{};
    GetWindowRect(tree->Handle(), &window);
    POINT origin{};
    // Image at (300,200) and window at (250,180) give origin (50,20): window point (50,20) lands
    // at the copy's (0,0).
    SetWindowOrgEx(dc, imagePosition_.x - window.left, imagePosition_.y - window.top, &origin);
    SendMessageW(tree->Handle(), WM_PRINT, reinterpret_cast<WPARAM>(dc), PRF_NONCLIENT);
    SetWindowOrgEx(dc, origin.x, origin.y, nullptr);
  }
  SelectClipRgn(dc, nullptr);
  // Blends the refreshed copy back onto the screen.
  if (reshow) {
    GdiFlush();
    const plat::WindowDc screen(nullptr);
    InternalShow(screen.get());
  }
}

}  // namespace lazytree
