// TxAlphaImageList: building the system list from stored files, drawing
// through icons, copying between lists, and state cells of images.
#include "skin/engine/zAlphaImageList.h"

#include <algorithm>

#include "platform/gdi/Canvas.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GraphicsErrors.h"
#include "platform/gdi/Icon.h"
#include "skin/engine/MaskCopy.h"
#include "skin/engine/PngGraphic.h"
#include "skin/engine/xMaskData.h"
#include "skin/engine/zAlphaGraphics.h"
#include "skin/engine/zntUtils.h"

namespace skin {

using plat::TColor;

// ---- TxImgListItem ----------------------------------------------------------

namespace {

// Shared by Assign and AssignTo so that copying in either direction transfers the same three
// things: image format, pixel format and a byte copy of the stored data.
void CopyItem(TxImgListItem& dest, const TxImgListItem& source) {
  dest.SetImageFormat(source.ImageFormat());
  dest.SetPixelFormat(source.PixelFormat());
  dest.SetImgData(source.ImgData().Bytes());
}

}  // namespace

TxImgListItem::TxImgListItem(plat::TCollection* collection)
    : plat::TCollectionItem(collection), imgData_(std::make_unique<plat::TMemoryStream>()) {}

// Replaces the whole stream with a new one built from the bytes rather than writing into the
// existing stream, so the new stream holds exactly these bytes.
void TxImgListItem::SetImgData(std::vector<uint8_t> bytes) {
  imgData_ = std::make_unique<plat::TMemoryStream>(std::move(bytes));
}

void TxImgListItem::Assign(const plat::TPersistent* source) {
  if (const auto* item = dynamic_cast<const TxImgListItem*>(source)) {
    CopyItem(*this, *item);
    return;
  }
  plat::TCollectionItem::Assign(source);  // null and strangers: the assignment error
}

void TxImgListItem::AssignTo(plat::TPersistent* dest) const {
  if (auto* item = dynamic_cast<TxImgListItem*>(dest)) {
    CopyItem(*item, *this);
    return;
  }
  // A null target gets an EConvertError that names this class; any other target that is not an
  // item goes to the base class.
  if (dest == nullptr) throw plat::EConvertError(std::string("Cannot assign a ") + ClassName() + " to a nil");
  plat::TCollectionItem::AssignTo(dest);
}

TxImgListItems::TxImgListItems(plat::TPersistent* imageList)
    : plat::TOwnedCollection(imageList, plat::NewCollectionItem<TxImgListItem>) {}

// ---- TxAlphaImageList -------------------------------------------------------

TxAlphaImageList::TxAlphaImageList(plat::TComponent* owner)
    : plat::TImageList(owner), items_(std::make_unique<TxImgListItems>(this)) {
  // While the component is loading from a stream, SetUp waits for Loaded, because the stored
  // images arrive through ReadData first.
  if (!(ComponentState() & plat::csLoading)) SetUp();
}

TxAlphaImageList::TxAlphaImageList(plat::TComponent* owner, int width, int height)
    : plat::TImageList(owner, width, height), items_(std::make_unique<TxImgListItems>(this)) {
  if (!(ComponentState() & plat::csLoading)) SetUp();
}

void TxAlphaImageList::Loaded() {
  plat::TImageList::Loaded();
  SetUp();
}

void TxAlphaImageList::SetUp() {
  // The handle must exist before GenerateImages, since it adds icons to the system list. Once
  // generated_ is set, later calls to SetUp, including the one from ReadData, leave the images as
  // they are.
  if (!HandleAllocated()) CreateListHandle();
  if (!generated_) GenerateImages();
}

void TxAlphaImageList::CreateListHandle() {
  // Creates a 32-bit list with a mask, with AllocBy as both the initial capacity and the growth
  // step. The CLR_NONE background keeps images drawn transparently instead of over a fill colour.
  HIMAGELIST list = plat::CheckResource(ImageList_Create(Width(), Height(), ILC_COLOR32 | ILC_MASK, AllocBy(), AllocBy()));
  ImageList_SetBkColor(list, CLR_NONE);
  SetHandle(list);
}

void TxAlphaImageList::DropListHandle() { SetHandle(nullptr); }

void TxAlphaImageList::GenerateImages() {
  // Clearing first keeps a repeated generation from adding the icons twice.
  Clear();
  for (int i = 0; i < items_->Count(); ++i) {
    TxImgListItem& item = *items_->Items(i);
    plat::TIcon icon;
    switch (item.ImageFormat()) {
      case ifPNG: {
        TPNGGraphic png;
        png.LoadFromStream(item.ImgData());
        // A PNG without alpha gets its top-left colour as the transparent one.
        icon.SetHandle(png.ToAlphaIcon(false));
        break;
      }
      case ifICO:
        icon.LoadFromStream(item.ImgData());
        break;
      default:
        // An item of any other format adds no icon, so the system list's indices can shift against
        // the items. For example, the items PNG, unknown, ICO become list images 0 and 1.
        continue;
    }
    AddIcon(icon);
  }
  // generated_ is set only when there were items, so an empty collection lets a later SetUp try
  // again.
  if (items_->Count() > 0) {
    generated_ = true;
    // Only the system list holds the images from now on.
    if (!KeepsSources()) items_->Clear();
  }
}

// The last two parameters are ignored. An icon is taken from the system list on every draw and
// released when it goes out of scope, and the background is reset first so the icon keeps its
// transparency.
void TxAlphaImageList::DoDraw(int index, plat::TCanvas& canvas, int x, int y, uint32_t, bool) {
  if (!HandleAllocated()) return;
  HIMAGELIST list = Handle();
  ImageList_SetBkColor(list, CLR_NONE);
  plat::UniqueHicon icon(ImageList_GetIcon(list, index, ILD_TRANSPARENT));
  if (!icon) return;
  DrawIconEx(canvas.Handle(), x, y, icon.get(), Width(), Height(), 0, nullptr, DI_NORMAL);
}

plat::TSize TxAlphaImageList::SizeFromHandle() {
  // Without a system list, the size comes from the component's own Width and Height.
  if (!HandleAllocated()) return {Width(), Height()};
  int width = 0;
  int height = 0;
  ImageList_GetIconSize(Handle(), &width, &height);
  return {width, height};
}

// Order matters here. The size is read from the source before dest drops its list, SetSize runs
// between dropping and recreating so the new list gets that size, and the source's background
// colour is read before CopyImages switches it to CLR_NONE.
void TxAlphaImageList::CopyList(TxAlphaImageList& dest, TxAlphaImageList& source) {
  if (&dest == &source) return;
  dest.Clear();
  dest.SetMasked(source.Masked());
  dest.SetImageType(source.ImageType());
  dest.SetDrawingStyle(source.DrawingStyle());
  dest.SetShareImages(source.ShareImages());
  const plat::TSize size = source.SizeFromHandle();
  dest.DropListHandle();
  dest.SetSize(size.cx, size.cy);
  dest.CreateListHandle();
  dest.SetBkColor(source.HandleAllocated() ? ImageListBkToColor(ImageList_GetBkColor(source.Handle())) : plat::clNone);
  dest.SetBlendColor(source.BlendColor());
  CopyImages(dest, source);
}

void TxAlphaImageList::CopyImages(TxAlphaImageList& dest, TxAlphaImageList& source) {
  // Needs dest's system list to exist, since dest.Handle() is used directly; CopyList creates it
  // just before the call.
  if (source.HandleAllocated()) ImageList_SetBkColor(source.Handle(), CLR_NONE);
  dest.Clear();
  ImageList_SetBkColor(dest.Handle(), CLR_NONE);
  for (int i = 0; i < source.Count(); ++i) {
    plat::TIcon icon;
    icon.SetHandle(plat::CheckResource(ImageList_GetIcon(source.Handle(), i, ILD_TRANSPARENT)));
    dest.AddIcon(icon);
  }
}

// The source is only read, but its system list's background colour is
// switched off for taking icons, as drawing does.
void TxAlphaImageList::Assign(const plat::TPersistent* source) {
  // Unlike the item's Assign, a null source does not raise. It only drops the system list.
  if (source == nullptr) {
    DropListHandle();
    return;
  }
  if (const auto* other = dynamic_cast<const TxAlphaImageList*>(source)) {
    CopyList(*this, const_cast<TxAlphaImageList&>(*other));
    return;
  }
  plat::TImageList::Assign(source);
}

void TxAlphaImageList::AssignTo(plat::TPersistent* dest) const {
  if (auto* other = dynamic_cast<TxAlphaImageList*>(dest)) {
    CopyList(*other, const_cast<TxAlphaImageList&>(*this));
    return;
  }
  plat::TImageList::AssignTo(dest);
}

bool TxAlphaImageList::ImageToBitmap32(int index, plat::TBitmap* bitmap) {
  // Fails on a null bitmap or an index outside 0..Count()-1. GetIconInfo hands back two new
  // bitmaps, and the wrappers below release both on every return.
  if (bitmap == nullptr || index < 0 || index >= Count()) return false;
  plat::UniqueHicon icon(ImageList_GetIcon(Handle(), index, ILD_NORMAL));
  ICONINFO info{};
  if (!icon || !GetIconInfo(icon.get(), &info)) return false;
  const plat::UniqueHbitmap colour(info.hbmColor);
  const plat::UniqueHbitmap mask(info.hbmMask);
  BITMAP shape{};
  if (!colour || GetObjectW(colour.get(), sizeof shape, &shape) == 0) return false;

  // The colour bitmap's pixels as 32-bit rows, alpha included.
  auto image = NewBitmap32(shape.bmWidth, shape.bmHeight);
  const TzFast32 rows = TzFast32::Of(*image);
  BITMAPINFO format{};
  format.bmiHeader.biSize = sizeof format.bmiHeader;
  format.bmiHeader.biWidth = shape.bmWidth;
  // A negative height asks GetDIBits for top-down rows. When the bitmap's rows run bottom-up
  // (negative stride), the height stays positive and the pointer goes to the lowest row in memory.
  // For example, with a height of 16, that is Row(15).
  format.bmiHeader.biHeight = rows.RowStride < 0 ? shape.bmHeight : -shape.bmHeight;
  format.bmiHeader.biPlanes = 1;
  format.bmiHeader.biBitCount = 32;
  format.bmiHeader.biCompression = BI_RGB;
  uint8_t* lowest = rows.RowStride < 0 ? rows.Row(shape.bmHeight - 1) : rows.FirstRow;
  const plat::WindowDc screen(nullptr);
  if (GetDIBits(screen.get(), colour.get(), 0, static_cast<UINT>(shape.bmHeight), lowest, &format, DIB_RGB_COLORS) == 0)
    return false;

  // On systems below major version 6 with a screen under 32 bits per pixel, the colour bitmap can
  // come back with no alpha. In that case, alpha is rebuilt from the bottom-left colour.
  if (SystemVersion().Major < 6 && ScreenBitsPerPixel() < 32) AlphaFromBottomLeftColor(rows);
  bitmap->Assign(image.get());
  return true;
}

// ---- Helpers ----------------------------------------------------------------

TColor ImageListBkToColor(COLORREF color) {
  if (color == CLR_NONE) return plat::clNone;
  if (color == CLR_DEFAULT) return plat::clDefault;
  return static_cast<TColor>(color);
}

bool AlphaFromBottomLeftColor(const TzFast32& pixels) {
  // Returns false, leaving the pixels alone, for an empty picture or when any pixel already has
  // non-zero alpha.
  if (pixels.FirstRow == nullptr || pixels.Width < 1 || pixels.Height < 1) return false;
  for (int y = 0; y < pixels.Height; ++y)
    for (int x = 0; x < pixels.Width; ++x)
      if (pixels.Pixel(x, y)[3] != 0) return false;
  // The key is the pixel at x 0 and y Height-1, with its alpha byte masked off. Pixels of that
  // colour keep alpha 0, and every other pixel becomes opaque with alpha 255.
  const uint32_t key = pixels.ReadPixel(0, pixels.Height - 1) & 0xFFFFFF;
  for (int y = 0; y < pixels.Height; ++y)
    for (int x = 0; x < pixels.Width; ++x)
      if ((pixels.ReadPixel(x, y) & 0xFFFFFF) != key) pixels.Pixel(x, y)[3] = 255;
  return true;
}

int ScreenBitsPerPixel() {
  const plat::WindowDc screen(nullptr);
  return GetDeviceCaps(screen.get(), BITSPIXEL);
}

void DrawImageListState(plat::TCustomImageList* imageList, plat::TBitmap* bitmap, int x, int y, int imageIndex,
                        int blend, TColor tint, int state, int stateCount, plat::TSize& size) {
  if (imageList == nullptr || bitmap == nullptr || bitmap->Width() == 0) return;
  // A state count of at least 1 avoids a division by zero, and the state is clamped into
  // 0..stateCount-1. For example, with a width of 64 and a stateCount of 4, cellWidth is 16, so
  // state 2 reads columns 32 to 48. With a width of 50, cellWidth is 12 and the last 2 columns are
  // never shown.
  stateCount = std::max(stateCount, 1);
  const int cellWidth = imageList->Width() / stateCount;
  const int height = imageList->Height();
  state = std::clamp(state, 0, stateCount - 1);
  size = {cellWidth, height};
  const plat::TRect target{x, y, x + cellWidth, y + height};
  const plat::TRect source{cellWidth * state, 0, cellWidth * (state + 1), height};

  if (auto* alphaList = dynamic_cast<TxAlphaImageList*>(imageList)) {
    auto image = NewBitmap32(imageList->Width(), height);
    // The whole image is converted to 32 bits, but only the source cell is blended into the
    // target. If the conversion fails, the bitmap is left untouched.
    if (!alphaList->ImageToBitmap32(imageIndex, image.get())) return;
    const MaskBackdrop noParent{};
    CopyAlphaBitmapRect(target, source, MaskPixelsOf(bitmap), MaskPixelsOf(image.get()), noParent, false, tint, blend);
    return;
  }
  // Another list draws the whole image over what lies under the cell, and
  // the cell goes back.
  auto canvas = NewBitmap24(imageList->Width(), height);
  // The background under the target is copied into the cell's place in the canvas, so only that
  // cell is drawn over the right backdrop.
  BitBlt(canvas->Canvas().Handle(), source.Left, 0, cellWidth, height, bitmap->Canvas().Handle(), x, y, SRCCOPY);
  imageList->Draw(canvas->Canvas(), 0, 0, imageIndex, true);
  BitBlt(bitmap->Canvas().Handle(), x, y, cellWidth, height, canvas->Canvas().Handle(), source.Left, 0, SRCCOPY);
}

void DrawImageListStateOnDC(plat::TCustomImageList* imageList, HDC dc, int x, int y, int imageIndex, int blend,
                            TColor tint, int state, int stateCount) {
  // The full list width is copied from the dc and written back. The drawn cell sits at the left,
  // and the rest of the copied area is written back as it was read. The cell size that
  // DrawImageListState returns is not used.
  if (imageList == nullptr) return;
  const int width = imageList->Width();
  const int height = imageList->Height();
  auto canvas = NewBitmap24(width, height);
  BitBlt(canvas->Canvas().Handle(), 0, 0, width, height, dc, x, y, SRCCOPY);
  plat::TSize size;
  DrawImageListState(imageList, canvas.get(), 0, 0, imageIndex, blend, tint, state, stateCount, size);
  BitBlt(dc, x, y, width, height, canvas->Canvas().Handle(), 0, 0, SRCCOPY);
}

// ---- Stored data ------------------------------------------------------------

void TxAlphaImageList::WriteData(plat::TStream& stream) const {
  std::vector<TxStoredImage> stored;
  for (int i = 0; i < items_->Count(); ++i) {
    const TxImgListItem& item = *items_->Items(i);
    // Each pixel format is stored narrowed to one byte, and ReadData casts it back.
    stored.push_back({item.ImageFormat(), static_cast<uint8_t>(item.PixelFormat()), item.ImgData().Bytes()});
  }
  WriteImageListData(stream, stored);
}

void TxAlphaImageList::ReadData(plat::TStream& stream) {
  std::vector<TxStoredImage> stored = ReadImageListData(stream);  // raises before anything changes
  // BeginUpdate and EndUpdate bracket the clear and the adds, so the collection is treated as a
  // single update.
  items_->BeginUpdate();
  items_->Clear();
  for (TxStoredImage& image : stored) {
    TxImgListItem* item = items_->Add();
    item->SetImageFormat(image.ImageFormat);
    item->SetPixelFormat(static_cast<plat::TPixelFormat>(image.PixelFormat));
    item->SetImgData(std::move(image.ImgData));
  }
  items_->EndUpdate();
  // Creates the system list if needed and builds the images from the items just read, unless
  // generated_ is already set.
  SetUp();
}

}  // namespace skin
