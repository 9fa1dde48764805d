/*
 * Skins native tab controls, page controls and their pages. A tab control's erase runs
 * PaintControl. It fills the skin data's cache with the parent background along the tab strip,
 * then the unselected tabs row by row through PaintStrip, then the body section. The cache goes to
 * the window around the selected tab, which is painted last into its own bitmap. PaintTab draws a
 * tab's section frame and PaintTabContent its image and caption, rotated for left and right tabs.
 * UpdateUpDown keeps a spin wrapper on the up-down child. Page controls wrap each child page in a
 * TzPageWnd held in the global PageWnds list, which ReleasePageWrappers frees; pages paint their
 * background from the parent's.
 */
#include "skin/windows/zTabWnd.h"

#include <commctrl.h>

#include <algorithm>

#include "platform/gdi/Color.h"
#include "platform/win/Control.h"
#include "platform/win/WinControl.h"
#include "skin/engine/SkinBgInfo.h"
#include "skin/engine/SkinCommands.h"
#include "skin/engine/xBgExchange.h"
#include "skin/engine/xCommonData.h"
#include "skin/engine/xFormChange.h"
#include "skin/engine/xSectionItems.h"
#include "skin/engine/xSkinManager.h"
#include "skin/engine/xSkinText.h"
#include "skin/engine/zAlphaGraphics.h"

namespace skin {

// Created by WrapPageProc on the first page it wraps and deleted by ReleasePageWrappers, so null
// means no page has been wrapped since start or the last release.
std::vector<std::unique_ptr<TzPageWnd>>* PageWnds = nullptr;

namespace {

// Room for a tab's caption; a longer one is cut.
constexpr int kTabTextCapacity = 4096;

// True while PrintDC() returns a DC; erase messages then skip painting.
bool AnimationRuns() { return PrintDC() != nullptr; }

// The window's font, else the GUI font, as a description.
LOGFONTW WindowFontOf(HWND wnd) {
  LOGFONTW lf{};
  auto font = reinterpret_cast<HFONT>(SendMessageW(wnd, WM_GETFONT, 0, 0));
  // A null WM_GETFONT result means the control uses the system font, so the stock GUI font is
  // described instead.
  if (!font) font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  GetObjectW(font, sizeof lf, &lf);
  return lf;
}

TSkinCacheInfo ParentBackgroundOf(const TxCommonData& data, HWND wnd) {
  // An owner control with a form-library parent supplies the background itself; otherwise it is
  // read from the window's parent.
  if (data.OwnerControl && data.OwnerControl->Parent()) return data.ReadParentBackground();
  return ReadWindowParentBackground(wnd);
}

}  // namespace

// --- TzTabControlWnd ---

TzTabControlWnd::~TzTabControlWnd() {
  // The window is given back before the spin wrapper is freed, and Detached is set so no later
  // call treats this wrapper as skinned.
  if (!Detached) {
    GiveWindowBack(*this);
    Detached = true;
  }
  UpDownWnd.reset();
}

bool TzTabControlWnd::Skinned() const { return !Detached && SkinData && SkinData->IsSkinned(false); }

int TzTabControlWnd::TabCount() const { return static_cast<int>(SendMessageW(Handle, TCM_GETITEMCOUNT, 0, 0)); }

int TzTabControlWnd::SelectedTab() const { return static_cast<int>(SendMessageW(Handle, TCM_GETCURSEL, 0, 0)); }

TabPosition TzTabControlWnd::Position() const {
  return TabPositionOfStyle(static_cast<uint32_t>(GetWindowLongPtrW(Handle, GWL_STYLE)));
}

int TzTabControlWnd::TabStyle() const {
  return TabStyleOfStyle(static_cast<uint32_t>(GetWindowLongPtrW(Handle, GWL_STYLE)));
}

void TzTabControlWnd::GetDisplayRect(plat::TRect& r) {
  RECT rc{0, 0, WndSize.cx, WndSize.cy};
  SendMessageW(Handle, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&rc));
  // TCM_ADJUSTRECT with FALSE turns the window rectangle into the display area, whose top is then
  // lowered by 2: (4,24,396,296) becomes (4,26,396,296).
  r = plat::Rect(rc.left, rc.top + 2, rc.right, rc.bottom);
}

void TzTabControlWnd::GetBodyRect(plat::TRect& r) {
  plat::TRect display;
  GetDisplayRect(display);
  r = TabBodyRect(plat::Rect(0, 0, WndSize.cx, WndSize.cy), display, Position(), TabCount() > 0);
}

plat::TRect TzTabControlWnd::TabRect(int index, bool active) const {
  const int count = TabCount();
  // With no selected tab even a valid index yields an empty rectangle, so PaintTab then draws
  // nothing.
  if (index < 0 || index >= count || SelectedTab() < 0) return {};
  RECT item{};
  SendMessageW(Handle, TCM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
  return TabPaintRect(plat::Rect(item.left, item.top, item.right, item.bottom), active, Position(), TabStyle());
}

std::string TzTabControlWnd::BodySection() const {
  // A control without tabs paints its body from the CHECKBOX section.
  if (TabCount() == 0) return "CHECKBOX";
  // Only PAGECONTROL gets a variant for the tab position; any other section is used as it stands.
  if (SkinData->SkinSection() != "PAGECONTROL") return SkinData->SkinSection();
  switch (Position()) {
    case TabPosition::Top: return "PAGECONTROL";
    case TabPosition::Bottom: return "PAGECONTROLBOTTOM";
    case TabPosition::Left: return "PAGECONTROLLEFT";
    case TabPosition::Right: return "PAGECONTROLRIGHT";
  }
  return "PAGECONTROL";
}

std::string TzTabControlWnd::TabSection() const {
  TxSkinManager* manager = SkinData->SkinManager();
  // A skin without a TABTOP section gets an empty name, so tabs get no frame from PaintTab, only
  // their content.
  if (!manager || manager->SectionIndexOf("TABTOP") < 0) return {};
  // Styles 1 and 2 use the button sections whatever the tab position.
  switch (TabStyle()) {
    case 1: return "BUTTON";
    case 2: return "TOOLBUTTON";
    default: break;
  }
  switch (Position()) {
    case TabPosition::Top: return "TABTOP";
    case TabPosition::Bottom: return "TABBOTTOM";
    case TabPosition::Left: return "TABLEFT";
    case TabPosition::Right: return "TABRIGHT";
  }
  return "TABTOP";
}

void TzTabControlWnd::UpdateUpDown() {
  if (!Skinned()) return;
  // Only the first up-down child is looked for.
  HWND upDown = FindWindowExW(Handle, nullptr, UPDOWN_CLASSW, nullptr);
  // A wrapper still attached to the same arrows stays: this runs on every
  // erase.
  if (upDown && UpDownWnd && UpDownWnd->Handle == upDown && !UpDownWnd->Detached) return;
  UpDownWnd.reset();
  // The spin wrapper gets no skin data of its own, only the manager and the UPDOWNBTN section.
  if (upDown) UpDownWnd = TzMainWnd::Wrap<TzSpinWnd>(upDown, nullptr, SkinData->SkinManager(), "UPDOWNBTN", true);
}

void TzTabControlWnd::PaintControl(HDC given) {
  UpdateWndGeometry(*this);
  // The deferred flag is refreshed on each paint; while it is set nothing is drawn until
  // SMC_RESUMEDEFERREDPAINT clears it.
  SkinData->SetPaintDeferred(SkinData->IsPaintDeferred());
  if (SkinData->PaintDeferred) return;
  TxSkinManager* manager = SkinData->SkinManager();
  if (!manager) return;
  HDC dc = given ? given : GetDC(Handle);
  // Saving the DC lets the clip exclusion below be undone before a given DC goes back to its
  // caller.
  const int savedDc = SaveDC(dc);
  // The cache counts as invalid while it is redrawn and becomes valid once the body is in.
  SkinData->CacheInvalid = true;

  const std::string section = BodySection();
  const int sectionIndex = manager->SectionIndexOf(section);
  // The body's section index is stored in the skin data for use with this cache.
  SkinData->SectionIndex = sectionIndex;
  const TSkinCacheInfo parentBg = ParentBackgroundOf(*SkinData, Handle);
  SkinData->EnsureCache();
  plat::TBitmap* cache = SkinData->CacheBmp.get();
  if (cache) {
    cache->SetSize(WndSize.cx, WndSize.cy);
    const int count = TabCount();
    plat::TRect display, body;
    GetDisplayRect(display);
    GetBodyRect(body);
    // The strip and its tabs go in first, then the body section is drawn over its own rectangle.
    if (count > 0)
      PaintStrip(parentBg, TabStripRect(plat::Rect(0, 0, WndSize.cx, WndSize.cy), display, Position(), true));
    // The body is drawn with its offset in the parent so transparent parts match the parent
    // background.
    DrawSectionItem(sectionIndex, section, parentBg, true, 0, body,
                    plat::Point(ParentOffset.x + body.Left, ParentOffset.y + body.Top), cache, manager, -1, -1);
    SkinData->CacheInvalid = false;

    const int selected = SelectedTab();
    const plat::TRect active = count > 0 && selected >= 0 ? TabRect(selected, true) : plat::TRect{};
    if (!active.IsEmpty()) {
      // Excluding the selected tab keeps the cache copy off the pixels the selected tab is about
      // to cover.
      ExcludeClipRect(dc, active.Left, active.Top, active.Right, active.Bottom);
      BitBlt(dc, 0, 0, WndSize.cx, WndSize.cy, cache->Canvas().Handle(), 0, 0, SRCCOPY);
      SelectClipRgn(dc, nullptr);
      const std::unique_ptr<plat::TBitmap> tab = NewBitmap24(active.Width(), active.Height());
      // The offset moves the selected tab to its bitmap's origin: an active rect (10,2,80,24)
      // gives offset (-10,-2) and a placed rect (0,0,70,22).
      PaintTab(selected, 2, *tab, plat::Point(-active.Left, -active.Top));
      BitBlt(dc, active.Left, active.Top, active.Width(), active.Height(), tab->Canvas().Handle(), 0, 0, SRCCOPY);
    } else {
      BitBlt(dc, 0, 0, WndSize.cx, WndSize.cy, cache->Canvas().Handle(), 0, 0, SRCCOPY);
    }
    if (auto* owner = dynamic_cast<plat::TWinControl*>(SkinData->OwnerControl))
      PaintGraphicChildrenTo(dc, owner, POINT{0, 0});
  }
  RestoreDC(dc, savedDc);
  if (!given) ReleaseDC(Handle, dc);
}

void TzTabControlWnd::PaintStrip(const TSkinCacheInfo& parentBg, const plat::TRect& strip) {
  plat::TBitmap* cache = SkinData->CacheBmp.get();
  HDC cacheDc = cache->Canvas().Handle();
  if (parentBg.Ready && parentBg.Bmp) {
    // The source point is the parent background's origin plus the control's offset in the parent
    // plus the strip's origin. Width and height are clipped to the bitmap, so a 100-wide strip at
    // sx 450 in a 500-wide bitmap copies 50 columns.
    const int sx = parentBg.X + ParentOffset.x + strip.Left;
    const int sy = parentBg.Y + ParentOffset.y + strip.Top;
    const int w = std::min(strip.Width(), parentBg.Bmp->Width() - sx);
    const int h = std::min(strip.Height(), parentBg.Bmp->Height() - sy);
    if (w > 0 && h > 0) BitBlt(cacheDc, strip.Left, strip.Top, w, h, parentBg.Bmp->Canvas().Handle(), sx, sy, SRCCOPY);
  } else {
    // Without a ready parent bitmap the strip is filled with the parent's colour.
    HBRUSH brush = CreateSolidBrush(static_cast<COLORREF>(plat::ColorToRGB(parentBg.FillColor)));
    const RECT r{strip.Left, strip.Top, strip.Right, strip.Bottom};
    FillRect(cacheDc, &r, brush);
    DeleteObject(brush);
  }
  const int count = TabCount();
  const int selected = SelectedTab();
  // TCM_GETROWCOUNT is clamped to at least one row so the loop runs even on a zero answer.
  const int rows = std::max(1, static_cast<int>(SendMessageW(Handle, TCM_GETROWCOUNT, 0, 0)));
  for (int row = 1; row <= rows; ++row) {
    for (int i = 0; i < count; ++i) {
      // The selected tab is skipped here because PaintControl paints it last, over its neighbours.
      if (i == selected) continue;
      RECT item{};
      SendMessageW(Handle, TCM_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
      if (TabRowOf(plat::Rect(item.left, item.top, item.right, item.bottom), strip, rows, Position()) != row) continue;
      // Unselected tabs go straight into the cache at their own control coordinates.
      PaintTab(i, 0, *cache, plat::Point(0, 0));
    }
  }
}

void TzTabControlWnd::PaintTab(int index, int state, plat::TBitmap& target, plat::TPoint offset) {
  if (index < 0) return;
  TxSkinManager* manager = SkinData->SkinManager();
  plat::TBitmap* cache = SkinData->CacheBmp.get();
  if (!manager || !cache) return;
  const int selected = SelectedTab();
  // Only the selected tab in state 2 gets the active rectangle.
  const plat::TRect r2 = TabRect(index, state == 2 && index == selected);
  if (r2.IsEmpty()) return;
  plat::TCanvas& canvas = target.Canvas();
  // The window's font is put on the canvas so text measuring and drawing match the control.
  canvas.Font().AssignLogFont(WindowFontOf(Handle));

  const std::string section = TabSection();
  const int sectionIndex = section.empty() ? -1 : manager->SectionIndexOf(section);
  // Without a section there is no mask; style 1 looks its mask up by exact section name, other
  // styles through the section index.
  const int mask = sectionIndex < 0                ? -1
                   : TabStyle() == 1               ? manager->MaskIndexOfExact(section, "BORDERSMASK")
                                                   : manager->MaskIndexOf(sectionIndex, section, "BORDERSMASK");
  plat::TRect placed = r2;
  placed.Offset(offset.X, offset.Y);
  if (manager->IsValidMaskIndex(mask)) {
    if (state == 2 && index == selected) {
      // The selected tab is drawn directly into the target at its placed rectangle, with its
      // background taken from the cache at the tab's position.
      DrawSectionItem(sectionIndex, section, FillCacheInfo(cache, r2.Left, r2.Top), true, state, placed,
                      plat::Point(-placed.Left, -placed.Top), &target, manager, -1, -1);
    } else {
      // Other tabs are drawn into a temporary bitmap and copied in; for top and left tabs the body
      // is clipped out, so the copy leaves the body's pixels untouched.
      const std::unique_ptr<plat::TBitmap> item = NewBitmap24(r2.Width(), r2.Height());
      DrawSectionItem(sectionIndex, section, FillCacheInfo(cache, r2.Left, r2.Top), true, state,
                      plat::Rect(0, 0, r2.Width(), r2.Height()), plat::Point(0, 0), item.get(), manager, -1, -1);
      HDC dc = canvas.Handle();
      const int saved = SaveDC(dc);
      if (Position() == TabPosition::Top || Position() == TabPosition::Left) {
        plat::TRect body;
        GetBodyRect(body);
        body.Offset(offset.X, offset.Y);
        ExcludeClipRect(dc, body.Left, body.Top, body.Right, body.Bottom);
      }
      BitBlt(dc, placed.Left, placed.Top, r2.Width(), r2.Height(), item->Canvas().Handle(), 0, 0, SRCCOPY);
      RestoreDC(dc, saved);
    }
  }
  // Caption and image are drawn even when no mask is found.
  PaintTabContent(index, state, target, placed, sectionIndex);
}

void TzTabControlWnd::PaintTabContent(int index, int state, plat::TBitmap& target, const plat::TRect& placed,
                                      int sectionIndex) {
  std::u16string text(kTabTextCapacity, u'\0');
  TCITEMW item{};
  item.mask = TCIF_TEXT | TCIF_IMAGE | TCIF_STATE;
  item.pszText = reinterpret_cast<wchar_t*>(text.data());
  item.cchTextMax = kTabTextCapacity;
  // A failed TCM_GETITEMW draws nothing; the text is then cut at its first null.
  if (!SendMessageW(Handle, TCM_GETITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item))) return;
  text.resize(std::char_traits<char16_t>::length(text.c_str()));

  auto images = reinterpret_cast<HIMAGELIST>(SendMessageW(Handle, TCM_GETIMAGELIST, 0, 0));
  int iw = 0, ih = 0;
  // An image is drawn only with an image list, a non-negative image index and a known icon size.
  const bool withImage = images && item.iImage >= 0 && ImageList_GetIconSize(images, &iw, &ih);
  if (!withImage) iw = ih = 0;

  plat::TCanvas& canvas = target.Canvas();
  HDC dc = canvas.Handle();
  plat::TRect box = placed;
  // The caption box is inset 3 pixels on every side.
  box.Left += 3;
  box.Top += 3;
  box.Right -= 3;
  box.Bottom -= 3;
  SIZE extent{};
  GetTextExtentPoint32W(dc, reinterpret_cast<const wchar_t*>(text.c_str()), static_cast<int>(text.size()), &extent);
  TxSkinManager* manager = SkinData->SkinManager();
  const TabPosition position = Position();

  if (position == TabPosition::Top || position == TabPosition::Bottom) {
    plat::TRect textRect = box;
    if (withImage) {
      // Image and text are centred as one group of text width + icon width + 8: a 100-wide tab
      // with a 50-wide text and 16-wide icon puts the icon at left + 13.
      const int x = placed.Left + (placed.Width() - (extent.cx + iw + 8)) / 2;
      const int y = placed.Top + (placed.Height() - ih) / 2;
      ImageList_Draw(images, item.iImage, dc, x, y, ILD_NORMAL);
      textRect = plat::Rect(x + iw, box.Top, x + iw + extent.cx + 8, box.Bottom);
    }
    if (!text.empty())
      DrawSectionTextAlt(canvas, text.c_str(), true, textRect, DT_CENTER | DT_VCENTER | DT_SINGLELINE, sectionIndex,
                         state != 0, manager);
    return;
  }

  // Left and right tabs: the caption turned to run along the tab.
  const bool left = position == TabPosition::Left;
  plat::TRect area = placed;
  // The selected left tab's content moves 2 right, the selected right tab's 2 left and 1 up.
  if (state == 2 && index == SelectedTab()) {
    if (left)
      area.Offset(2, 0);
    else
      area.Offset(-2, -1);
  }
  LOGFONTW lf = WindowFontOf(Handle);
  // Escapement is in tenths of a degree clockwise: 270 degrees for left tabs, 90 degrees for right
  // tabs.
  lf.lfEscapement = lf.lfOrientation = left ? -2700 : -900;
  lf.lfWeight = FW_NORMAL;
  HFONT rotated = CreateFontIndirectW(&lf);
  HGDIOBJ oldFont = SelectObject(dc, rotated);
  // Re-measured with the rotated font; extent.cx is then the text's length along the tab.
  GetTextExtentPoint32W(dc, reinterpret_cast<const wchar_t*>(text.c_str()), static_cast<int>(text.size()), &extent);
  const int gap = withImage && !text.empty() ? 4 : 0;
  // The group is icon height, a 4-pixel gap when both show, and text length; an 80-high area with
  // a 16 icon and 40 text gives 60, so y = top + 10.
  const int groupHeight = ih + gap + (text.empty() ? 0 : extent.cx);
  int y = area.Top + (area.Height() - groupHeight) / 2;
  if (withImage) {
    ImageList_Draw(images, item.iImage, dc, area.Left + (area.Width() - iw) / 2, y, ILD_NORMAL);
    y += ih + gap;
  }
  if (!text.empty()) {
    const TxGeneralData* data = sectionIndex >= 0 && manager && manager->IsValidSectionIndex(sectionIndex)
                                    ? &manager->Tables().Sections[static_cast<size_t>(sectionIndex)]
                                    : nullptr;
    // Non-zero states use the section's hot font colour and state 0 its normal one; without a
    // section the colour is 0.
    const plat::TColor colour = data ? (state != 0 ? data->HotFontColor[0] : data->FontColor[0]) : 0;
    SetTextColor(dc, static_cast<COLORREF>(plat::ColorToRGB(colour)));
    SetBkMode(dc, TRANSPARENT);
    // Text turned clockwise starts at its top right; turned the other way
    // at its bottom left.
    const int x = left ? area.Left + (area.Width() - extent.cy) / 2 : area.Right - (area.Width() - extent.cy) / 2;
    const int startY = left ? y + extent.cx : y;
    const RECT clip{area.Left, area.Top, area.Right, area.Bottom};
    ExtTextOutW(dc, x, startY, ETO_CLIPPED, &clip, reinterpret_cast<const wchar_t*>(text.c_str()),
                static_cast<UINT>(text.size()), nullptr);
  }
  // The old font is selected back before the rotated one is deleted, so the DC never holds a
  // deleted font.
  SelectObject(dc, oldFont);
  DeleteObject(rotated);
}

void TzTabControlWnd::WndProc(plat::TMessage& message) {
  // A detached wrapper or one without skin data behaves like the base class.
  if (Detached || !SkinData) {
    TzMainWnd::WndProc(message);
    return;
  }
  const bool skinned = Skinned();
  if (message.Msg == SM_SKINCMD) {
    // Commands are acted on only when LParam names this wrapper's manager, but are passed on to
    // children either way.
    const bool ownManager = message.LParam == reinterpret_cast<LPARAM>(SkinData->SkinManager());
    switch (SkinCmdCode(message.WParam)) {
      case SMC_SKINAPPLIED:
        if (ownManager) CommonSkinWndProc(message, SkinData);
        BroadcastToOwnerOrWindow(SkinData->OwnerControl, Handle, message);
        return;
      case SMC_SKINREMOVED:
        if (ownManager) {
          CommonSkinWndProc(message, SkinData);
          UpdateUpDown();
        }
        BroadcastToOwnerOrWindow(SkinData->OwnerControl, Handle, message);
        // After removal the whole control, frame included, is redrawn at once.
        if (ownManager)
          RedrawWindow(Handle, nullptr, nullptr,
                       RDW_INVALIDATE | RDW_INTERNALPAINT | RDW_ERASE | RDW_UPDATENOW | RDW_ERASENOW | RDW_FRAME);
        return;
      case SMC_REPAINTSKIN:
        if (ownManager) {
          CommonSkinWndProc(message, SkinData);
          InvalidateRect(Handle, nullptr, TRUE);
          UpdateUpDown();
        }
        BroadcastToOwnerOrWindow(SkinData->OwnerControl, Handle, message);
        return;
      case SMC_RESUMEDEFERREDPAINT:
        // A control that is not skinned leaves SMC_RESUMEDEFERREDPAINT to the base class.
        if (skinned) {
          SkinData->PaintDeferred = false;
          InvalidateRect(Handle, nullptr, TRUE);
          return;
        }
        break;
      case SMC_ISSKINNED:
        // Answers 1 whenever the wrapper is attached and has skin data, even before a skin is
        // applied.
        message.Result = 1;
        return;
      case SMC_ISPAINTDEFERRED:
        if (skinned) {
          message.Result = SkinData->PaintDeferred ? 1 : 0;
          return;
        }
        break;
      case SMC_GETMANAGER:
        message.Result = reinterpret_cast<LRESULT>(SkinData->SkinManager());
        return;
      case SMC_GETBG:
        if (skinned) {
          CommonSkinWndProc(message, SkinData);
          return;
        }
        break;
      default:
        break;
    }
  } else if (skinned) {
    switch (message.Msg) {
      case WM_PAINT: {
        PaintNothing(Handle, true);
        message.Result = 0;
        return;
      }
      case WM_ERASEBKGND:
        if (IsWindowVisible(Handle)) {
          // LParam 1 marks WParam as the DC to paint into; otherwise PaintControl takes the
          // control's own DC.
          if (!AnimationRuns()) PaintControl(message.LParam == 1 ? reinterpret_cast<HDC>(message.WParam) : nullptr);
          UpdateUpDown();
          message.Result = 0;
          return;
        }
        break;
      case WM_NCPAINT:
        // The control has no painted frame while skinned.
        message.Result = 0;
        return;
      case WM_PRINT:
        UpdateUpDown();
        // WM_PRINT draws into the DC in WParam without waiting for an erase.
        PaintControl(reinterpret_cast<HDC>(message.WParam));
        return;
      default:
        break;
    }
  }
  const HWND wnd = Handle;
  TzMainWnd::WndProc(message);
  // Follow-up work runs only while this wrapper still owns the window and is skinned.
  if (GetWrapperProp(wnd) != this || !Skinned()) return;
  switch (message.Msg) {
    case WM_SIZE: {
      UpdateUpDown();
      RECT r{};
      GetWindowRect(Handle, &r);
      // WndSize still holds the size from the last paint, so a smaller window rect means the
      // control shrank; only the frame is invalidated, without erasing.
      if (r.right - r.left < WndSize.cx || r.bottom - r.top < WndSize.cy)
        RedrawWindow(Handle, nullptr, nullptr,
                     RDW_INVALIDATE | RDW_NOINTERNALPAINT | RDW_NOERASE | RDW_NOCHILDREN | RDW_FRAME);
      break;
    }
    case TCM_SETCURSEL:
      // A new selection moves the tab painted last, so the control is redrawn.
      RedrawWindow(Handle, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
      break;
    case plat::CM_CONTROLLISTCHANGE:
      // A change of child controls can add or remove the up-down child.
      UpdateUpDown();
      break;
    default:
      break;
  }
}

// --- TzPageControlWnd ---

void TzPageControlWnd::WndProc(plat::TMessage& message) {
  if (Skinned()) {
    switch (message.Msg) {
      case WM_ERASEBKGND:
        if (IsWindowVisible(Handle)) {
          if (!AnimationRuns()) PaintControl(message.LParam == 1 ? reinterpret_cast<HDC>(message.WParam) : nullptr);
          // The erase is reported as done, so the page control's background is not erased again.
          message.Result = 1;
          return;
        }
        break;
      case WM_NCPAINT:
        // Each non-client paint is used to wrap pages that appeared since the last one; the frame
        // itself is not drawn.
        WrapPages();
        message.Result = 0;
        return;
      case WM_PARENTNOTIFY:
        // A newly created child is wrapped, then the message continues to the tab control's
        // handling.
        if (LOWORD(message.WParam) == WM_CREATE) WrapPages();
        break;
      default:
        break;
    }
  }
  TzTabControlWnd::WndProc(message);
}

namespace {

struct PageSearch {
  HWND control;
};

BOOL CALLBACK WrapPageProc(HWND child, LPARAM lParam) {
  const auto* search = reinterpret_cast<const PageSearch*>(lParam);
  // EnumChildWindows visits every descendant, so only the page control's direct children are
  // taken.
  if (GetParent(child) != search->control) return TRUE;
  auto* manager = reinterpret_cast<TxSkinManager*>(SendSkinCmdToWnd(search->control, SMC_GETMANAGER, 0));
  // A missing manager or a child that already answers as skinned leaves the child alone, so no
  // page is wrapped twice.
  if (!manager || SendSkinCmdToWnd(child, SMC_ISSKINNED, 0) == 1) return TRUE;
  if (!PageWnds) PageWnds = new std::vector<std::unique_ptr<TzPageWnd>>();
  // Pages are wrapped under the CHECKBOX section and kept until ReleasePageWrappers.
  PageWnds->push_back(TzMainWnd::Wrap<TzPageWnd>(child, nullptr, manager, "CHECKBOX", true));
  return TRUE;
}

}  // namespace

void TzPageControlWnd::WrapPages() {
  PageSearch search{Handle};
  EnumChildWindows(Handle, &WrapPageProc, reinterpret_cast<LPARAM>(&search));
}

// --- TzPageWnd ---

void TzPageWnd::WndProc(plat::TMessage& message) {
  if (Detached || !SkinData) {
    TzMainWnd::WndProc(message);
    return;
  }
  // Computed for every message but used only by the skin commands.
  const bool ownManager = message.LParam == reinterpret_cast<LPARAM>(SkinData->SkinManager());
  if (message.Msg == SM_SKINCMD) {
    switch (SkinCmdCode(message.WParam)) {
      case SMC_SKINAPPLIED:
        BroadcastToOwnerOrWindow(SkinData->OwnerControl, Handle, message);
        if (ownManager) CommonSkinWndProc(message, SkinData);
        return;
      case SMC_SKINREMOVED:
      case SMC_REPAINTSKIN: {
        // A repaint ends here; a removal goes on to the base class after broadcasting.
        const bool done = SkinCmdCode(message.WParam) == SMC_REPAINTSKIN;
        if (ownManager) {
          CommonSkinWndProc(message, SkinData);
          InvalidateRect(Handle, nullptr, TRUE);
        }
        BroadcastToOwnerOrWindow(SkinData->OwnerControl, Handle, message);
        if (done) return;
        break;
      }
      case SMC_RESUMEDEFERREDPAINT:
        if (SkinData->PaintDeferred) {
          SkinData->PaintDeferred = false;
          InvalidateRect(Handle, nullptr, TRUE);
        }
        return;
      case SMC_ISSKINNED:
        message.Result = 1;
        return;
      case SMC_ISPAINTDEFERRED:
        message.Result = SkinData->PaintDeferred ? 1 : 0;
        return;
      case SMC_GETBG:
        if (message.LParam) {
          UpdateWndGeometry(*this);
          auto& info = *reinterpret_cast<TSkinBgInfo*>(message.LParam);
          // The parent's background is fetched and the page's offset in the parent added, so
          // offsets add up through nested children: parent offset 5 plus page offset 2 gives 7.
          if (ParentWnd) AskWindowBackground(info, ParentWnd, info.DrawRequested);
          info.OffsetX += ParentOffset.x;
          info.OffsetY += ParentOffset.y;
        }
        return;
      default:
        break;
    }
  } else if (SkinData->IsSkinned(false)) {
    switch (message.Msg) {
      case WM_ERASEBKGND:
        if (IsWindowVisible(Handle)) {
          PaintBackground(reinterpret_cast<HDC>(message.WParam));
          message.Result = 1;
          return;
        }
        break;
      case WM_NCPAINT:
        message.Result = 0;
        return;
      case WM_PRINT:
        PaintBackground(reinterpret_cast<HDC>(message.WParam));
        // WM_PRINT paints the background first, then sends WM_PAINT with the same parameters so
        // the content lands on top; its result is returned.
        message.Result = SendMessageW(Handle, WM_PAINT, message.WParam, message.LParam);
        return;
      default:
        break;
    }
  }
  const HWND wnd = Handle;
  TzMainWnd::WndProc(message);
  // A child created inside the page makes the page window adapt through AdaptTopLevelWindow.
  if (message.Msg == WM_PARENTNOTIFY && LOWORD(message.WParam) == WM_CREATE && GetWrapperProp(wnd) == this)
    AdaptTopLevelWindow(wnd);
}

void TzPageWnd::PaintBackground(HDC dc) {
  // Without a DC nothing is painted, not even the geometry update.
  if (!dc) return;
  UpdateWndGeometry(*this);
  TSkinBgInfo info;
  if (ParentWnd) AskWindowBackground(info, ParentWnd, false);
  const int cx = WndSize.cx, cy = WndSize.cy;
  // A bitmap background is copied from the parent's bitmap at the page's offset and covers the
  // whole page.
  if (info.Kind == kBgBitmap && info.Bitmap) {
    BitBlt(dc, 0, 0, cx, cy, info.Bitmap->Canvas().Handle(), info.OffsetX + ParentOffset.x,
           info.OffsetY + ParentOffset.y, SRCCOPY);
    return;
  }
  // Otherwise the page is filled with the background colour; a bitmap that came along anyway
  // supplies a 3-pixel strip on the tabs' side, the top by default.
  HBRUSH brush = CreateSolidBrush(static_cast<COLORREF>(plat::ColorToRGB(info.Color)));
  const RECT all{0, 0, cx, cy};
  FillRect(dc, &all, brush);
  DeleteObject(brush);
  if (!info.Bitmap || !ParentWnd) return;
  // The strip along the tabs' side shows the parent's edge.
  const TabPosition side = TabPositionOfStyle(static_cast<uint32_t>(GetWindowLongPtrW(ParentWnd, GWL_STYLE)));
  RECT strip{0, 0, cx, 3};
  if (side == TabPosition::Bottom) strip = RECT{0, cy - 3, cx, cy};
  if (side == TabPosition::Left) strip = RECT{0, 0, 3, cy};
  if (side == TabPosition::Right) strip = RECT{cx - 3, 0, cx, cy};
  BitBlt(dc, strip.left, strip.top, strip.right - strip.left, strip.bottom - strip.top,
         info.Bitmap->Canvas().Handle(), info.OffsetX + ParentOffset.x + strip.left,
         info.OffsetY + ParentOffset.y + strip.top, SRCCOPY);
}

void ReleasePageWrappers() {
  if (!PageWnds) return;
  while (!PageWnds->empty()) PageWnds->erase(PageWnds->begin());
  delete PageWnds;
  PageWnds = nullptr;
}

}  // namespace skin
