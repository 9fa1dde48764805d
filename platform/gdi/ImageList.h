// Image lists over the system's HIMAGELIST: images of one size added from
// bitmaps (with masks or a mask colour) and icons, drawn with overlays,
// blending and a disabled look, and change links through which controls
// hear of every change.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/classes/Component.h"
#include "platform/classes/IdentMaps.h"
#include "platform/gdi/GdiHandles.h"
#include "platform/gdi/NotifyEvent.h"

namespace plat {

class TBitmap;
class TCanvas;
class TCustomImageList;
class TIcon;

enum TDrawingStyle : uint8_t { dsFocus, dsSelected, dsNormal, dsTransparent };
enum TImageType : uint8_t { itImage, itMask };
// Overlay slots 0..14.
using TOverlay = int;

// A control's registration with an image list. Unregisters itself when
// destroyed; the list forgets its links when it goes first.
class TChangeLink {
 public:
  TChangeLink() = default;
  virtual ~TChangeLink();
  TChangeLink(const TChangeLink&) = delete;
  TChangeLink& operator=(const TChangeLink&) = delete;

  TCustomImageList* Sender() const { return sender_; }
  // Called by the list after each change; fires OnChange with the list.
  virtual void Change();
  TNotifyEvent OnChange;

 private:
  friend class TCustomImageList;
  TCustomImageList* sender_ = nullptr;
};

class TCustomImageList : public TComponent {
 public:
  // 16 x 16, masked, allocating 4 images at a time.
  explicit TCustomImageList(TComponent* owner);
  TCustomImageList(TComponent* owner, int width, int height);
  ~TCustomImageList() override;
  const char* ClassName() const override { return "TCustomImageList"; }
  // From another list: size, options, colours and a copy of every image.
  void Assign(const TPersistent* source) override;

  int Width() const { return width_; }
  int Height() const { return height_; }
  // A new size removes every image.
  void SetWidth(int value) { SetSize(value, height_); }
  void SetHeight(int value) { SetSize(width_, value); }
  void SetSize(int width, int height);
  int AllocBy() const { return allocBy_; }
  void SetAllocBy(int value) { allocBy_ = value; }
  // Changing it makes a new, empty list.
  bool Masked() const { return masked_; }
  void SetMasked(bool value);
  // A shared handle is never destroyed by this list.
  bool ShareImages() const { return shareImages_; }
  void SetShareImages(bool value);
  // clNone (transparent drawing), clDefault or a colour behind the images.
  TColor BkColor() const { return bkColor_; }
  void SetBkColor(TColor value);
  // The colour ILD_BLEND25/ILD_BLEND50 and dsFocus/dsSelected blend with.
  TColor BlendColor() const { return blendColor_; }
  void SetBlendColor(TColor value);
  TDrawingStyle DrawingStyle() const { return drawingStyle_; }
  void SetDrawingStyle(TDrawingStyle value);
  TImageType ImageType() const { return imageType_; }
  void SetImageType(TImageType value);

  // Made on first use: 32-bit colour, with a mask when Masked.
  HIMAGELIST Handle();
  // Takes the list (owned unless ShareImages) and its image size.
  void SetHandle(HIMAGELIST handle);
  bool HandleAllocated() const { return Current() != nullptr; }

  int Count() const;
  // A bitmap wider than Width adds one image per Width pixels; returns the
  // index of the first. Failures raise EInvalidOperation "Unable to insert an image".
  int Add(TBitmap& image, TBitmap* mask);
  // Pixels of `maskColor` (clDefault: the top-left pixel) become
  // transparent; `image` itself is left as it was.
  int AddMasked(TBitmap& image, TColor maskColor);
  int AddIcon(TIcon& icon);
  // Indexes outside 0..Count-1 raise EInvalidOperation "Invalid ImageList index".
  void Replace(int index, TBitmap& image, TBitmap* mask);
  void ReplaceMasked(int index, TBitmap& image, TColor maskColor);
  void ReplaceIcon(int index, TIcon& icon);
  void Delete(int index);
  void Clear();
  // Makes image `imageIndex` the overlay drawn for `overlay`.
  bool Overlay(int imageIndex, TOverlay overlay);

  // With the list's DrawingStyle and ImageType.
  void Draw(TCanvas& canvas, int x, int y, int index, bool enabled = true);
  void Draw(TCanvas& canvas, int x, int y, int index, TDrawingStyle style, TImageType type, bool enabled = true);
  void DrawOverlay(TCanvas& canvas, int x, int y, int imageIndex, TOverlay overlay, bool enabled = true);
  void DrawOverlay(TCanvas& canvas, int x, int y, int imageIndex, TOverlay overlay, TDrawingStyle style,
                   TImageType type, bool enabled = true);
  // Every drawing comes here with ILD_* flags (overlay mask and blending
  // included); lists that draw differently replace it. Disabled images are
  // drawn embossed in the button highlight and shadow colours. Blending
  // (ILD_BLEND25 = dsFocus, ILD_BLEND50 = dsSelected) mixes 25 or 50 per
  // cent of BlendColor into the image's opaque pixels (clDefault: the
  // highlight colour; clNone: half of the background shows through).
  virtual void DoDraw(int index, TCanvas& canvas, int x, int y, uint32_t style, bool enabled = true);

  // The image on a bitmap of the list's size filled with the bitmap's
  // brush colour; false for an index out of range.
  bool GetBitmap(int index, TBitmap& image);
  bool GetIcon(int index, TIcon& icon);
  bool GetIcon(int index, TIcon& icon, TDrawingStyle style, TImageType type);

  void RegisterChanges(TChangeLink& link);
  void UnRegisterChanges(TChangeLink& link);
  TNotifyEvent OnChange;

 protected:
  // Tells the change links, then OnChange.
  virtual void Change();

 private:
  HIMAGELIST Current() const { return owned_ ? owned_.get() : shared_; }
  void CheckIndex(int index) const;
  void NewHandle();
  void ForgetOverlays() { overlays_.fill(-1); }
  // One image with ILD_* flags but no overlay mask.
  void DrawImage(int index, HDC dc, int x, int y, uint32_t style);
  void DrawBlended(int index, HDC dc, int x, int y, uint32_t style);
  void DrawDisabled(int index, TCanvas& canvas, int x, int y);

  int width_ = 16;
  int height_ = 16;
  int allocBy_ = 4;
  bool masked_ = true;
  bool shareImages_ = false;
  TColor bkColor_ = clNone;
  TColor blendColor_ = clNone;
  TDrawingStyle drawingStyle_ = dsNormal;
  TImageType imageType_ = itImage;
  UniqueHimagelist owned_;
  HIMAGELIST shared_ = nullptr;  // not ours to destroy
  std::array<int, 15> overlays_{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};  // image per slot
  std::vector<TChangeLink*> links_;
};

// Image `index` of `list` at (x, y) in the disabled look of every image list
// here: embossed in the button highlight and shadow colours. Needs no
// particular common-controls version.
void DrawImageDisabled(HIMAGELIST list, int index, HDC dc, int x, int y);

class TImageList : public TCustomImageList {
 public:
  using TCustomImageList::TCustomImageList;
  const char* ClassName() const override { return "TImageList"; }
};

}  // namespace plat
