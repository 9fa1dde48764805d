// TxAlphaImageList: an image list that keeps its images with their alpha
// channel. Its images are given as whole PNG or ICO files (Items); when the
// list is set up, each file becomes a 32-bit icon with alpha in a system
// list of 32-bit colour with mask, and the files are then dropped, so that
// at run time only the system list holds the images. Drawing goes through
// icons, so the alpha survives. DrawImageListState draws one state cell of
// an image (state cells side by side) blended and tinted, as button glyphs
// are drawn from image lists.
#pragma once

#include <windows.h>

#include <memory>
#include <vector>

#include "platform/classes/Collection.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/ImageList.h"
#include "platform/io/Stream.h"
#include "skin/engine/zAlphaImageListData.h"
#include "skin/engine/zFastPixels.h"

namespace skin {

// One stored file.
class TxImgListItem : public plat::TCollectionItem {
 public:
  explicit TxImgListItem(plat::TCollection* collection);
  const char* ClassName() const override { return "TxImgListItem"; }
  // From another item: kind, pixel format and the whole file. Anything
  // else, null included, raises the assignment error (EConvertError).
  void Assign(const plat::TPersistent* source) override;

  TxImageFormat ImageFormat() const { return imageFormat_; }
  void SetImageFormat(TxImageFormat value) { imageFormat_ = value; }
  // Kept and copied; the images are always made 32-bit.
  plat::TPixelFormat PixelFormat() const { return pixelFormat_; }
  void SetPixelFormat(plat::TPixelFormat value) { pixelFormat_ = value; }
  // The file's bytes; images are read from the stream's position.
  plat::TMemoryStream& ImgData() const { return *imgData_; }
  // Replaces the file; the stream is left at its start.
  void SetImgData(std::vector<uint8_t> bytes);

 protected:
  void AssignTo(plat::TPersistent* dest) const override;

 private:
  TxImageFormat imageFormat_ = ifPNG;
  plat::TPixelFormat pixelFormat_ = plat::pf32bit;
  std::unique_ptr<plat::TMemoryStream> imgData_;
};

class TxImgListItems : public plat::TOwnedCollection {
 public:
  explicit TxImgListItems(plat::TPersistent* imageList);
  const char* ClassName() const override { return "TxImgListItems"; }
  TxImgListItem* Items(int index) const { return static_cast<TxImgListItem*>(TCollection::Items(index)); }
  TxImgListItem* Add() { return static_cast<TxImgListItem*>(TCollection::Add()); }
};

class TxAlphaImageList : public plat::TImageList {
 public:
  // The platform's defaults (16 x 16, masked, AllocBy 4, dsNormal); unless
  // the owner is being loaded, the system list is made at once.
  explicit TxAlphaImageList(plat::TComponent* owner);
  TxAlphaImageList(plat::TComponent* owner, int width, int height);
  const char* ClassName() const override { return "TxAlphaImageList"; }

  // Null drops the system list; another alpha list gives its options, size,
  // background colour and images (as icons); any other list is assigned as
  // the platform does.
  void Assign(const plat::TPersistent* source) override;

  TxImgListItems& Items() { return *items_; }
  void SetItems(const TxImgListItems& value) { items_->Assign(&value); }
  // The system list has been built from Items; never cleared.
  bool Generated() const { return generated_; }

  // A new system list: Width x Height, 32-bit colour with mask, no
  // background colour.
  void CreateListHandle();
  // Destroys the system list (unless shared) and reports the change.
  void DropListHandle();
  // Every image again from Items, in order; then Items are emptied. An
  // unreadable file raises its reader's error.
  void GenerateImages();

  // Every image is drawn as an icon at the list's size; the drawing style
  // and the enabled state are not used (disabled looks like enabled).
  void DoDraw(int index, plat::TCanvas& canvas, int x, int y, uint32_t style, bool enabled = true) override;

  // The colour bitmap of image `index`, 32-bit with its alpha, into
  // `bitmap`; false for a null bitmap or an index out of range.
  bool ImageToBitmap32(int index, plat::TBitmap* bitmap);

  // Dest's images := Source's, taken as icons.
  static void CopyImages(TxAlphaImageList& dest, TxAlphaImageList& source);
  // Whether copies keep and rebuild from the stored files: only on a
  // designer's surface, which this program never has.
  static bool KeepsSources() { return false; }

  // The list's stored data: Items and an empty bitmap block. Reading
  // replaces Items (nothing changes when the data are damaged) and then
  // builds the images as after loading.
  void WriteData(plat::TStream& stream) const;
  void ReadData(plat::TStream& stream);

 protected:
  // To another alpha list as Assign from this one does; else the platform's.
  void AssignTo(plat::TPersistent* dest) const override;
  void Loaded() override;

 private:
  // The system list exists and holds the images of Items.
  void SetUp();
  // Dest takes Source's options, size, background colour and images.
  static void CopyList(TxAlphaImageList& dest, TxAlphaImageList& source);
  // The size of the system list (Width x Height without one).
  plat::TSize SizeFromHandle();

  std::unique_ptr<TxImgListItems> items_;
  bool generated_ = false;
};

// CLR_NONE becomes clNone and CLR_DEFAULT clDefault; other colours stay.
plat::TColor ImageListBkToColor(COLORREF color);

// On screens of old systems a 32-bit image may come without alpha: when no
// pixel has any, pixels of the bottom-left pixel's colour stay transparent
// and all others get alpha 255. Returns whether alpha was made.
bool AlphaFromBottomLeftColor(const TzFast32& pixels);

// State cell `state` (limited to stateCount - 1) of image `imageIndex`,
// the cell being Width div stateCount wide, drawn onto the 24-bit bitmap
// at (x, y); `size` receives the cell's size. An alpha list's image is
// composited by its alpha, fainter by `blend` per cent and, unless tint is
// kNoTintColor, made grey and tinted; any other list draws the image over
// the bitmap's pixels (blend and tint unused). Nothing for a bitmap of
// width 0.
void DrawImageListState(plat::TCustomImageList* imageList, plat::TBitmap* bitmap, int x, int y, int imageIndex,
                        int blend, plat::TColor tint, int state, int stateCount, plat::TSize& size);
// The same onto a DC at (x, y), through a bitmap of the list's size.
void DrawImageListStateOnDC(plat::TCustomImageList* imageList, HDC dc, int x, int y, int imageIndex, int blend,
                            plat::TColor tint, int state, int stateCount);

// Bits per pixel of the screen.
int ScreenBitsPerPixel();

}  // namespace skin
