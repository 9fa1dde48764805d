// Image lists: the system list's handle, adding and replacing images,
// drawing (disabled look included) and change links.
#include "platform/gdi/ImageList.h"

#include <algorithm>

#include "platform/core/Exceptions.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Canvas.h"
#include "platform/gdi/Color.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GraphicsErrors.h"
#include "platform/gdi/Icon.h"

namespace plat {
namespace {

COLORREF ListColor(TColor color) {
  if (color == clNone) return CLR_NONE;
  if (color == clDefault) return CLR_DEFAULT;
  return static_cast<COLORREF>(ColorToRGB(color));
}

TColor FromListColor(COLORREF color) {
  if (color == CLR_NONE) return clNone;
  if (color == CLR_DEFAULT) return clDefault;
  return static_cast<TColor>(color);
}

uint32_t StyleFlags(TDrawingStyle style, TImageType type) {
  static constexpr uint32_t kStyles[] = {ILD_FOCUS, ILD_SELECTED, ILD_NORMAL, ILD_TRANSPARENT};
  return kStyles[style] | (type == itMask ? ILD_MASK : 0);
}

int Checked(int index) {
  if (index < 0) throw EInvalidOperation("Unable to insert an image");
  return index;
}

}  // namespace

// A link that is still registered removes itself from its list on destruction, so the list never
// keeps a pointer to a destroyed link.
TChangeLink::~TChangeLink() {
  if (sender_ != nullptr) sender_->UnRegisterChanges(*this);
}

void TChangeLink::Change() {
  if (OnChange) OnChange(sender_);
}

TCustomImageList::TCustomImageList(TComponent* owner) : TComponent(owner) {}

TCustomImageList::TCustomImageList(TComponent* owner, int width, int height)
    : TComponent(owner), width_(width), height_(height) {}

TCustomImageList::~TCustomImageList() {
  // Links can outlive the list; clearing their sender stops a link's destructor from calling
  // UnRegisterChanges on a destroyed list.
  for (TChangeLink* link : links_) link->sender_ = nullptr;
}

// A link belongs to at most one list. Registering it with the same list again returns early, so
// links_ never holds it twice. Registering it with another list first removes it from the old one.
void TCustomImageList::RegisterChanges(TChangeLink& link) {
  if (link.sender_ == this) return;
  if (link.sender_ != nullptr) link.sender_->UnRegisterChanges(link);
  link.sender_ = this;
  links_.push_back(&link);
}

void TCustomImageList::UnRegisterChanges(TChangeLink& link) {
  std::erase(links_, &link);
  if (link.sender_ == this) link.sender_ = nullptr;
}

void TCustomImageList::Change() {
  // A link may unregister itself from its handler.
  const std::vector<TChangeLink*> links = links_;
  // Each link is checked against the live list before it is notified. A link removed by an earlier
  // handler in this same pass is then skipped, even though it is still in the copy.
  for (TChangeLink* link : links) {
    if (std::find(links_.begin(), links_.end(), link) != links_.end()) link->Change();
  }
  if (OnChange) OnChange(this);
}

void TCustomImageList::NewHandle() {
  const UINT flags = ILC_COLOR32 | (masked_ ? ILC_MASK : 0);
  // The new list starts empty, so images held by any previous handle are gone. allocBy_ serves as
  // both the initial capacity and the growth step.
  HIMAGELIST handle = CheckResource(ImageList_Create(width_, height_, flags, allocBy_, allocBy_));
  ImageList_SetBkColor(handle, ListColor(bkColor_));
  // shared_ is cleared before the reset so Current() cannot keep returning a handle this list no
  // longer uses. Overlay slots are forgotten because the new list has none.
  shared_ = nullptr;
  owned_.reset(handle);
  ForgetOverlays();
}

// The system list is created lazily on first use, with the current size, mask and background
// settings.
HIMAGELIST TCustomImageList::Handle() {
  if (!HandleAllocated()) NewHandle();
  return Current();
}

// The old handle is released before the new one is taken. With ShareImages set, the handle is only
// borrowed and is never destroyed here.
void TCustomImageList::SetHandle(HIMAGELIST handle) {
  owned_.reset();
  shared_ = nullptr;
  ForgetOverlays();
  if (shareImages_) {
    shared_ = handle;
  } else {
    owned_.reset(handle);
  }
  // Width, height and background colour are read back from the adopted list so the properties
  // match it. A null handle leaves them as they were.
  if (handle != nullptr) {
    int cx = 0;
    int cy = 0;
    ImageList_GetIconSize(handle, &cx, &cy);
    width_ = cx;
    height_ = cy;
    bkColor_ = FromListColor(ImageList_GetBkColor(handle));
  }
  Change();
}

void TCustomImageList::SetShareImages(bool value) {
  if (value == shareImages_) return;
  shareImages_ = value;
  // Only ownership moves between owned_ and shared_; the handle itself and its images stay the
  // same.
  if (value && owned_) {
    shared_ = owned_.release();
  } else if (!value && shared_ != nullptr) {
    owned_.reset(shared_);
    shared_ = nullptr;
  }
}

void TCustomImageList::SetSize(int width, int height) {
  if (width == width_ && height == height_) return;
  width_ = width;
  height_ = height;
  // Changing the system list's icon size also removes its images, which is why the overlay slots
  // are forgotten as well.
  if (HandleAllocated()) ImageList_SetIconSize(Current(), width_, height_);
  ForgetOverlays();
  Change();
}

void TCustomImageList::SetMasked(bool value) {
  if (value == masked_) return;
  masked_ = value;
  // Recreating the handle with or without ILC_MASK leaves the list empty.
  if (HandleAllocated()) NewHandle();
  Change();
}

void TCustomImageList::SetBkColor(TColor value) {
  bkColor_ = value;
  if (HandleAllocated()) ImageList_SetBkColor(Current(), ListColor(value));
  Change();
}

void TCustomImageList::SetBlendColor(TColor value) {
  if (value == blendColor_) return;
  blendColor_ = value;
  Change();
}

void TCustomImageList::SetDrawingStyle(TDrawingStyle value) {
  if (value == drawingStyle_) return;
  drawingStyle_ = value;
  Change();
}

void TCustomImageList::SetImageType(TImageType value) {
  if (value == imageType_) return;
  imageType_ = value;
  Change();
}

// Without a handle the count is 0, so CheckIndex rejects every index until something has been
// added.
int TCustomImageList::Count() const { return HandleAllocated() ? ImageList_GetImageCount(Current()) : 0; }

void TCustomImageList::CheckIndex(int index) const {
  if (index < 0 || index >= Count()) throw EInvalidOperation("Invalid ImageList index");
}

int TCustomImageList::Add(TBitmap& image, TBitmap* mask) {
  HIMAGELIST list = Handle();
  // Handle() creates the list on the first add. The system returns -1 on failure, and Checked
  // turns that into EInvalidOperation.
  const int index = Checked(ImageList_Add(list, image.Handle(), mask != nullptr ? mask->Handle() : nullptr));
  Change();
  return index;
}

// The system blackens the masked pixels of the bitmap it is given, so it is
// given a copy.
int TCustomImageList::AddMasked(TBitmap& image, TColor maskColor) {
  HIMAGELIST list = Handle();
  TBitmap copy;
  copy.Assign(&image);
  const int index = Checked(ImageList_AddMasked(list, copy.Handle(), ListColor(maskColor)));
  Change();
  return index;
}

int TCustomImageList::AddIcon(TIcon& icon) {
  HIMAGELIST list = Handle();
  // Index -1 makes ImageList_ReplaceIcon append the icon instead of replacing one.
  const int index = Checked(ImageList_ReplaceIcon(list, -1, icon.Handle()));
  Change();
  return index;
}

void TCustomImageList::Replace(int index, TBitmap& image, TBitmap* mask) {
  CheckIndex(index);
  if (!ImageList_Replace(Current(), index, image.Handle(), mask != nullptr ? mask->Handle() : nullptr)) {
    throw EInvalidOperation("Unable to replace an image");
  }
  Change();
}

// No system call replaces with a mask colour: the image is added masked,
// moved over the old one, and the added slot removed.
void TCustomImageList::ReplaceMasked(int index, TBitmap& image, TColor maskColor) {
  CheckIndex(index);
  HIMAGELIST list = Current();
  TBitmap copy;
  copy.Assign(&image);
  // Example: with 3 images and index 1, the masked image is added at 3, moved over slot 1, and
  // slot 3 is removed, leaving 3 images.
  const int added = Checked(ImageList_AddMasked(list, copy.Handle(), ListColor(maskColor)));
  ImageList_Copy(list, index, list, added, ILCF_MOVE);
  ImageList_Remove(list, added);
  Change();
}

void TCustomImageList::ReplaceIcon(int index, TIcon& icon) {
  CheckIndex(index);
  if (ImageList_ReplaceIcon(Current(), index, icon.Handle()) < 0) throw EInvalidOperation("Unable to replace an image");
  Change();
}

void TCustomImageList::Delete(int index) {
  CheckIndex(index);
  ImageList_Remove(Current(), index);
  Change();
}

void TCustomImageList::Clear() {
  // Index -1 removes every image. Without a handle there is nothing to remove, but overlays are
  // still forgotten and listeners are still notified.
  if (HandleAllocated()) ImageList_Remove(Current(), -1);
  ForgetOverlays();
  Change();
}

bool TCustomImageList::Overlay(int imageIndex, TOverlay overlay) {
  // Overlay numbers 0..14 map to system overlay slots 1..15. The chosen image index is also
  // recorded in overlays_ so DoDraw can draw it itself.
  if (!HandleAllocated() || overlay < 0 || overlay > 14) return false;
  if (!ImageList_SetOverlayImage(Current(), imageIndex, overlay + 1)) return false;
  overlays_[overlay] = imageIndex;
  return true;
}

void TCustomImageList::Draw(TCanvas& canvas, int x, int y, int index, bool enabled) {
  Draw(canvas, x, y, index, drawingStyle_, imageType_, enabled);
}

void TCustomImageList::Draw(TCanvas& canvas, int x, int y, int index, TDrawingStyle style, TImageType type,
                            bool enabled) {
  // No handle means nothing is drawn.
  if (HandleAllocated()) DoDraw(index, canvas, x, y, StyleFlags(style, type), enabled);
}

void TCustomImageList::DrawOverlay(TCanvas& canvas, int x, int y, int imageIndex, TOverlay overlay, bool enabled) {
  DrawOverlay(canvas, x, y, imageIndex, overlay, drawingStyle_, imageType_, enabled);
}

void TCustomImageList::DrawOverlay(TCanvas& canvas, int x, int y, int imageIndex, TOverlay overlay,
                                   TDrawingStyle style, TImageType type, bool enabled) {
  // An overlay outside 0..14 draws nothing at all, not even the base image.
  if (!HandleAllocated() || overlay < 0 || overlay > 14) return;
  DoDraw(imageIndex, canvas, x, y, StyleFlags(style, type) | INDEXTOOVERLAYMASK(overlay + 1), enabled);
}

// Wine 8's comctl32 draws an overlay named in the style through the base
// image's mask and ignores ILD_BLEND25/ILD_BLEND50. Overlays set through
// Overlay() are therefore drawn as a second, transparent image, and blending
// is done here: the same pixels on every system.
void TCustomImageList::DoDraw(int index, TCanvas& canvas, int x, int y, uint32_t style, bool enabled) {
  if (!HandleAllocated()) return;
  // A disabled image ignores style, type and overlay, and is always drawn by the stencil method.
  if (!enabled) {
    DrawDisabled(index, canvas, x, y);
    return;
  }
  HDC dc = canvas.Handle();
  // INDEXTOOVERLAYMASK stores the slot in bits 8..11. Shifting it back down gives 1..15, or 0 when
  // no overlay was asked for.
  const uint32_t slot = (style & ILD_OVERLAYMASK) >> 8;
  // A negative recorded index for the slot also falls back to drawing the plain image.
  if (slot == 0 || overlays_[slot - 1] < 0) {
    DrawImage(index, dc, x, y, style);
    return;
  }
  // The overlay bits are cleared so the system does not also draw the overlay. Both calls keep any
  // blend flags, so the overlay is blended the same way as the base image.
  style &= ~static_cast<uint32_t>(ILD_OVERLAYMASK);
  DrawImage(index, dc, x, y, style);
  DrawImage(overlays_[slot - 1], dc, x, y, style | ILD_TRANSPARENT);
}

void TCustomImageList::DrawImage(int index, HDC dc, int x, int y, uint32_t style) {
  if (style & (ILD_BLEND25 | ILD_BLEND50)) {
    DrawBlended(index, dc, x, y, style);
    return;
  }
  // The list's background colour and blend colour are passed as the background and foreground of
  // ImageList_DrawEx.
  ImageList_DrawEx(Current(), index, dc, x, y, 0, 0, ListColor(bkColor_), ListColor(blendColor_), style);
}

void TCustomImageList::DrawBlended(int index, HDC dc, int x, int y, uint32_t style) {
  const int percent = (style & ILD_BLEND50) ? 50 : 25;
  style &= ~static_cast<uint32_t>(ILD_BLEND25 | ILD_BLEND50);
  TBitmap under;
  under.SetPixelFormat(pf32bit);
  // Work bitmaps have the list's image size. The 32-bit format gives 4 bytes per pixel in blue,
  // green, red order, which the loop below relies on.
  under.SetSize(width_, height_);
  // The destination pixels are captured first. drawn starts as a copy of them, so the image lands
  // on the real background and its transparent parts keep it.
  BitBlt(under.Canvas().Handle(), 0, 0, width_, height_, dc, x, y, SRCCOPY);
  TBitmap drawn;
  drawn.Assign(&under);
  // Blend flags are removed so the system draws the image unblended; the blending happens in the
  // loop below.
  ImageList_DrawEx(Current(), index, drawn.Canvas().Handle(), 0, 0, 0, 0, ListColor(bkColor_), CLR_NONE, style);
  TBitmap mask;
  mask.SetPixelFormat(pf1bit);
  mask.SetSize(width_, height_);
  if (masked_) {
    // ILD_MASK draws the list's mask, whose set bits mark transparent pixels. An unmasked list
    // gets an all-black mask, so every pixel is blended.
    ImageList_DrawEx(Current(), index, mask.Canvas().Handle(), 0, 0, 0, 0, CLR_NONE, CLR_NONE, ILD_MASK);
  } else {
    mask.Canvas().Brush().SetColor(clBlack);
    mask.Canvas().FillRect(Rect(0, 0, width_, height_));
  }

  // With no blend colour, the image is mixed 50% with the captured background whatever the
  // requested percentage. clDefault blends towards clHighlight.
  const bool throughBackground = blendColor_ == clNone;
  const TColor tint = ColorToRGB(blendColor_ == clDefault ? clHighlight : blendColor_);
  const int share = throughBackground ? 50 : percent;
  const uint8_t tintBytes[3] = {ColorBlue(tint), ColorGreen(tint), ColorRed(tint)};
  for (int row = 0; row < height_; ++row) {
    const auto* maskRow = static_cast<const uint8_t*>(mask.ScanLine(row));
    auto* pixel = static_cast<uint8_t*>(drawn.ScanLine(row));
    const auto* back = static_cast<const uint8_t*>(under.ScanLine(row));
    for (int col = 0; col < width_; ++col, pixel += 4, back += 4) {
      // Each mask row holds 8 pixels per byte, high bit first. For example, column 10 tests byte 1
      // against 0x20.
      if (maskRow[col / 8] & (0x80 >> (col % 8))) continue;  // transparent
      for (int channel = 0; channel < 3; ++channel) {
        const int other = throughBackground ? back[channel] : tintBytes[channel];
        // Example: channel 200, tint 100, share 25 gives (200*75 + 100*25) / 100 = 175. With share
        // 50 it gives 150.
        pixel[channel] = static_cast<uint8_t>((pixel[channel] * (100 - share) + other * share) / 100);
      }
    }
  }
  // The finished square replaces the whole destination area; transparent pixels already hold the
  // captured background.
  BitBlt(dc, x, y, width_, height_, drawn.Canvas().Handle(), 0, 0, SRCCOPY);
}

// The image is drawn on a monochrome bitmap (white and transparent pixels
// stay 1, every other colour becomes 0), which is then used as a stencil:
// with the text colour white and the background black, ROP 0x00E20746
// (DSPDxax) takes the brush where the stencil is 0 and keeps the
// destination elsewhere. Highlight one pixel down and right, shadow in place.
void TCustomImageList::DrawDisabled(int index, TCanvas& canvas, int x, int y) {
  DrawImageDisabled(Current(), index, canvas.Handle(), x, y);
}

void DrawImageDisabled(HIMAGELIST list, int index, HDC dc, int x, int y) {
  constexpr DWORD kStencil = 0x00E20746;
  int width = 0;
  int height = 0;
  // If the list's size cannot be read, nothing is drawn.
  if (!ImageList_GetIconSize(list, &width, &height)) return;
  UniqueHbitmap mono(CheckResource(CreateBitmap(width, height, 1, 1, nullptr)));
  MemoryDc monoDc;
  SelectGuard monoSelected(monoDc, mono.get());
  // The bitmap is filled white first, so pixels the image leaves untouched stay 1 and keep the
  // destination.
  PatBlt(monoDc.get(), 0, 0, width, height, WHITENESS);
  ImageList_DrawEx(list, index, monoDc.get(), 0, 0, 0, 0, CLR_DEFAULT, CLR_NONE, ILD_TRANSPARENT);

  // The device context's colours are saved and restored after both passes, so callers see them
  // unchanged.
  const COLORREF text = SetTextColor(dc, RGB(255, 255, 255));
  const COLORREF back = ::SetBkColor(dc, RGB(0, 0, 0));
  // The shadow pass runs second, so where the two offsets overlap the shadow colour wins.
  for (const auto& [offset, color] : {std::pair{1, clBtnHighlight}, std::pair{0, clBtnShadow}}) {
    UniqueHbrush brush(CheckResource(CreateSolidBrush(static_cast<COLORREF>(ColorToRGB(color)))));
    SelectGuard brushSelected(dc, brush.get());
    BitBlt(dc, x + offset, y + offset, width, height, monoDc.get(), 0, 0, kStencil);
  }
  SetTextColor(dc, text);
  ::SetBkColor(dc, back);
}

bool TCustomImageList::GetBitmap(int index, TBitmap& image) {
  // A bad index returns false here rather than throwing as CheckIndex does.
  if (index < 0 || index >= Count()) return false;
  image.SetSize(width_, height_);
  // The bitmap is filled with its canvas's current brush first, so transparent pixels come out in
  // that colour.
  image.Canvas().FillRect(Rect(0, 0, width_, height_));
  ImageList_Draw(Current(), index, image.Canvas().Handle(), 0, 0, ILD_NORMAL);
  return true;
}

bool TCustomImageList::GetIcon(int index, TIcon& icon) { return GetIcon(index, icon, drawingStyle_, imageType_); }

bool TCustomImageList::GetIcon(int index, TIcon& icon, TDrawingStyle style, TImageType type) {
  if (index < 0 || index >= Count()) return false;
  HICON handle = ImageList_GetIcon(Current(), index, StyleFlags(style, type));
  // When the system creates no icon, the result is false and icon is left as it was.
  if (handle == nullptr) return false;
  icon.SetHandle(handle);
  return true;
}

void TCustomImageList::Assign(const TPersistent* source) {
  const auto* other = dynamic_cast<const TCustomImageList*>(source);
  // A source that is not an image list is handed to TComponent::Assign.
  if (other == nullptr) {
    TComponent::Assign(source);
    return;
  }
  if (other == this) return;
  masked_ = other->masked_;
  drawingStyle_ = other->drawingStyle_;
  imageType_ = other->imageType_;
  allocBy_ = other->allocBy_;
  blendColor_ = other->blendColor_;
  bkColor_ = other->bkColor_;
  width_ = other->width_;
  height_ = other->height_;
  // The old handle is released before the copy is made. If the source has no handle, this list
  // ends up without one and creates it lazily with the copied settings.
  owned_.reset();
  shared_ = nullptr;
  // Overlay indexes are copied together with the duplicated list, so they point at the same
  // images.
  overlays_ = other->overlays_;
  if (other->HandleAllocated()) {
    HIMAGELIST copy = CheckResource(ImageList_Duplicate(other->Current()));
    if (shareImages_) {
      // A duplicate belongs to nobody else, so this list owns it whatever ShareImages says.
      shareImages_ = false;
    }
    owned_.reset(copy);
  }
  Change();
}

}  // namespace plat
