// TxCheckListBox: skinned items with their check glyphs, the check column
// sized by the skin's glyph, and the header look.
#include "skin/controls/xCheckListBox.h"

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Color.h"
#include "platform/gdi/WinGeometry.h"
#include "platform/text/CodePage.h"
#include "skin/controls/xDisabledLook.h"
#include "skin/engine/xMaskData.h"
#include "skin/engine/xSkinManager.h"
#include "skin/engine/xSkinText.h"
#include "skin/engine/zAlphaGraphics.h"
#include "skin/engine/zFastPixels.h"

namespace skin {

namespace {

// The share of the glyph's own pixels that a disabled list keeps.
constexpr double kDisabledGlyphShare = 0.4;

// Checked and grayed have their own names; unchecked, and any other value, falls through to the
// unchecked glyph.
const char* SmallGlyphName(plat::TCheckBoxState state) {
  switch (state) {
    case plat::cbChecked: return "SMALLCHECKED";
    case plat::cbGrayed: return "SMALLGRAYED";
    case plat::cbUnchecked: break;
  }
  return "SMALLUNCHECKED";
}

}  // namespace

TxCheckListBox::TxCheckListBox(plat::TComponent* owner) : SkinnedListBox<plat::TCheckListBox>(owner) {}

void TxCheckListBox::SetHeaderColor(plat::TColor value) {
  // Each setter returns early on an unchanged value, so setting the same colour or skin causes no
  // repaint.
  if (headerColor_ == value) return;
  headerColor_ = value;
  skinData_->RepaintOwner();
}

void TxCheckListBox::SetHeaderBackgroundColor(plat::TColor value) {
  if (headerBackgroundColor_ == value) return;
  headerBackgroundColor_ = value;
  skinData_->RepaintOwner();
}

void TxCheckListBox::SetHeaderSkin(const std::string& value) {
  if (headerSkin_ == value) return;
  headerSkin_ = value;
  skinData_->RepaintOwner();
}

int TxCheckListBox::CheckGlyphIndex(plat::TCheckBoxState state) const {
  const TxSkinManager* manager = skinData_ ? skinData_->SkinManager() : nullptr;
  // Returns -1 with no skin data, no manager, an inactive skin or a missing mask. Callers treat
  // any negative value as "draw as the system does".
  if (!manager || !skinData_->IsSkinned()) return -1;
  const int index = manager->MaskIndexOf(manager->Tables().FixedIndexes.GlobalInfo, "GLOBALINFO", SmallGlyphName(state));
  return manager->IsValidMaskIndex(index) ? index : -1;
}

plat::TSize TxCheckListBox::CheckSize() const {
  const int glyph = CheckGlyphIndex(plat::cbChecked);
  if (glyph >= 0) {
    // Uses the size of one state cell of the mask, not the whole mask.
    const plat::TPoint size = skinData_->SkinManager()->Tables().GetMaskStateSize(glyph);
    return plat::TSize{size.X, size.Y};
  }
  // Calls the base class explicitly so the fallback reads the system column rather than this
  // override. The 2 subtracted here is the same 2 that CheckColumnWidth adds back.
  const int column = SkinnedListBox<plat::TCheckListBox>::CheckColumnWidth();
  return plat::TSize{column - 2, column - 2};
}

int TxCheckListBox::CheckColumnWidth() const {
  if (CheckGlyphIndex(plat::cbChecked) < 0) return SkinnedListBox<plat::TCheckListBox>::CheckColumnWidth();
  // The column is the glyph width plus 2. For a 13-wide glyph, for example, the column is 15.
  return CheckSize().cx + 2;
}

void TxCheckListBox::DrawItem(int index, const plat::TRect& rect, plat::TOwnerDrawState state) {
  // An index outside the items, such as -1, goes to the base drawing, as does an unskinned list.
  if (skinData_->IsSkinned() && index >= 0 && index < Count())
    DrawSkinnedItem(index, rect, state);
  else
    SkinnedListBox<plat::TCheckListBox>::DrawItem(index, rect, state);
}

void TxCheckListBox::DrawSkinnedItem(int index, const plat::TRect& rect, plat::TOwnerDrawState state) {
  TxCommonData& data = *skinData_;
  // The cached face supplies the background behind transparent glyph pixels, so it is rebuilt
  // first if invalid or absent.
  if (data.CacheInvalid || !data.CacheBmp) PrepareCache();
  plat::TBitmap& cache = *data.CacheBmp;
  const int width = rect.Width(), height = rect.Height();
  // An empty rectangle draws nothing; a zero-sized bitmap would be created otherwise.
  if (width <= 0 || height <= 0) return;
  const int column = CheckColumnWidth();
  // Where the item lies in the cached face, the frame included.
  const int frame = FrameWidth();
  const plat::TPoint inCache{rect.Left + frame, rect.Top + frame};

  // The item is composed in a separate bitmap and copied to the screen in one BitBlt below, so
  // partial drawing is never visible.
  plat::TBitmap item;
  item.SetPixelFormat(plat::pf24bit);
  item.SetSize(width, height);
  plat::TCanvas& canvas = item.Canvas();
  canvas.Font().Assign(&Font());
  canvas.Brush().SetColor(Color());
  canvas.FillRect(plat::Rect(0, 0, width, height));

  const plat::TRect textArea = plat::Rect(column, 0, width, height);
  const bool selected = (state & plat::odSelected) != 0;
  // Only the text area takes the selection colour; the check column keeps the list's colour.
  if (selected) {
    canvas.Brush().SetColor(plat::clHighlight);
    canvas.FillRect(textArea);
    canvas.Font().SetColor(plat::clHighlightText);
  } else {
    canvas.Font().SetColor(Font().Color());
  }
  canvas.Brush().SetStyle(plat::bsClear);

  const int glyph = CheckGlyphIndex(State(index));
  if (glyph >= 0) {
    const TxMaskData& mask = data.SkinManager()->Tables().Masks[glyph];
    const plat::TSize size = CheckSize();
    // The glyph is centred in the row. For a 16-high row and a 13-high glyph, the top is (16 - 13)
    // / 2 = 1.
    const plat::TPoint at{0, (height - size.cy) / 2};
    DrawMaskGlyph(&item, at, 0, 1, mask, FillCacheInfo(&cache, inCache.X, inCache.Y));
    // When disabled, the glyph is blended with the cache's background using kDisabledGlyphShare,
    // which fades it.
    if (!Enabled()) {
      const plat::TRect behind =
          plat::Rect(inCache.X + at.X, inCache.Y + at.Y, inCache.X + at.X + size.cx - 1, inCache.Y + at.Y + size.cy - 1);
      MixBitmapRectKeyed(TzFast24::Of(item), at.X, at.Y, TzFast24::Of(cache), behind, kDisabledGlyphShare,
                         kNoKeyColor);
    }
  } else {
    // Without a skin glyph, the column is first given the cached background and then the system
    // check is drawn over it.
    BitBlt(canvas.Handle(), 0, 0, column, height, cache.Canvas().Handle(), inCache.X, inCache.Y, SRCCOPY);
    DrawCheck(canvas.Handle(), plat::Rect(0, 0, width, height), index);
  }

  // An OnDrawItem handler takes over the text, so none is drawn here.
  if (!OnDrawItem) {
    const std::u16string text = plat::AnsiToWide(Items().Strings(index));
    plat::TRect r = plat::Rect(column + 2, 0, width, height);
    const UINT flags = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
    // Any owner-draw state flag sends the text through DrawTextW in the canvas font's colour,
    // which is the highlight text colour when selected. An item with no flags uses the skinned
    // text drawing, including its hot look.
    if (LOWORD(state) != 0) {
      canvas.SelectFontIntoDc();
      SetBkMode(canvas.Handle(), TRANSPARENT);
      SetTextColor(canvas.Handle(), static_cast<COLORREF>(plat::ColorToRGB(canvas.Font().Color())));
      RECT wr = plat::ToRECT(r);
      DrawTextW(canvas.Handle(), reinterpret_cast<LPCWSTR>(text.c_str()), static_cast<int>(text.size()), &wr, flags);
    } else {
      DrawControlText(canvas, text.c_str(), Enabled(), r, flags, &data, data.IsHot());
    }
  }
  if (state & plat::odFocused) canvas.DrawFocusRect(textArea);
  if (!Enabled())
    ApplyDisabledLook(item, DisabledKind(), FillCacheInfo(&cache, 0, 0), plat::TPoint{rect.Left + 3, rect.Top + 3});

  // Only once the item is complete is it copied to the list's canvas.
  BitBlt(Canvas().Handle(), rect.Left, rect.Top, width, height, canvas.Handle(), 0, 0, SRCCOPY);
  if (OnDrawItem) {
    plat::TRect own = rect;
    // The handler's rectangle starts past the check column plus 2, so custom drawing lands on the
    // text area over the finished item.
    own.Left += column + 2;
    OnDrawItem(this, index, own, state);
  }
}

}  // namespace skin
