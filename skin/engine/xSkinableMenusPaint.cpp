// The skinned menus: the popup backgrounds, the popup menu window, and the
// painters of popup items, dividers, caption items and menu bar items.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiHandles.h"
#include "platform/gdi/ImageList.h"
#include "platform/win/Application.h"
#include "platform/win/Screen.h"
#include "platform/win/ShortCuts.h"
#include "skin/engine/MenuItemMetrics.h"
#include "skin/engine/SkinCommands.h"
#include "skin/engine/SkinMessages.h"
#include "skin/engine/SkinWindowServices.h"
#include "skin/engine/xMaskData.h"
#include "skin/engine/xSectionItems.h"
#include "skin/engine/xSkinFrames.h"
#include "skin/engine/xSkinManager.h"
#include "skin/engine/xSkinText.h"
#include "skin/engine/xSkinableMenus.h"
#include "skin/engine/xVclUtils.h"
#include "skin/engine/zAlphaGraphics.h"
#include "skin/engine/zntUtils.h"

namespace skin {

// Name of the skin section painted as the vertical strip at the popup's left edge; empty means no
// strip is drawn.
std::string ExtraLineSection;
std::u16string ExtraLineCaption;
// Drawn near the bottom of the strip, then reset after each painted background, so a glyph serves
// one popup only.
std::unique_ptr<plat::TBitmap> ExtraLineGlyph;
TxSkinProvider* MDIFormProvider = nullptr;
// Left part of a popup item taken by the margin, glyph and spacing; PaintPopupBg sets it, and
// DrawDivider keeps dividers to the right of it.
int MenuTextIndent = 0;

namespace {

// The background covers the menu window's frame too: client point (x, y)
// is (x + 3, y + 3) in it, or wherever the window's client area really
// starts when the window is known.
constexpr int kFrame = 3;

// Gives the client origin in window coordinates, e.g. window left 100 and client origin 103 on
// screen give x 3; falls back to (3, 3) when there is no window or either call fails.
plat::TPoint ClientOffsetOf(HWND wnd) {
  if (!wnd) return plat::Point(kFrame, kFrame);
  RECT bounds{};
  POINT origin{0, 0};
  if (!GetWindowRect(wnd, &bounds) || !ClientToScreen(wnd, &origin)) return plat::Point(kFrame, kFrame);
  return plat::Point(origin.x - bounds.left, origin.y - bounds.top);
}

// Where a subclassed popup menu window keeps its own procedure.
constexpr wchar_t kOldProcProperty[] = L"QvMenuOldProc";

// One painted popup background, keyed by the first item of the popup's item list and owning its
// bitmap; Wnd is the window known at paint time and may be null.
struct CacheEntry {
  plat::TMenuItem* FirstItem = nullptr;
  std::unique_ptr<plat::TBitmap> Bitmap;
  HWND Wnd = nullptr;
  bool ExtraLine = false;
};

// Shared by every popup; WM_DESTROY of any subclassed popup window empties it all.
std::vector<CacheEntry>& MenuBgCache() {
  static std::vector<CacheEntry> cache;
  return cache;
}

// The view does not own the bitmap; its pointer stays valid until the cache is cleared, since
// moving a unique_ptr in the vector does not move the bitmap.
TzMenuBgData ViewOf(const CacheEntry& entry) {
  return TzMenuBgData{entry.FirstItem, entry.Bitmap.get(), entry.Wnd, entry.ExtraLine};
}

// Empty or negative sizes copy nothing.
void CopyFrom(HDC dst, int x, int y, int w, int h, plat::TBitmap& src, int sx, int sy) {
  if (w > 0 && h > 0) BitBlt(dst, x, y, w, h, src.Canvas().Handle(), sx, sy, SRCCOPY);
}

// Scans the parent's items from the front, or from the back when last is set, and returns the
// first visible one; the item itself when it has no parent, null when no sibling is visible.
plat::TMenuItem* FirstVisibleSibling(plat::TMenuItem& item, bool last) {
  plat::TMenuItem* parent = item.Parent();
  if (!parent) return &item;
  const int count = parent->Count();
  for (int k = 0; k < count; ++k) {
    plat::TMenuItem* sibling = parent->Items(last ? count - 1 - k : k);
    if (sibling->Visible()) return sibling;
  }
  return nullptr;
}

// Left, and any value not listed, gives DT_LEFT.
UINT AlignmentFlag(plat::TAlignment alignment) {
  switch (alignment) {
    case plat::taRightJustify:
      return DT_RIGHT;
    case plat::taCenter:
      return DT_CENTER;
    case plat::taLeftJustify:
      break;
  }
  return DT_LEFT;
}

}  // namespace

int MenuBgCacheCount() { return static_cast<int>(MenuBgCache().size()); }

void ClearMenuBgCache() { MenuBgCache().clear(); }

// Windows whose procedure is replaced by InitPopupWindow land here; the original procedure is
// found through the window property.
LRESULT CALLBACK PopupMenuWndProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  const auto oldProc = reinterpret_cast<WNDPROC>(GetPropW(wnd, kOldProcProperty));
  switch (msg) {
    case WM_ERASEBKGND:
    case WM_NCPAINT:
      return 1;  // the item painter draws the frame and the background
    case WM_DESTROY:
      // Clears the whole cache, not just this window's entry.
      ClearMenuBgCache();
      break;
    case WM_NCDESTROY:
      // The window goes: give it its own procedure back with the property.
      if (oldProc) {
        SetWindowLongPtrW(wnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(oldProc));
        RemovePropW(wnd, kOldProcProperty);
      }
      break;
    default:
      break;
  }
  // Messages reach the original procedure, WM_NCDESTROY included after it is restored; with no
  // stored procedure the default one answers.
  return oldProc ? CallWindowProcW(oldProc, wnd, msg, wParam, lParam) : DefWindowProcW(wnd, msg, wParam, lParam);
}

// --- Backgrounds ---

bool TxSkinableMenus::GetPopupBg(plat::TMenuItem* item, int width, TzMenuBgData& entry, HWND wnd, int height) {
  // The output is reset first, so a false return leaves an empty view.
  entry = TzMenuBgData{};
  std::vector<CacheEntry>& cache = MenuBgCache();
  // With no item the lookup is by window only and never paints.
  if (!item) {
    if (!wnd) return false;
    for (const CacheEntry& cached : cache) {
      if (cached.Wnd != wnd) continue;
      entry = ViewOf(cached);
      return true;
    }
    return false;
  }
  // Items of one popup share the background of the parent's first item, even when that item is
  // hidden.
  plat::TMenuItem* key = item->Parent() && item->Parent()->Count() > 0 ? item->Parent()->Items(0) : item;
  // The first pass looks up; on a miss with a positive width it paints and the second pass finds
  // the new entry.
  for (int attempt = 0; attempt < 2; ++attempt) {
    for (const CacheEntry& cached : cache) {
      if (cached.FirstItem != key) continue;
      entry = ViewOf(cached);
      return true;
    }
    // A zero or negative width never paints, so the lookup just fails.
    if (width <= 0 || attempt > 0) return false;
    PaintPopupBg(key, width, wnd, height);
  }
  return false;
}

void TxSkinableMenus::PaintPopupBg(plat::TMenuItem* firstItem, int width, HWND wnd, int height) {
  CacheEntry made;
  made.FirstItem = firstItem;
  // ExtraLineWidthOf reads this view before the bitmap exists, so the strip's width is known
  // before painting.
  made.ExtraLine = firstItem && ExtraLineAsked(*firstItem);
  made.Wnd = wnd;
  const int extra = ExtraLineWidthOf(ViewOf(made));
  made.Bitmap = NewBitmap24(width, height);
  plat::TBitmap& bg = *made.Bitmap;
  // With Margin 2, a 16-pixel glyph and Spacing 4 the indent is 22; 16 is used when there is no
  // first item.
  MenuTextIndent = Margin + (firstItem ? MenuItemGlyphSize(*firstItem).cx : 16) + Spacing;
  const int border = SkinBorderWidth();
  // Holes are filled only from a border mask below; InitPopupWindow cuts them out of the window
  // region.
  holes_.clear();
  const int section = owner_ ? owner_->SectionIndexOf("MAINMENU") : -1;
  // Without a MAINMENU section the bitmap stays as made and no holes are added.
  if (section >= 0) {
    const plat::TRect whole = plat::Rect(0, 0, width, height);
    PaintSectionBackground(section, "MAINMENU", EmptyCacheInfo, 0, whole, plat::Point(0, 0), &bg, owner_, -1, -1,
                           kSkinKeyColor);
    const std::string& icoLine = owner_->MenuSupport().IcoLineSkin;
    const int icoSection = icoLine.empty() ? -1 : owner_->SectionIndexOf(icoLine);
    // The icon column is MenuTextIndent wide, spans the height inside the top and bottom borders,
    // and sits right of the extra strip.
    if (icoSection >= 0 && height - 2 * border > 0) {
      std::unique_ptr<plat::TBitmap> column = NewBitmap24(MenuTextIndent, height - 2 * border);
      DrawSectionItem(icoSection, icoLine, FillCacheInfo(&bg, extra + border, border), true, 0,
                      plat::Rect(0, 0, column->Width(), column->Height()), plat::Point(0, 0), column.get(), owner_, -1,
                      -1);
      CopyFrom(bg.Canvas().Handle(), extra + border, border, column->Width(), column->Height(), *column, 0, 0);
    }
    const int mask = owner_->MaskIndexOf(section, "MAINMENU", "BORDERSMASK");
    // The border mask goes over the icon column but under the extra strip drawn next, which is
    // copied inside the borders.
    if (mask >= 0) DrawMaskSlices(&bg, whole, false, EmptyCacheInfo, owner_->Tables().Masks[mask], 0, false);
    const int lineSection = ExtraLineSection.empty() ? -1 : owner_->SectionIndexOf(ExtraLineSection);
    if (extra > 0 && lineSection >= 0 && height - 2 * border > 0) {
      std::unique_ptr<plat::TBitmap> line = NewBitmap24(extra, height - 2 * border);
      DrawSectionItem(lineSection, ExtraLineSection, FillCacheInfo(&bg, border, border), true, 0,
                      plat::Rect(0, 0, line->Width(), line->Height()), plat::Point(0, 0), line.get(), owner_, -1, -1);
      // The caption starts 12 pixels above the bottom; a glyph sits 12 pixels above the bottom and
      // pushes the caption up, e.g. a 32-pixel glyph has its top at height - 44 and the caption at
      // height - 52.
      int textBottom = 12;
      if (ExtraLineGlyph && !ExtraLineGlyph->Empty()) {
        line->Canvas().Draw((line->Width() - ExtraLineGlyph->Width()) / 2,
                            line->Height() - 12 - ExtraLineGlyph->Height(), *ExtraLineGlyph);
        textBottom = ExtraLineGlyph->Height() + 20;
      }
      if (!ExtraLineCaption.empty()) {
        const plat::TFont& font = owner_->MenuSupport().ExtraLineFont();
        LOGFONTW logFont{};
        logFont.lfHeight = font.Size();
        // Both angles are in tenths of a degree, turning the caption by 270 degrees.
        logFont.lfEscapement = 2700;
        logFont.lfOrientation = 2700;
        logFont.lfWeight = FW_NORMAL;
        logFont.lfItalic = (font.Style() & plat::fsItalic) ? 1 : 0;
        logFont.lfUnderline = (font.Style() & plat::fsUnderline) ? 1 : 0;
        logFont.lfStrikeOut = (font.Style() & plat::fsStrikeOut) ? 1 : 0;
        logFont.lfCharSet = font.Charset();
        const std::u16string face(font.Name().begin(), font.Name().end());
        // At most LF_FACESIZE - 1 characters are copied, so the zeroed LOGFONTW keeps its
        // terminator.
        std::copy_n(face.begin(), std::min<size_t>(face.size(), LF_FACESIZE - 1),
                    reinterpret_cast<char16_t*>(logFont.lfFaceName));
        plat::TCanvas& canvas = line->Canvas();
        canvas.Font().AssignLogFont(logFont);
        canvas.Font().SetColor(owner_->Tables().Sections[lineSection].FontColor[0]);
        canvas.Brush().SetStyle(plat::bsClear);
        // Turned text is as wide as its height, so this centres it across the strip.
        const int x = (line->Width() - canvas.TextHeight(ExtraLineCaption)) / 2;
        canvas.TextRect(plat::Rect(0, 0, line->Width(), line->Height()), x, line->Height() - textBottom,
                        ExtraLineCaption);
      }
      CopyFrom(bg.Canvas().Handle(), border, border, line->Width(), line->Height(), *line, 0, 0);
    }
    if (mask >= 0) {
      const TxMaskData& data = owner_->Tables().Masks[mask];
      AddMaskCornerHoles(holes_, width, data, ManagerMasterBitmap(data), 0, false);
      // Corner holes for the top edge at y 0 and for the bottom edge at the mask's bottom height
      // above the window bottom.
      AddMaskCornerHoles(holes_, width, data, ManagerMasterBitmap(data), height - owner_->MaskWB(mask), true);
    }
  }
  ExtraLineGlyph.reset();
  // bg stays valid after the move below, because the cache entry takes over the same bitmap.
  if (wnd) InitPopupWindow(wnd, &bg);
  MenuBgCache().push_back(std::move(made));
}

void TxSkinableMenus::InitPopupWindow(HWND wnd, plat::TBitmap* background) {
  // busy_ blocks reentry while the region is being set.
  if (busy_ || !wnd) return;
  // A window already running PopupMenuWndProc is not subclassed again, so the stored original
  // procedure is never overwritten with PopupMenuWndProc.
  if (reinterpret_cast<WNDPROC>(GetWindowLongPtrW(wnd, GWLP_WNDPROC)) != PopupMenuWndProc) {
    const LONG_PTR oldProc = GetWindowLongPtrW(wnd, GWLP_WNDPROC);
    SetPropW(wnd, kOldProcProperty, reinterpret_cast<HANDLE>(oldProc));
    SetWindowLongPtrW(wnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(PopupMenuWndProc));
  }
  if (!background) return;
  // A window that answers the deferred-paint command with nonzero keeps its current region.
  if (SendSkinCmdToWnd(wnd, SMC_SETPAINTDEFERRED, 0) != 0) return;
  SendSkinCmdToWnd(wnd, SMC_MENUBORDERDRAWN, 0);
  busy_ = true;
  // The region is the whole background minus each hole collected by PaintPopupBg.
  plat::UniqueHrgn region(CreateRectRgn(0, 0, background->Width(), background->Height()));
  for (const plat::TRect& hole : holes_) {
    plat::UniqueHrgn cut(CreateRectRgn(hole.Left, hole.Top, hole.Right, hole.Bottom));
    CombineRgn(region.get(), region.get(), cut.get(), RGN_DIFF);
  }
  // The window owns the region from here on. The window repaints when it
  // can; no messages are pumped from inside an item's painting.
  if (SetWindowRgn(wnd, region.get(), TRUE)) static_cast<void>(region.release());
  busy_ = false;
}

// --- Popup items ---

void TxSkinableMenus::PostSkinMenuPopup(plat::TMenuItem& item) {
  // Asks the application window to handle the popup later when the item was painted without a
  // known window.
  plat::TApplication* application = plat::detail::CurrentApplication();
  const HWND target = application ? application->Handle() : nullptr;
  if (!target) return;
  MSG waiting;
  // At most one such message is left pending; one already queued in the range suppresses another.
  if (PeekMessageW(&waiting, target, CM_SKINMENUPOPUP, CM_SKINMENUWINDOW, PM_NOREMOVE)) return;
  // The item travels as a raw pointer, so it must still exist when the message is handled.
  PostMessageW(target, CM_SKINMENUPOPUP, 0, reinterpret_cast<LPARAM>(&item));
}

void TxSkinableMenus::DrawPopupItem(plat::TMenuItem& item, HDC dc, const RECT& rect, plat::TOwnerDrawState state) {
  if (!active_ || !owner_) return;
  const plat::TRect r = plat::Rect(rect.left, rect.top, rect.right, rect.bottom);
  // With no window for the DC, the popup's size is measured from its items plus the borders on
  // both sides.
  HWND wnd = WindowFromDC(dc);
  plat::TRect windowRect;
  if (wnd) {
    RECT screen{};
    GetWindowRect(wnd, &screen);
    windowRect = plat::Rect(screen.left, screen.top, screen.right, screen.bottom);
  } else {
    plat::TCanvas canvas;
    canvas.SetHandle(dc);
    windowRect = plat::Rect(0, 0, PopupWidth(canvas, item) + 2 * BorderWidth, PopupHeight(canvas, item) + 2 * BorderWidth);
    canvas.SetHandle(nullptr);
  }
  // The same offset is used by every copy from the background below.
  frame_ = ClientOffsetOf(wnd);
  TzMenuBgData entry;
  GetPopupBg(&item, windowRect.Width(), entry, wnd, windowRect.Height());
  plat::TBitmap* bg = entry.Bitmap;
  const int extra = ExtraLineWidthOf(entry);
  // Items in later columns get no strip offset; the strip belongs to the first column only.
  const int first = ItemInLaterColumn(item) ? 0 : 1;
  // Window frames are not painted by the window itself, so each item paints its slice of frame
  // straight onto the whole-window DC.
  if (wnd && bg) {
    const plat::WholeWindowDc windowDc(wnd);
    if (HDC frame = windowDc.get()) {
      const int gw = bg->Width();
      const int gh = bg->Height();
      // The item's row in window coordinates, since the DC covers the whole window.
      const int top = frame_.Y + r.Top;
      // Only the first visible item paints the top border and only the last visible one the bottom
      // border.
      if (FirstVisibleSibling(item, false) == &item) CopyFrom(frame, 0, 0, gw, BorderWidth, *bg, 0, 0);
      if (FirstVisibleSibling(item, true) == &item)
        CopyFrom(frame, 0, gh - BorderWidth, gw, BorderWidth, *bg, 0, gh - BorderWidth);
      // The left slice covers the strip and the wider of the two border widths.
      const int left = extra * first + std::max(SkinBorderWidth(), BorderWidth);
      CopyFrom(frame, 0, top, left, r.Height(), *bg, 0, top);
      CopyFrom(frame, gw - BorderWidth, top, BorderWidth, r.Height(), *bg, gw - BorderWidth, top);
    }
  } else if (!wnd) {
    // Without a window the frame is left to the posted message.
    PostSkinMenuPopup(item);
  }
  // Dividers are drawn even without a background; caption and normal items need one.
  switch (MenuItemKindOf(item.Caption())) {
    case TxMenuItemKind::Divider:
      DrawDivider(dc, r, entry, item);
      return;
    case TxMenuItemKind::Caption:
      if (bg) DrawCaptionItem(dc, r, entry, item);
      return;
    case TxMenuItemKind::Normal:
      break;
  }
  if (!bg) return;
  DrawItemFace(item, dc, r, state, entry, extra * first);
}

void TxSkinableMenus::DrawItemFace(plat::TMenuItem& item, HDC dc, const plat::TRect& r, plat::TOwnerDrawState state,
                                   const TzMenuBgData& entry, int extra) {
  plat::TBitmap& bg = *entry.Bitmap;
  const plat::TMenuItem* parent = item.Parent();
  const int index = parent ? parent->IndexOf(&item) : 0;
  // Bottom of the item area inside the background.
  const int bottom = bg.Height() - 6;
  // When the next item starts a new column, or this last item ends above the bottom, the gap below
  // the item is filled with background.
  const bool nextBreaks = parent && index + 1 < parent->Count() &&
                          parent->Items(index + 1)->Break() != plat::TMenuBreak::mbNone;
  const bool lastBelow = parent && index == parent->Count() - 1 && r.Bottom < bottom;
  if (nextBreaks || lastBelow)
    CopyFrom(dc, r.Left, r.Bottom, r.Width(), bottom - r.Bottom, bg, r.Left + frame_.X, r.Bottom + frame_.Y);
  // An item that starts a column paints the 4-pixel strip to its left, down to the bottom.
  if (item.Break() != plat::TMenuBreak::mbNone) CopyFrom(dc, r.Left - 4, r.Top, 4, bottom, bg, r.Left - 4 + frame_.X, r.Top + frame_.Y);

  const bool enabled = item.Enabled();
  const bool selected = (state & plat::odSelected) != 0;
  // Hot needs the item enabled, whether selected or hot-lit.
  const bool hot = enabled && (state & (plat::odSelected | plat::odHotLight)) != 0;
  // The face excludes the strip offset; a zero-size face paints nothing.
  std::unique_ptr<plat::TBitmap> face = NewBitmap24(r.Width() - extra, r.Height());
  if (face->Width() <= 0 || face->Height() <= 0) return;
  const int section = owner_->SectionIndexOf("MENUITEM");
  if (section >= 0)
    DrawSectionItem(section, "MENUITEM", FillCacheInfo(&bg, frame_.X, frame_.Y), true, enabled && selected ? 1 : 0,
                    plat::Rect(0, 0, face->Width(), face->Height()), plat::Point(extra + r.Left, r.Top), face.get(),
                    owner_, -1, -1);

  plat::TCustomImageList* images = ImagesOf(item);
  const bool hasImage = images && item.ImageIndex() >= 0 && item.ImageIndex() < images->Count();
  // A check mark is drawn only when no image stands in its place; radio items try RADIOCHECKED,
  // others CHECK, both falling back to BOXCHECKED.
  if ((state & plat::odChecked) && !hasImage) {
    int mask = owner_->MaskIndexOfExact("GLOBALINFO", item.RadioItem() ? "RADIOCHECKED" : "CHECK");
    if (mask < 0) mask = owner_->MaskIndexOfExact("GLOBALINFO", "BOXCHECKED");
    if (mask >= 0) {
      const TxMaskData& data = owner_->Tables().Masks[mask];
      DrawMaskGlyph(face.get(), plat::Point(Margin, (r.Height() - data.StateHeight()) / 2), enabled && selected ? 1 : 0,
                    1, data, FillCacheInfo(face.get(), 0, 0));
    }
  }
  const plat::TSize glyph = MenuItemGlyphSize(item);
  if (hasImage) {
    // The vertical centring offset is also used as the left offset, so the image sits in a square
    // cell.
    const int t = (face->Height() - images->Height()) / 2;
    if (state & plat::odChecked) {
      const int pressed = owner_->SectionIndexOf("SPEEDBUTTON_SMALL");
      if (pressed >= 0) {
        // The pressed frame reaches one pixel past the image on each side.
        const plat::TRect around = plat::Rect(t - 1, t - 1, t + images->Width() + 1, t + images->Height() + 1);
        DrawSectionItem(pressed, "SPEEDBUTTON_SMALL", FillCacheInfo(face.get(), 0, 0), true, 2, around,
                        plat::Point(0, 0), face.get(), owner_, -1, -1);
      }
    }
    images->Draw(face->Canvas(), t, t, item.ImageIndex(), true);
  }

  plat::TCanvas& canvas = face->Canvas();
  SelectMenuFont(canvas, &item);
  if (state & plat::odDefault) canvas.Font().SetStyle(plat::fsBold);
  plat::TRect textRect = plat::Rect(0, 0, r.Width(), r.Height());
  // Text starts past the glyph, both margins and the spacing.
  textRect.Left += glyph.cx + 2 * Margin + Spacing;
  std::u16string caption = item.Caption();
  UINT flags = AlignmentFlag(Alignment);
  // A caption starting with a backspace loses it, gets six trailing spaces and is right-aligned,
  // e.g. u"\bHelp" becomes u"Help      ".
  if (!caption.empty() && caption.front() == u'\b') {
    caption = caption.substr(1) + u"      ";
    flags = DT_RIGHT;
  }
  flags |= DT_VCENTER | DT_SINGLELINE | DT_EXPANDTABS | DT_NOCLIP;
  if (state & plat::odNoAccel) flags |= DT_HIDEPREFIX;
  DrawSectionTextAlt(canvas, caption.c_str(), enabled, textRect, flags, section, hot, owner_);
  const std::u16string shortCut = ShortCutText(item.ShortCut());
  if (!shortCut.empty()) {
    // DT_CALCRECT only measures; the shortcut is then right-aligned 8 pixels before the face's
    // right edge.
    plat::TRect measure = plat::Rect(0, 0, 0, 0);
    canvas.SelectFontIntoDc();
    DrawTextStr(canvas.Handle(), shortCut, measure, DT_CALCRECT | DT_SINGLELINE | DT_EXPANDTABS);
    const plat::TRect place =
        plat::Rect(face->Width() - 8 - measure.Width(), 0, face->Width() - 8, face->Height());
    DrawSectionTextAlt(canvas, shortCut.c_str(), enabled, place, DT_SINGLELINE | DT_VCENTER, section, hot, owner_);
  }
  // The handler draws after the built-in painting and sees face coordinates.
  if (OnDrawItem) OnDrawItem(item, canvas, plat::Rect(0, 0, face->Width(), face->Height()), state, TxMenuItemType::smNormal);
  if (!enabled) {
    // 40 per cent of the item over 60 per cent of the menu's background.
    std::unique_ptr<plat::TBitmap> under = NewBitmap24(face->Width(), face->Height());
    // under takes the background at the same place as the face, so the disabled item fades into
    // the menu.
    CopyFrom(under->Canvas().Handle(), 0, 0, face->Width(), face->Height(), bg, extra + r.Left + frame_.X,
             r.Top + frame_.Y);
    MixBitmapRectKeyed(TzFast24::Of(*face), 0, 0, TzFast24::Of(*under),
                       plat::Rect(0, 0, face->Width() - 1, face->Height() - 1), 0.4, kSkinKeyColor);
  }
  CopyFrom(dc, extra + r.Left, r.Top, face->Width(), face->Height(), *face, 0, 0);
  // The first item of a menu with a strip repaints the strip column for the whole height from the
  // background.
  if (index == 0 && extra > 0) CopyFrom(dc, 0, 0, extra + 3, bg.Height(), bg, frame_.X, frame_.Y);
}

void TxSkinableMenus::DrawDivider(HDC dc, const plat::TRect& r, const TzMenuBgData& entry, plat::TMenuItem& item) {
  const int section = owner_->SectionIndexOf("DIVIDERV");
  const int mask = section >= 0 ? owner_->MaskIndexOf(section, "DIVIDERV", "BORDERSMASK") : -1;
  // Without a DIVIDERV border mask the divider is a grey and white bevel around the item
  // rectangle.
  if (mask < 0) {
    plat::TRect frame = r;
    int count = 1;
    DrawBevelFrame(dc, frame, 0x808080, 0xFFFFFF, count);
    return;
  }
  if (r.Width() <= 0 || r.Height() <= 0) return;
  const int extra = ExtraLineWidthOf(entry);
  std::unique_ptr<plat::TBitmap> line = NewBitmap24(r.Width(), r.Height());
  // The divider starts as the background under it, so the mask is drawn over the menu's own look.
  if (entry.Bitmap) CopyFrom(line->Canvas().Handle(), 0, 0, r.Width(), r.Height(), *entry.Bitmap, r.Left + frame_.X, r.Top + frame_.Y);
  plat::TRect place = plat::Rect(extra + Margin + Spacing, 0, r.Width() - (extra + 2 * Margin + Spacing), r.Height());
  // The divider never starts left of the icon column, e.g. with no strip, Margin 2, Spacing 4 and
  // indent 22 it starts at 24.
  place.Left = std::max(place.Left, extra + MenuTextIndent + 2);
  if (place.Right > place.Left)
    DrawMaskSlices(line.get(), place, true, FillCacheInfo(line.get(), 0, 0), owner_->Tables().Masks[mask], 0, false);
  CopyFrom(dc, r.Left, r.Top, r.Width(), r.Height(), *line, 0, 0);
  (void)item;
}

void TxSkinableMenus::DrawCaptionItem(HDC dc, const plat::TRect& r, const TzMenuBgData& entry, plat::TMenuItem& item) {
  if (r.Width() <= 0 || r.Height() <= 0) return;
  plat::TBitmap& bg = *entry.Bitmap;
  const int extra = ExtraLineWidthOf(entry);
  std::unique_ptr<plat::TBitmap> face = NewBitmap24(r.Width(), r.Height());
  const HDC faceDc = face->Canvas().Handle();
  // One column past the strip is copied so the caption face does not cover the strip's edge.
  if (extra > 0) CopyFrom(faceDc, 0, 0, extra + 1, r.Height(), bg, r.Left + frame_.X, r.Top + frame_.Y);
  // One-pixel border strips are taken from the background around the caption face.
  CopyBorderStrips(faceDc, 0, 0, r.Width(), r.Height(), bg.Canvas().Handle(), r.Left + frame_.X, r.Top + frame_.Y, 1);
  const plat::TRect inner = plat::Rect(extra + 1, 1, r.Width() - 1, r.Height() - 1);
  const int toolbar = owner_->SectionIndexOf("TOOLBAR");
  if (toolbar >= 0 && !inner.IsEmpty())
    DrawSectionItem(toolbar, "TOOLBAR", FillCacheInfo(&bg, frame_.X, frame_.Y), true, 0, inner,
                    plat::Point(extra + r.Left, r.Top), face.get(), owner_, -1, -1);
  face->Canvas().Font().Assign(&CaptionFont());
  const std::u16string& caption = item.Caption();
  // Skips leading dashes, then takes characters up to the next dash, e.g. "--Tools--" gives
  // "Tools" and "Edit-View" gives "Edit".
  std::u16string word;
  for (char16_t c : caption) {
    if (c == u'-') {
      if (!word.empty()) break;
      continue;
    }
    word += c;
  }
  DrawSectionTextAlt(face->Canvas(), word.c_str(), true, plat::Rect(extra, 0, r.Width(), r.Height()),
                     DT_CENTER | DT_VCENTER | DT_SINGLELINE, toolbar, false, DefaultManager());
  CopyFrom(dc, r.Left, r.Top, r.Width(), r.Height(), *face, 0, 0);
}

// --- Menu bar items ---

void TxSkinableMenus::DrawBarItem(plat::TMenuItem& item, HDC dc, const RECT& rect, plat::TOwnerDrawState state) {
  if (!owner_) return;
  const plat::TRect r = plat::Rect(rect.left, rect.top, rect.right, rect.bottom);
  if (r.Width() <= 0 || r.Height() <= 0) return;
  const bool enabled = item.Enabled();
  const bool hot = (state & (plat::odSelected | plat::odHotLight)) != 0;
  // The bar's own face: the "MENULINE" section behind the "MENUITEM" face,
  // both painted for the item's place on the bar.
  std::unique_ptr<plat::TBitmap> face = NewBitmap24(r.Width(), r.Height());
  const plat::TRect whole = plat::Rect(0, 0, r.Width(), r.Height());
  const int line = owner_->SectionIndexOf("MENULINE");
  if (line >= 0)
    PaintSectionBackground(line, "MENULINE", EmptyCacheInfo, 0, whole, plat::Point(r.Left, 0), face.get(), owner_, -1,
                           -1, kSkinKeyColor);
  // A copy of the plain bar face is kept as the MENUITEM section's background and as the blend
  // source for disabled items.
  std::unique_ptr<plat::TBitmap> behind = NewBitmap24(r.Width(), r.Height());
  CopyFrom(behind->Canvas().Handle(), 0, 0, r.Width(), r.Height(), *face, 0, 0);
  const int section = owner_->SectionIndexOf("MENUITEM");
  if (section >= 0 && hot && enabled)
    DrawSectionItem(section, "MENUITEM", FillCacheInfo(behind.get(), 0, 0), true, 1, whole, plat::Point(0, 0),
                    face.get(), owner_, -1, -1);
  plat::TRect glyph = plat::Rect(0, 0, 0, 0);
  plat::TCustomImageList* images = ImagesOf(item);
  plat::TCanvas& canvas = face->Canvas();
  if (images && item.ImageIndex() >= 0 && item.ImageIndex() < images->Count()) {
    // The image is centred vertically 3 pixels from the left; the glyph rectangle adds 3 pixels
    // after it and stays empty without an image.
    glyph.Top = (r.Height() - images->Height()) / 2;
    glyph.Left = 3;
    glyph.Right = glyph.Left + images->Width() + 3;
    images->Draw(canvas, glyph.Left, glyph.Top, item.ImageIndex(), true);
  }
  SelectMenuFont(canvas, &item);
  canvas.Font().SetStyle((state & plat::odDefault) ? plat::fsBold : 0);
  plat::TRect textRect = plat::Rect(Margin + glyph.Width(), 0, r.Width() - Margin, r.Height());
  UINT flags = AlignmentFlag(Alignment) | DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_EXPANDTABS | DT_NOCLIP;
  if (state & plat::odNoAccel) flags |= DT_HIDEPREFIX;
  // Text takes its colours from the MENULINE section and counts as hot only when enabled.
  DrawSectionText(canvas, item.Caption().c_str(), true, textRect, flags, line, enabled && hot, owner_);
  if (OnDrawItem) OnDrawItem(item, canvas, glyph, state, TxMenuItemType::smTopLine);
  // A disabled item is blended toward the plain bar face kept in behind.
  if (!enabled) BlendBitmapRect(TzFast24::Of(*face), TzFast24::Of(*behind), 102, whole, plat::Point(0, 0));
  CopyFrom(dc, r.Left, r.Top, r.Width(), r.Height(), *face, 0, 0);
}

}  // namespace skin
