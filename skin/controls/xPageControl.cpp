// TxPageControl: its window procedure, the cached tab strip and page frame,
// the active tab painted over them, the skinned tab scroller and close
// buttons, and the unskinned close buttons on the tabs.
#include "skin/controls/xPageControl.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>
#include <vector>

#include "platform/win/Application.h"
#include "skin/engine/SkinCommands.h"
#include "skin/engine/xBgExchange.h"
#include "skin/engine/xFormChange.h"
#include "skin/engine/xMaskData.h"
#include "skin/engine/xSectionItems.h"
#include "skin/engine/xSkinFrames.h"
#include "skin/engine/xSkinManager.h"
#include "skin/engine/xSkinText.h"
#include "skin/engine/xVclUtils.h"

namespace skin {

namespace {

// True while the component is being streamed in. Several methods return early then and wait for
// Loaded.
bool Loading(const plat::TComponent* component) {
  return (component->ComponentState() & plat::csLoading) != 0;
}

// Null for a page that is not a TxTabSheet; each caller checks for it.
TxTabSheet* SheetOf(plat::TTabSheet* page) { return dynamic_cast<TxTabSheet*>(page); }

// A 24-bit copy of `r` of the bitmap, for what lies behind a part drawn over it.
void CopyBlock(HDC dst, int x, int y, int w, int h, plat::TBitmap& src, int sx, int sy) {
  BitBlt(dst, x, y, w, h, src.Canvas().Handle(), sx, sy, SRCCOPY);
}

}  // namespace

TxPageControl::TxPageControl(plat::TComponent* owner)
    : plat::TPageControl(owner), skinData_(std::make_unique<TxCommonData>(this, true)) {
  skinData_->ControlKind = kKind;
  // The skin data is set up once here and again in Loaded, when the loaded properties are known.
  skinData_->AfterOwnerLoaded();
}

// Released in the destructor's body, so the skin data goes before the other members and before the
// base class.
TxPageControl::~TxPageControl() { skinData_.reset(); }

void TxPageControl::Loaded() {
  plat::TPageControl::Loaded();
  skinData_->AfterOwnerLoaded();
  // The scroller and close buttons are only built now, because UpdateScrollButton returns at once
  // while loading.
  if (ActivePage()) AskFormToAdaptControl(ActivePage());
  UpdateScrollButton();
  UpdateCloseButtons();
}

// Null when there is no active page or when it is a plain sheet.
TxTabSheet* TxPageControl::ActivePage() const { return SheetOf(plat::TPageControl::ActivePage()); }

void TxPageControl::SetStyle(TTabStyle value) {
  if (style_ == value) return;
  style_ = value;
  skinData_->RepaintOwner();
}

void TxPageControl::SetShowCloseBtns(bool value) {
  if (showCloseBtns_ == value) return;
  showCloseBtns_ = value;
  const bool skinned = skinData_->IsSkinned();
  // The close button skin is resolved only when skinned buttons are turned on. UpdateCloseButtons
  // then picks skinned or plain buttons.
  if (skinned && value) ResolveCloseButtonSkin();
  UpdateCloseButtons();
  if (skinned) RedrawControl(this, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void TxPageControl::SetCloseBtnSkin(const std::string& value) {
  if (closeBtnSkin_ == value) return;
  closeBtnSkin_ = value;
  skinData_->RepaintOwner();
}

int TxPageControl::VisibleTabCount() const {
  int count = 0;
  // Pages whose tab is hidden do not count; this count decides whether a tab strip exists at all.
  for (int i = 0; i < PageCount(); ++i) count += Pages(i)->TabVisible() ? 1 : 0;
  return count;
}

// ---- Geometry ----

plat::TRect TxPageControl::TabStripRect() const {
  return skin::TabStripRect(Width(), Height(), VisibleTabCount() > 0, ClientRect(), TabPosition());
}

plat::TRect TxPageControl::PageAreaRect() const {
  return skin::PageAreaRect(Width(), Height(), VisibleTabCount() > 0, ClientRect(), TabPosition());
}

plat::TRect TxPageControl::SkinTabRect(int tabIndex, bool active) const {
  // Gives an empty rectangle for an index out of range or when there is no active page. Callers
  // test IsEmpty and skip.
  if (tabIndex < 0 || tabIndex >= PageCount() || !plat::TPageControl::ActivePage()) return plat::TRect{};
  return skin::SkinTabRect(TabRect(tabIndex), style_, TabPosition(), active);
}

plat::TRect TxPageControl::CloseButtonRect(const plat::TRect& tab) const {
  return skin::CloseButtonRect(tab, closeWidth_, closeHeight_);
}

// Returns a page index, not a tab index. Pages with hidden tabs have a negative TabIndex and are
// skipped. Every tab is tested with its inactive rectangle.
int TxPageControl::TabAtPoint(plat::TPoint p) const {
  for (int i = 0; i < PageCount(); ++i) {
    const int tab = Pages(i)->TabIndex();
    if (tab >= 0 && SkinTabRect(tab, false).Contains(p)) return i;
  }
  return -1;
}

int TxPageControl::TabRowOf(int tabIndex) const {
  return TabRow(TabRect(tabIndex), TabStripRect(), RowCount(), TabPosition());
}

bool TxPageControl::CloseButtonShown(int page) const {
  TxTabSheet* sheet = SheetOf(Pages(page));
  // All four must hold: buttons on, a TxTabSheet, a visible tab and the sheet's own UseCloseBtn.
  return showCloseBtns_ && sheet && sheet->TabVisible() && sheet->UseCloseBtn();
}

// ---- Tab scroller ----

int TxPageControl::HiddenTabCount() const {
  // Unskinned, no tabs count as hidden, so no skinned scroller is made. The limit leaves room for
  // the scroller: a width of 300 and a scroller of 34 give 263.
  if (!skinData_->IsSkinned()) return 0;
  const int limit = Width() - (scrollButton_ ? scrollButton_->Width() : 0) - 3;
  std::vector<plat::TRect> tabs;
  for (int tab = 0, count = VisibleTabCount(); tab < count; ++tab) tabs.push_back(TabRect(tab));
  return CountHiddenTabs(tabs, limit);
}

void TxPageControl::UpdateScrollButton() {
  // Does nothing until the window exists and loading is over; Loaded and WM_SIZE call it again.
  if (Loading(this) || !HandleAllocated()) return;
  const bool skinned = skinData_->IsSkinned();
  if (skinned) {
    // The system's own arrows give way to the skinned ones.
    HWND own = scrollButton_ && scrollButton_->HandleAllocated() ? scrollButton_->Handle() : nullptr;
    // Every system up-down child except the skinned scroller is destroyed. The next sibling is
    // found before destroying, so the walk does not lose its place.
    for (HWND child = FindWindowExW(Handle(), nullptr, L"msctls_updown32", nullptr); child;) {
      HWND next = FindWindowExW(Handle(), child, L"msctls_updown32", nullptr);
      if (child != own) DestroyWindow(child);
      child = next;
    }
  }
  // The scroller is needed only when skinned, with tabs at the top or bottom on a single line, and
  // some tabs hidden. Otherwise it is deleted; deleting null does nothing.
  const bool needed = skinned && (TabPosition() == tpTop || TabPosition() == tpBottom) && !MultiLine() &&
                      HiddenTabCount() > 0;
  if (!needed) {
    delete scrollButton_;
    scrollButton_ = nullptr;
  } else if (scrollButton_) {
    PlaceScrollButton();
  } else {
    CreateScrollButton();
  }
}

void TxPageControl::CreateScrollButton() {
  auto* button = new TxUpDown(this);
  scrollButton_ = button;
  // Stays hidden while its size, skin, range and place are set, and is shown at the end.
  button->SetVisible(false);
  button->SetOrientation(plat::udHorizontal);
  // Two horizontal scroll arrows wide, plus 2, and one arrow high, plus 1.
  button->SetBounds(0, 0, 2 * GetSystemMetrics(SM_CXHSCROLL) + 2, GetSystemMetrics(SM_CYHSCROLL) + 1);
  TxSkinManager* manager = skinData_->SkinManager();
  // Uses the skin's UPDOWNBTN section when it has one, otherwise BUTTON.
  button->SetButtonSkin(manager && manager->SectionIndexOf("UPDOWNBTN") >= 0 ? "UPDOWNBTN" : "BUTTON");
  button->SetParent(this);
  button->SetMin(0);
  button->SetMax(HiddenTabCount());
  button->SetIncrement(1);
  button->SetShowInaccessibility(false);
  PlaceScrollButton();
  button->OnClick = [this](plat::TPersistent*, plat::TUDBtnType) { ScrollButtonClick(); };
  button->SetVisible(true);
}

void TxPageControl::PlaceScrollButton() {
  if (!scrollButton_) return;
  // At the right edge, at the top or the bottom depending on where the tabs sit.
  scrollButton_->SetLeft(Width() - scrollButton_->Width());
  scrollButton_->SetTop(TabPosition() == tpTop ? 0 : Height() - scrollButton_->Height());
  scrollButton_->SetMax(HiddenTabCount());
  int first = 0;
  // Counts the leading tabs that start at or left of x=0, which are the ones scrolled off. For
  // example, lefts of -120, -40 and 5 give position 2.
  for (int count = VisibleTabCount(); first < count && TabRect(first).Left <= 0; ++first) {
  }
  scrollButton_->SetPosition(first);
}

void TxPageControl::ScrollButtonClick() {
  // SB_THUMBPOSITION with the scroller's position makes the tab control scroll to that first tab.
  // UpdateActivePage then repaints the strip.
  SendMessageW(Handle(), WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, scrollButton_->Position()), 0);
  UpdateActivePage();
}

// ---- Close buttons ----

void TxPageControl::ResolveCloseButtonSkin() {
  TxSkinManager* manager = skinData_->SkinManager();
  // -1 means no skin for the close buttons; PaintCloseButton then draws nothing.
  closeSkinIndex_ = -1;
  if (!manager) return;
  if (!closeBtnSkin_.empty()) {
    closeSkinIndex_ = manager->SectionIndexOf(closeBtnSkin_);
    // A named section gives a fixed 15x15 button, the size the X in PaintCloseButton is centred
    // in.
    if (closeSkinIndex_ >= 0) closeWidth_ = closeHeight_ = 15;
    return;
  }
  const int global = manager->Tables().FixedIndexes.GlobalInfo;
  closeSkinIndex_ = manager->MaskIndexOf(global, "GLOBALINFO", "SICONCLOSE");
  // Falls back from SICONCLOSE to BICONCLOSE in GLOBALINFO, and gives up with -1 when neither mask
  // is valid.
  if (!manager->IsValidMaskIndex(closeSkinIndex_)) closeSkinIndex_ = manager->MaskIndexOf(global, "GLOBALINFO", "BICONCLOSE");
  if (!manager->IsValidMaskIndex(closeSkinIndex_)) {
    closeSkinIndex_ = -1;
    return;
  }
  const TxMaskData& mask = manager->Tables().Masks[static_cast<size_t>(closeSkinIndex_)];
  // The button takes the size of one state of the mask.
  closeWidth_ = mask.StateWidth();
  closeHeight_ = mask.StateHeight();
}

void TxPageControl::PaintCloseButton(HDC dc, const plat::TRect& tab, const TSkinCacheInfo& behind, int state) {
  TxSkinManager* manager = skinData_->SkinManager();
  // Nothing to draw without a resolved skin, a manager or a size of at least 1x1.
  if (closeSkinIndex_ < 0 || !manager || closeWidth_ < 1 || closeHeight_ < 1) return;
  const std::unique_ptr<plat::TBitmap> button = NewBitmap24(closeWidth_, closeHeight_);
  HDC face = button->Canvas().Handle();
  if (behind.Ready && behind.Bmp) {
    // Copies what lies behind the button: closeWidth + 1 in from the tab's right edge and 1 down.
    // For example, a tab 80 wide at behind.X 10 with a 15-wide button starts at x = 74.
    CopyBlock(face, 0, 0, closeWidth_, closeHeight_, *behind.Bmp, tab.Width() + behind.X - closeWidth_ - 1,
              behind.Y + 1);
  } else {
    FillRectSolid(face, plat::Rect(0, 0, closeWidth_, closeHeight_), behind.FillColor);
  }
  if (!closeBtnSkin_.empty()) {
    DrawSectionItem(closeSkinIndex_, closeBtnSkin_, FillCacheInfo(button.get(), 0, 0), true, state,
                    plat::Rect(0, 0, closeWidth_, closeHeight_), plat::TPoint{0, 0}, button.get(), manager, -1, -1);
    plat::TCanvas& canvas = button->Canvas();
    canvas.Font().SetStyle(plat::fsBold);
    canvas.Font().SetColor(0x0000FF);
    canvas.Brush().SetStyle(plat::bsClear);
    const std::u16string_view x = u"X";
    // The pressed state (2) moves the X one pixel right and down. The X is centred in 15 pixels,
    // the size a named section gives.
    const int shift = state == 2 ? 1 : 0;
    canvas.TextOut((15 - canvas.TextWidth(x)) / 2 + shift, (15 - canvas.TextHeight(x)) / 2 + shift, x);
  } else if (manager->IsValidMaskIndex(closeSkinIndex_)) {
    DrawMaskGlyph(button.get(), plat::TPoint{0, 0}, state, 1,
                  manager->Tables().Masks[static_cast<size_t>(closeSkinIndex_)], FillCacheInfo(button.get(), 0, 0));
  }
  // Drawn off-screen first, then copied in one BitBlt to where CloseButtonRect puts it on the tab.
  const plat::TRect at = CloseButtonRect(tab);
  BitBlt(dc, at.Left, at.Top, closeWidth_, closeHeight_, face, 0, 0, SRCCOPY);
}

void TxPageControl::PaintCloseButtons(HDC dc) {
  // Without the cache there is nothing to copy behind the buttons, so none is drawn.
  if (!showCloseBtns_ || !skinData_->CacheBmp) return;
  const int active = ActivePageIndex();
  for (int i = 0; i < PageCount(); ++i) {
    if (!CloseButtonShown(i)) continue;
    const plat::TRect tab = SkinTabRect(Pages(i)->TabIndex(), i == active);
    // Uses the active rectangle and state 2 for the active page, and state 0 for the others. The
    // background comes from the cache at the tab's place.
    PaintCloseButton(dc, tab, FillCacheInfo(skinData_->CacheBmp.get(), tab.Left, tab.Top), i == active ? 2 : 0);
  }
}

void TxPageControl::PaintCloseButtonState(int page, int buttonState, int tabState) {
  // Repaints one button in buttonState over a fresh picture of its tab. The tab is painted in
  // tabState, and tabState 2 means the active one.
  if (page < 0 || page >= PageCount() || !CloseButtonShown(page) || !skinData_->CacheBmp) return;
  const plat::TRect tab = SkinTabRect(Pages(page)->TabIndex(), tabState == 2);
  if (tab.IsEmpty()) return;
  const std::unique_ptr<plat::TBitmap> picture = NewBitmap24(tab.Width(), tab.Height());
  // The offset moves the tab to the picture's origin.
  PaintTab(page, tabState, plat::TPoint{-tab.Left, -tab.Top}, *picture);
  // For an inactive tab, the bottom 5 rows come from the cache, so the picture matches what the
  // full paint leaves there.
  if (tabState != 2)
    CopyBlock(picture->Canvas().Handle(), 0, tab.Height() - 5, tab.Width(), 5, *skinData_->CacheBmp, tab.Left,
              tab.Bottom - 5);
  // Painted straight onto the window, outside any paint cycle.
  HDC dc = GetDC(Handle());
  PaintCloseButton(dc, tab, FillCacheInfo(picture.get(), 0, 0), buttonState);
  ReleaseDC(Handle(), dc);
}

void TxPageControl::UpdateCloseButtons() {
  // Plain buttons exist only when close buttons are on and the control is unskinned. In any other
  // case every plain button is deleted.
  const bool plain = showCloseBtns_ && !skinData_->IsSkinned();
  for (int i = 0; i < PageCount(); ++i) {
    TxTabSheet* sheet = SheetOf(Pages(i));
    if (!sheet) continue;
    if (!plain) {
      delete sheet->closeButton_;
      sheet->closeButton_ = nullptr;
      continue;
    }
    // An existing button follows its tab's visibility before the checks below skip the sheet.
    if (sheet->closeButton_) sheet->closeButton_->SetVisible(sheet->TabVisible());
    if (!sheet->TabVisible() || !sheet->UseCloseBtn() || !HandleAllocated()) continue;
    const plat::TRect tab = TabRect(sheet->TabIndex());
    if (!sheet->closeButton_) {
      auto* button = new TxTabBtn(this);
      button->OnClick = [this](plat::TPersistent* sender) { CloseButtonClick(sender); };
      button->SetSheet(sheet);
      button->SetVisible(false);
      // Each plain button is 15x15 and owned by the page control.
      button->SetBounds(0, 0, 15, 15);
      button->SetParent(this);
      sheet->closeButton_ = button;
    }
    TxTabBtn* button = sheet->closeButton_;
    // Sits at the tab's left edge for tabs on the left, otherwise at its right edge, 1 pixel in.
    button->SetLeft(TabPosition() == tpLeft ? tab.Left + 1 : tab.Right - button->Width() - 1);
    button->SetTop(tab.Top + 1);
    button->SetVisible(true);
  }
}

void TxPageControl::ClosePage(TxTabSheet* sheet, TzCloseAction action) {
  if (action == acaFree) {
    // acaFree frees the sheet; any other action only hides its tab.
    delete sheet;
  } else {
    sheet->SetTabVisible(false);
  }
}

void TxPageControl::CloseButtonClick(plat::TPersistent* sender) {
  auto* button = dynamic_cast<TxTabBtn*>(sender);
  TxTabSheet* sheet = button ? button->Sheet() : nullptr;
  if (!sheet) return;
  bool canClose = true;
  TzCloseAction action = acaFree;
  // The handler can veto the close or choose how it happens; by default the sheet is freed.
  if (OnCloseBtnClick) OnCloseBtnClick(this, sheet->TabIndex(), canClose, action);
  if (!canClose) return;
  // The button is the sender: it stays (hidden) until the page control goes.
  button->SetVisible(false);
  // Unhooked before ClosePage, so the sheet's destructor does not delete the button whose click is
  // still running.
  sheet->closeButton_ = nullptr;
  button->SetSheet(nullptr);
  ClosePage(sheet, action);
  UpdateCloseButtons();
  RedrawControl(this, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

// ---- Painting ----

void TxPageControl::ChooseSection() {
  const std::string& section = skinData_->SkinSection();
  if (section == "PAGECONTROL") {
    // The default section is replaced by one per tab position. The array is indexed by
    // TabPosition(), top, bottom, left and right in that order.
    static constexpr const char* kByPosition[] = {"PAGECONTROL", "PAGECONTROLBOTTOM", "PAGECONTROLLEFT",
                                                  "PAGECONTROLRIGHT"};
    sectionInUse_ = kByPosition[TabPosition()];
  } else {
    sectionInUse_ = section;
  }
  // SectionIndex follows the section chosen here, and the page is painted with it.
  if (TxSkinManager* manager = skinData_->SkinManager()) skinData_->SectionIndex = manager->SectionIndexOf(sectionInUse_);
}

void TxPageControl::PaintAll(HDC dc, bool printing) {
  TxCommonData& data = *skinData_;
  // Nothing is painted unskinned, while loading, while the parent is being destroyed, or without a
  // window.
  if (!data.IsSkinned() || Loading(this) || (Parent() && IsBeingDestroyed(Parent())) || !HandleAllocated()) return;
  data.PaintDeferred = data.IsPaintDeferred();
  // While painting is deferred, nothing is drawn; SMC_RESUMEDEFERREDPAINT clears the flag and
  // redraws everything later.
  if (data.PaintDeferred) return;
  const bool ownDc = dc == nullptr;
  if (ownDc) dc = GetDC(Handle());
  // The outer save undoes every clip change made below.
  const int outerSaved = SaveDC(dc);

  // The cache is rebuilt when marked invalid, when the control was partly hidden last time, or
  // when the parent reports itself partly hidden.
  bool rebuild = data.CacheInvalid || data.PartlyHidden;
  if (Parent()) {
    if (SendSkinCmdToControl(Parent(), SMC_ISPARTLYHIDDEN, 0) == 1) rebuild = true;
    const plat::TRect client = Parent()->ClientRect();
    // Records whether both corners lie inside the parent's client area. When not, the next paint
    // rebuilds again, since the background behind may have changed.
    data.PartlyHidden = !(client.Contains(plat::TPoint{Left(), Top()}) &&
                          client.Contains(plat::TPoint{Left() + Width(), Top() + Height()}));
  }
  ChooseSection();
  const TSkinCacheInfo behind = data.ReadParentBackground();
  // The parent's background is read before the cache is made sure of; the strip and the page face
  // are drawn over it.
  data.EnsureCache();
  const bool hasTabs = VisibleTabCount() > 0;
  if (rebuild) {
    if (hasTabs) PaintTabStrip(behind);
    const plat::TRect page = PageAreaRect();
    DrawSectionItem(data.SectionIndex, sectionInUse_, behind, false, 0, page,
                    plat::TPoint{Left() + page.Left, Top() + page.Top}, data.CacheBmp.get(), data.SkinManager(),
                    data.TextureIndex, data.HotTextureIndex);
    data.CacheInvalid = false;
  }

  const int activeIndex = ActivePageIndex();
  TxTabSheet* active = ActivePage();
  const bool paintActiveTab = hasTabs && activeIndex >= 0;
  int activeSaved = 0;
  // The active tab's area is clipped out, so the cache copy does not cover it before the tab is
  // painted on top.
  if (paintActiveTab) {
    activeSaved = SaveDC(dc);
    const plat::TRect tab = SkinTabRect(Pages(activeIndex)->TabIndex(), true);
    ExcludeClipRect(dc, tab.Left, tab.Top, tab.Right, tab.Bottom);
  }
  int closeSaved = 0;
  // Inactive tabs' close buttons are clipped out too, so the cache copy does not draw over them
  // before PaintCloseButtons does.
  if (showCloseBtns_) {
    closeSaved = SaveDC(dc);
    for (int i = 0; i < PageCount(); ++i) {
      if (i == activeIndex || !CloseButtonShown(i)) continue;
      const plat::TRect button = CloseButtonRect(SkinTabRect(Pages(i)->TabIndex(), false));
      ExcludeClipRect(dc, button.Left, button.Top, button.Right, button.Bottom);
    }
  }
  const plat::TRect whole = plat::Rect(0, 0, Width(), Height());
  CopyCacheExcludingChildren(this, &data, whole, whole, dc, true, 0, 0);
  // Only the button clip is undone here. The active tab's exclusion still holds, so the buttons
  // are drawn around it.
  if (closeSaved) RestoreDC(dc, closeSaved);
  PaintCloseButtons(dc);
  PaintGraphicChildrenTo(dc, this, POINT{0, 0});

  if (paintActiveTab) {
    RestoreDC(dc, activeSaved);
    PaintTabToDC(activeIndex, 2, dc);
    // The active page is invalidated so it erases from the new cache. In design mode it is redrawn
    // at once. Printing skips this.
    if (active && active->HandleAllocated() && !printing) {
      if (IsDesigning(this)) {
        RedrawWindow(active->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        ResumeChildrenPaint(active);
      } else {
        InvalidateRect(active->Handle(), nullptr, TRUE);
      }
    }
  }
  RestoreDC(dc, outerSaved);
  if (ownDc) ReleaseDC(Handle(), dc);
  // Remembered so UpdateActivePage can tell when tabs appeared or vanished and a full redraw is
  // needed.
  paintedTabCount_ = VisibleTabCount();
}

void TxPageControl::PaintTabStrip(const TSkinCacheInfo& behind) {
  TxCommonData& data = *skinData_;
  plat::TBitmap& cache = *data.CacheBmp;
  const plat::TRect strip = TabStripRect();
  if (behind.Ready && behind.Bmp) {
    const int sx = behind.X + Left() + strip.Left, sy = behind.Y + Top() + strip.Top;
    // The copy is cut to the parent bitmap's edges: a 300-wide strip from x 10 of a 280-wide
    // bitmap copies 270 columns.
    const int w = std::min(strip.Width(), behind.Bmp->Width() - sx);
    const int h = std::min(strip.Height(), behind.Bmp->Height() - sy);
    if (w > 0 && h > 0) CopyBlock(cache.Canvas().Handle(), strip.Left, strip.Top, w, h, *behind.Bmp, sx, sy);
  } else {
    FillRectSolid(cache.Canvas().Handle(), strip, behind.FillColor);
  }
  const int active = ActivePageIndex();
  const int rows = RowCount();
  // Rows are painted from 1 upwards, at least one row, and the active tab is skipped, because
  // PaintAll draws it on top.
  for (int row = 1; row <= std::max(rows, 1); ++row)
    for (int i = 0; i < PageCount(); ++i) {
      const int tab = Pages(i)->TabIndex();
      if (i != active && tab >= 0 && TabRowOf(tab) == row) PaintTab(i, 0, plat::TPoint{0, 0}, cache);
    }
}

void TxPageControl::PaintTab(int page, int state, plat::TPoint offset, plat::TBitmap& target) {
  if (page < 0 || page >= PageCount()) return;
  plat::TTabSheet* sheet = Pages(page);
  const int tab = sheet->TabIndex();
  if (tab < 0) return;
  const bool isActive = page == ActivePageIndex();
  const plat::TRect r0 = SkinTabRect(tab, isActive);
  // A hot tab scrolled partly off the left is not painted.
  if (state == 1 && r0.Left < 0) return;
  // The enlarged active rectangle is used only when painting the active tab pressed.
  const plat::TRect r = SkinTabRect(tab, state == 2 && isActive);
  if (r.IsEmpty()) return;
  TxCommonData& data = *skinData_;
  TxSkinManager* manager = data.SkinManager();
  if (!manager || !data.CacheBmp) return;

  // The tab's section and border mask. A skin whose tab section is its
  // very first one still has it: index 0 is a section like any other.
  int section = -1, mask = -1;
  std::string name;
  const TxFixedIndexes& fixed = manager->Tables().FixedIndexes;
  // A skin without tab sections leaves section at -1. Then only the caption is drawn, in the
  // control's section colours.
  if (fixed.TabTop >= 0) {
    TxTabSheet* skinned = SheetOf(sheet);
    const std::string tabSkin = skinned ? skinned->TabSkin() : std::string();
    if (style_ == tsTabs && tabSkin.empty()) {
      static constexpr const char* kNames[] = {"TABTOP", "TABBOTTOM", "TABLEFT", "TABRIGHT"};
      const int16_t sections[] = {fixed.TabTop, fixed.TabBottom, fixed.TabLeft, fixed.TabRight};
      const int16_t masks[] = {fixed.TabTopMask, fixed.TabBottomMask, fixed.TabLeftMask, fixed.TabRightMask};
      name = kNames[TabPosition()];
      section = sections[TabPosition()];
      mask = masks[TabPosition()];
    } else {
      // A sheet's own TabSkin comes first; otherwise button styles use BUTTON or TOOLBUTTON, and
      // plain tabs with a TabSkin fall here too.
      name = !tabSkin.empty() ? tabSkin : style_ == tsButtons ? "BUTTON" : style_ == tsFlatButtons ? "TOOLBUTTON" : "";
      section = manager->SectionIndexOf(name);
      mask = manager->MaskIndexOf(section, name, "BORDERSMASK");
    }
  }
  const int w = r.Width(), h = r.Height();
  plat::TBitmap& cache = *data.CacheBmp;
  if (manager->IsValidSectionIndex(section) && manager->IsValidMaskIndex(mask)) {
    const std::unique_ptr<plat::TBitmap> tabFace = NewBitmap24(w, h);
    HDC faceDc = tabFace->Canvas().Handle();
    if (state == 2 && isActive) {
      // The active tab's face is drawn at the target's origin over a copy of the cache behind it.
      // This branch expects a tab-sized picture with offset -r.Left, -r.Top, as PaintTabToDC
      // gives.
      CopyBlock(faceDc, 0, 0, w, h, cache, r.Left, r.Top);
      CopyBlock(target.Canvas().Handle(), r.Left + offset.X, r.Top + offset.Y, w, h, *tabFace, 0, 0);
      DrawSectionItem(section, name, FillCacheInfo(tabFace.get(), 0, 0), true, 2, plat::Rect(0, 0, w, h),
                      plat::TPoint{0, 0}, &target, manager, -1, -1);
    } else {
      DrawSectionItem(section, name, FillCacheInfo(&cache, 0, 0), true, state, plat::Rect(0, 0, w, h),
                      plat::TPoint{r.Left, r.Top}, tabFace.get(), manager, -1, -1);
      HDC targetDc = target.Canvas().Handle();
      const int saved = SaveDC(targetDc);
      // For tabs at the top or left, the page frame is clipped out, so an inactive tab's face does
      // not overlap it.
      if (TabPosition() == tpTop || TabPosition() == tpLeft) {
        plat::TRect frame = PageAreaRect();
        frame.Offset(offset.X, offset.Y);
        ExcludeClipRect(targetDc, frame.Left, frame.Top, frame.Right, frame.Bottom);
      }
      CopyBlock(targetDc, r.Left + offset.X, r.Top + offset.Y, w, h, *tabFace, 0, 0);
      RestoreDC(targetDc, saved);
    }
  }

  // The caption, in the tab section's colours (the control's own without one).
  plat::TRect text = r;
  text.Offset(offset.X, offset.Y);
  plat::TCanvas& canvas = target.Canvas();
  canvas.Font().Assign(&Font());
  const std::u16string caption = sheet->Caption();
  // Without a tab section, the caption takes the control's section colours.
  const int textSection = manager->IsValidSectionIndex(section) ? section : data.SectionIndex;
  constexpr UINT kFlags = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
  // A non-zero state draws the caption as highlighted.
  DrawSectionTextAlt(canvas, caption.c_str(), Enabled(), text, kFlags, textSection, state != 0, manager);
  if (Focused() && state == 2 && !caption.empty()) {
    RECT extent{0, 0, 0, 0};
    DrawTextW(canvas.Handle(), reinterpret_cast<const wchar_t*>(caption.c_str()), -1, &extent,
              DT_CALCRECT | DT_SINGLELINE);
    const int cx = extent.right - extent.left, cy = extent.bottom - extent.top;
    // Centres the caption's extent in the tab, then widens it by 2 and 1. For example, an 80x20
    // tab with 40x14 text gives (20,3)-(60,17), widened to (18,2)-(62,18).
    plat::TRect focus = plat::Rect((w - cx) / 2, (h - cy) / 2, (w - cx) / 2 + cx, (h - cy) / 2 + cy);
    focus = plat::Rect(focus.Left - 2, focus.Top - 1, focus.Right + 2, focus.Bottom + 1);
    DrawDottedFocusRect(canvas, focus);
  }
}

void TxPageControl::PaintTabToDC(int page, int state, HDC dc) {
  if (page < 0 || page >= PageCount() || Pages(page)->TabIndex() < 0) return;
  const plat::TRect r = SkinTabRect(Pages(page)->TabIndex(), state == 2);
  if (r.IsEmpty()) return;
  // Painted off-screen and copied in one step, with the close button then placed over the same
  // picture.
  const std::unique_ptr<plat::TBitmap> picture = NewBitmap24(r.Width(), r.Height());
  PaintTab(page, state, plat::TPoint{-r.Left, -r.Top}, *picture);
  BitBlt(dc, r.Left, r.Top, r.Width(), r.Height(), picture->Canvas().Handle(), 0, 0, SRCCOPY);
  if (CloseButtonShown(page)) PaintCloseButton(dc, r, FillCacheInfo(picture.get(), 0, 0), 0);
}

void TxPageControl::PaintTabOnWindow(int page, int state, HDC given) {
  if (!HandleAllocated() || !skinData_->CacheBmp) return;
  HDC dc = given ? given : GetDC(Handle());
  const int saved = SaveDC(dc);
  // On the window's own DC, drawing is clipped to this tab and kept off the active tab, so a hot
  // neighbour never paints over it.
  if (!given && page >= 0 && page < PageCount()) {
    // Only this tab, never over the active one.
    const plat::TRect tab = TabRect(Pages(page)->TabIndex());
    IntersectClipRect(dc, tab.Left, tab.Top, tab.Right, tab.Bottom);
    const int active = ActivePageIndex();
    if (active >= 0) {
      const plat::TRect over = SkinTabRect(Pages(active)->TabIndex(), true);
      ExcludeClipRect(dc, over.Left, over.Top, over.Right, over.Bottom);
    }
  }
  PaintTabToDC(page, state, dc);
  RestoreDC(dc, saved);
  if (!given) ReleaseDC(Handle(), dc);
}

void TxPageControl::PaintTabStripToDC(HDC dc) {
  TxSkinManager* manager = skinData_->SkinManager();
  // Skipped while the page-change animation runs, outside design mode.
  if (manager && manager->AnimEffects().PageChange.Active && !IsDesigning(this)) return;
  const TSkinCacheInfo behind = skinData_->ReadParentBackground();
  skinData_->EnsureCache();
  if (VisibleTabCount() > 0) PaintTabStrip(behind);
  const plat::TRect strip = TabStripRect();
  // Copies two rows past the strip as well.
  BitBlt(dc, strip.Left, strip.Top, strip.Width(), strip.Height() + 2, skinData_->CacheBmp->Canvas().Handle(),
         strip.Left, strip.Top, SRCCOPY);
  PaintCloseButtons(dc);
}

void TxPageControl::UpdateActivePage() {
  // A page change clears the hot tab.
  hotIndex_ = -1;
  TxCommonData& data = *skinData_;
  if (!data.IsSkinned() || !HandleAllocated()) return;
  if (data.PaintDeferred) return;
  // A changed number of tabs moves the strip, so everything is redrawn. Otherwise only the strip
  // and the active tab are repainted.
  if (VisibleTabCount() != paintedTabCount_) {
    RedrawControl(this, RDW_INVALIDATE | RDW_UPDATENOW);
    if (ActivePage()) ActivePage()->Repaint();
  } else if (ActivePage()) {
    HDC dc = GetDC(Handle());
    // The strip is painted fresh into the cache, and the invalid flag makes the next full paint
    // rebuild the page face as well.
    data.CacheInvalid = true;
    PaintTabStripToDC(dc);
    PaintTabToDC(ActivePageIndex(), 2, dc);
    ReleaseDC(Handle(), dc);
  } else {
    data.RepaintOwner();
  }
}

void TxPageControl::ShowTabHint(plat::THintInfo& info) const {
  const int page = TabAtPoint(info.CursorPos);
  if (page < 0) return;
  info.HintStr = Pages(page)->Hint();
  const plat::TPoint cursor = ClientToScreen(info.CursorPos);
  // The hint goes half a cursor's size below and right of the cursor, in screen coordinates.
  info.HintPos = plat::TPoint{cursor.X + GetSystemMetrics(SM_CXCURSOR) / 2, cursor.Y + GetSystemMetrics(SM_CYCURSOR) / 2};
}

// ---- Window procedure ----

void TxPageControl::WndProc(plat::TMessage& message) {
  if (!skinData_) return plat::TPageControl::WndProc(message);
  if (message.Msg == plat::CM_HINTSHOW && message.LParam) {
    plat::TPageControl::WndProc(message);
    // The platform fills the hint first; the tab under the cursor then replaces its text and
    // position.
    ShowTabHint(*reinterpret_cast<plat::THintInfo*>(message.LParam));
    return;
  }
  // Skin commands are tried first. Unanswered ones go on through the checks below.
  if (message.Msg == SM_SKINCMD && AnswerSkinCommand(message)) return;
  if (skinData_->IsSkinned() && ActiveSkinMessage(message)) return;
  const bool skinned = skinData_->IsSkinned(false);
  if (skinned && SkinnedMessage(message)) return;
  // While skinned, tab notifications go only to HandleNotify, which calls the platform itself.
  if (skinned && message.Msg == plat::CN_NOTIFY) return HandleNotify(message);
  plat::TPageControl::WndProc(message);
  AfterPlatform(message, skinned);
}

bool TxPageControl::AnswerSkinCommand(plat::TMessage& message) {
  TxCommonData& data = *skinData_;
  // True when the command comes from this control's own skin manager; several commands only act
  // then.
  const bool own = IsOwnManager(data, message.LParam);
  switch (SkinCmdCode(message.WParam)) {
    case SMC_SKINAPPLIED:
      // Applying a skin reaches the child controls first, then this control, then its buttons.
      BroadcastToControls(this, message);
      if (own) CommonSkinWndProc(message, &data);
      ResolveCloseButtonSkin();
      UpdateCloseButtons();
      UpdateScrollButton();
      return true;
    case SMC_SKINREMOVED: {
      if (!own) return false;
      CommonSkinWndProc(message, &data);
      const bool scrollerShown = scrollButton_ && scrollButton_->Visible();
      UpdateScrollButton();
      UpdateCloseButtons();
      // The system's arrows were destroyed: a new window brings them back.
      if (scrollerShown) RecreateWnd();
      else RedrawControl(this, kRedrawNow);
      BroadcastToControls(this, message);
      return true;
    }
    case SMC_REPAINTSKIN:
      if (!own) return false;
      CommonSkinWndProc(message, &data);
      if (Showing()) Repaint();
      if (ActivePage()) AskFormToAdaptControl(ActivePage());
      UpdateScrollButton();
      UpdateCloseButtons();
      if (scrollButton_) {
        TxSkinManager* manager = data.SkinManager();
        scrollButton_->SetButtonSkin(manager && manager->SectionIndexOf("UPDOWNBTN") >= 0 ? "UPDOWNBTN" : "BUTTON");
      }
      BroadcastToControls(this, message);
      return true;
    case SMC_RESUMEDEFERREDPAINT:
      if (data.PaintDeferred) {
        data.PaintDeferred = false;
        RedrawControl(this, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
        // The resume reaches the active page as well, which erases from the cache.
        if (ActivePage()) SendMessageW(ActivePage()->Handle(), SM_SKINCMD, message.WParam, message.LParam);
      }
      return true;
    case SMC_ISPAINTDEFERRED:
      message.Result = data.PaintDeferred ? 1 : 0;
      return true;
    case SMC_BGFLAGS:
      // LParam 1 asks for the flags to be updated, and passes the request to the active page's
      // controls. Any other value asks for the flags as the result.
      if (message.LParam == 1) {
        if (Parent() && Parent()->HandleAllocated()) {
          data.UpdateBgFlags(false);
          if (TxTabSheet* page = ActivePage())
            for (int i = 0; i < page->ControlCount(); ++i) SendSkinCmdToControl(page->Controls(i), SMC_BGFLAGS, 1);
        }
      } else {
        message.Result = data.BgFlags;
      }
      return true;
    case SMC_GETAPPOBJECT:
      message.Result = reinterpret_cast<LRESULT>(plat::detail::CurrentApplication());
      return true;
    case SMC_REBUILDCACHE:
      // Not answered here; the message goes on to the platform.
      return false;
    default:
      return HandleSkinCommand(message, &data);
  }
}

bool TxPageControl::ActiveSkinMessage(plat::TMessage& message) {
  TxCommonData& data = *skinData_;
  const bool designing = IsDesigning(this);
  switch (message.Msg) {
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
      if (designing) return true;
      const bool invalid = data.CacheInvalid;
      plat::TPageControl::WndProc(message);
      // Whatever the platform's handling did to CacheInvalid is undone, so a focus change alone
      // does not rebuild the cache.
      data.CacheInvalid = invalid;
      // The focus frame of the active tab goes with the focus.
      if (message.Msg == WM_KILLFOCUS) PaintTabOnWindow(ActivePageIndex(), 2, nullptr);
      return true;
    }
    case WM_MOUSEMOVE:
      if (designing) return false;
      // The mouse over the page control leaves no skinned window hot in the default manager.
      if (TxSkinManager* manager = DefaultManager()) manager->SetHotWindow(nullptr);
      if (!TrackingHot() && !showCloseBtns_) return false;
      MouseMoveOverTabs(message);
      return true;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
      // A click is taken only when it lands on a skinned close button; all other clicks reach the
      // platform.
      return showCloseBtns_ && !designing && MouseOnCloseButton(message);
    case WM_MOUSELEAVE:
    case plat::CM_MOUSELEAVE:
      if (designing || !showCloseBtns_) return false;
      plat::TPageControl::WndProc(message);
      MouseLeft();
      return true;
    case TCM_INSERTITEMA:
    case TCM_INSERTITEMW:
      // A new tab moves the others, so the cache is rebuilt; false lets the insert itself proceed.
      data.CacheInvalid = true;
      return false;
    default:
      return false;
  }
}

// The mouse over the tabs. Everything is painted here and now: nothing of
// the application's queue is run from inside the control.
void TxPageControl::MouseMoveOverTabs(plat::TMessage& message) {
  const plat::TPoint p{GET_X_LPARAM(message.LParam), GET_Y_LPARAM(message.LParam)};
  const int active = ActivePageIndex();
  auto onCloseButton = [&](int page) {
    return page >= 0 && CloseButtonShown(page) &&
           CloseButtonRect(SkinTabRect(Pages(page)->TabIndex(), page == active)).Contains(p);
  };
  // Outside the strip, the last hot tab and its button go back to normal and the hover is
  // forgotten.
  if (!TabStripRect().Contains(p)) {
    if (hotIndex_ >= 0) {
      if (TrackingHot()) PaintTabOnWindow(hotIndex_, 0, nullptr);
      PaintCloseButtonState(hotIndex_, 0, 0);
    }
    hotIndex_ = -1;
    closePressed_ = false;
    plat::TPageControl::WndProc(message);
    return;
  }
  const int page = TabAtPoint(p);
  if (page == hotIndex_) {
    // Still on the same tab, only its close button switches between hot and normal.
    if (showCloseBtns_ && hotIndex_ >= 0) PaintCloseButtonState(hotIndex_, onCloseButton(hotIndex_) ? 1 : 0, 0);
    plat::TPageControl::WndProc(message);
    return;
  }
  if (hotIndex_ >= 0) {
    if (TrackingHot()) PaintTabOnWindow(hotIndex_, 0, nullptr);
    PaintCloseButtonState(hotIndex_, 0, 0);
  } else if (showCloseBtns_ && page != active) {
    // Coming from no tab onto an inactive one puts the active tab's button back to normal.
    PaintCloseButtonState(active, 0, 2);
  }
  // The platform sees the move after the old tab is restored and before the new one is lit.
  plat::TPageControl::WndProc(message);
  hotIndex_ = page;
  if (page < 0 || !showCloseBtns_) {
    if (page >= 0 && page != active && TrackingHot()) PaintTabOnWindow(page, 0, nullptr);
    // The active tab is never kept as the hot tab.
    if (page == active) hotIndex_ = -1;
    return;
  }
  if (page == active) {
    hotIndex_ = -1;
    // Over the active tab, only its close button follows the mouse.
    PaintCloseButtonState(active, onCloseButton(active) ? 1 : 0, 2);
    return;
  }
  if (TrackingHot()) PaintTabOnWindow(page, 0, nullptr);
  // Lighting an inactive tab's button also puts the active tab's button back to normal.
  if (onCloseButton(page)) {
    PaintCloseButtonState(page, 1, 0);
    PaintCloseButtonState(active, 0, 2);
  }
}

void TxPageControl::MouseLeft() {
  const int active = ActivePageIndex();
  if (hotIndex_ >= 0 && hotIndex_ != active) PaintCloseButtonState(hotIndex_, 0, 0);
  PaintCloseButtonState(active, 0, 2);
  closePressed_ = false;
  hotIndex_ = -1;
}

bool TxPageControl::MouseOnCloseButton(plat::TMessage& message) {
  const plat::TPoint p{GET_X_LPARAM(message.LParam), GET_Y_LPARAM(message.LParam)};
  const int active = ActivePageIndex();
  for (int i = 0; i < PageCount(); ++i) {
    if (!CloseButtonShown(i)) continue;
    if (!CloseButtonRect(SkinTabRect(Pages(i)->TabIndex(), i == active)).Contains(p)) continue;
    const bool down = message.Msg == WM_LBUTTONDOWN;
    // Down shows the button pressed (2); up shows it hot (1). Each keeps its tab's own state.
    PaintCloseButtonState(i, down ? 2 : 1, i == active ? 2 : 0);
    if (down) {
      closePressed_ = true;
      return true;
    }
    // A close happens only when the press also started on a close button; any up on a button is
    // taken either way.
    if (closePressed_) {
      bool canClose = true;
      TzCloseAction action = acaFree;
      // The same number as the unskinned buttons give: the tab's position
      // among the visible tabs.
      if (OnCloseBtnClick) OnCloseBtnClick(this, Pages(i)->TabIndex(), canClose, action);
      if (canClose) {
        // Redraw is off while the page goes, so no half-removed strip is shown; then the cache is
        // rebuilt and everything repainted.
        SendMessageW(Handle(), WM_SETREDRAW, FALSE, 0);
        ClosePage(SheetOf(Pages(i)), action);
        SendMessageW(Handle(), WM_SETREDRAW, TRUE, 0);
        skinData_->CacheInvalid = true;
        RedrawControl(this, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
      }
    }
    closePressed_ = false;
    return true;
  }
  return false;
}

bool TxPageControl::SkinnedMessage(plat::TMessage& message) {
  TxCommonData& data = *skinData_;
  // The common skin procedure gets the first say over every message.
  if (CommonSkinWndProc(message, &data)) return true;
  switch (message.Msg) {
    case WM_PAINT: {
      // Outside design mode an invisible control gets the platform's painting.
      if (!Visible() && !IsDesigning(this)) return false;
      PAINTSTRUCT paint{};
      HDC dc = BeginPaint(Handle(), &paint);
      // Validates the area in every case. The picture is painted here only when the control keeps
      // a cache; otherwise the erase has painted it.
      if (data.NeedsCache() && !ChangeAnimating) PaintAll(dc, false);
      EndPaint(Handle(), &paint);
      message.Result = 0;
      return true;
    }
    case WM_ERASEBKGND:
      // Answers 1, so the background counts as erased even when painting was left to WM_PAINT.
      if (!data.NeedsCache() && !ChangeAnimating) PaintAll(reinterpret_cast<HDC>(message.WParam), false);
      message.Result = 1;
      return true;
    case WM_STYLECHANGING:
    case WM_STYLECHANGED:
    case WM_HSCROLL:
      plat::TPageControl::WndProc(message);
      // The tabs have moved: the cache is rebuilt from where they are now.
      if (!Loading(this)) {
        data.CacheInvalid = true;
        Repaint();
      }
      return true;
    case WM_NCPAINT: {
      // Nothing is drawn while animating or without a cache; the result is still taken as handled.
      if (ChangeAnimating || !data.NeedsCache()) return true;
      TxTabSheet* page = ActivePage();
      if (page && !data.PaintDeferred && data.CacheBmp) {
        HDC dc = GetWindowDC(Handle());
        const plat::TRect strip = TabStripRect();
        ExcludeClipRect(dc, strip.Left, strip.Top, strip.Right, strip.Bottom);
        // The strip, the active page and the active tab are clipped out, so only the frame's edges
        // come from the cache.
        ExcludeClipRect(dc, page->Left(), page->Top(), page->Left() + page->Width(), page->Top() + page->Height());
        const plat::TRect tab = SkinTabRect(page->TabIndex(), true);
        ExcludeClipRect(dc, tab.Left, tab.Top, tab.Right, tab.Bottom);
        BitBlt(dc, 0, 0, Width(), Height(), data.CacheBmp->Canvas().Handle(), 0, 0, SRCCOPY);
        ReleaseDC(Handle(), dc);
      }
      message.Result = 0;
      plat::TPageControl::WndProc(message);
      return true;
    }
    case WM_PARENTNOTIFY: {
      if (IsDesigning(this) || Loading(this)) return false;
      const int before = PageCount();
      plat::TPageControl::WndProc(message);
      const TxSkinManager* manager = data.SkinManager();
      // A new child of a page control under third-party rules, with a changed page count, asks the
      // form to adapt the control.
      if (LOWORD(message.WParam) == WM_CREATE && manager && (manager->SkinningRules() & srThirdParty) &&
          PageCount() != before)
        AskFormToAdaptControl(this);
      return true;
    }
    case WM_PRINT:
      UpdateScrollButton();
      UpdateCloseButtons();
      data.PaintDeferred = false;
      // LParam 1 means printing, which leaves the active page's window alone.
      PaintAll(reinterpret_cast<HDC>(message.WParam), message.LParam == 1);
      return true;
    case TCM_SETCURSEL:
      // The cache is marked here. False lets the selection proceed, and AfterPlatform then
      // repaints from a rebuilt cache.
      data.CacheInvalid = true;
      return false;
    case plat::CM_CONTROLLISTCHANGE: {
      const int before = PageCount();
      plat::TPageControl::WndProc(message);
      if (PageCount() != before) {
        UpdateScrollButton();
        UpdateCloseButtons();
        const TxSkinManager* manager = data.SkinManager();
        // With third-party rules, the form adapts the control to the new set of pages.
        if (manager && (manager->SkinningRules() & srThirdParty)) AskFormToAdaptControl(this);
      }
      return true;
    }
    default:
      return false;
  }
}

void TxPageControl::AfterPlatform(const plat::TMessage& message, bool skinned) {
  if (!skinned) {
    // Unskinned plain buttons are moved when the control moves or is invalidated.
    if (message.Msg == WM_WINDOWPOSCHANGING || message.Msg == plat::CM_INVALIDATE) UpdateCloseButtons();
    return;
  }
  TxCommonData& data = *skinData_;
  switch (message.Msg) {
    case WM_SIZE:
      if (Loading(this)) return;
      UpdateScrollButton();
      UpdateCloseButtons();
      return;
    case WM_LBUTTONDOWN:
      // Button styles show the hot tab pressed when the mouse goes down on it.
      if (style_ != tsTabs && hotIndex_ >= 0) PaintTabOnWindow(hotIndex_, 1, nullptr);
      return;
    case TCM_DELETEITEM:
    case TCM_DELETEALLITEMS:
      // Deleting tabs invalidates the cache, except while painting is deferred.
      if (!data.PaintDeferred) data.CacheInvalid = true;
      return;
    case TCM_SETCURSEL:
    case plat::CM_DIALOGCHAR:
      data.CacheInvalid = true;
      Repaint();
      // Children whose paint was deferred are resumed after the repaint.
      ResumeChildrenPaint(this);
      return;
    default:
      return;
  }
}

void TxPageControl::HandleNotify(plat::TMessage& message) {
  const UINT code = reinterpret_cast<NMHDR*>(message.LParam)->code;
  TxSkinManager* manager = skinData_->SkinManager();
  const bool animated = !IsDesigning(this) && manager && manager->AnimEffects().PageChange.Active;
  if (code == TCN_SELCHANGING) {
    if (animated) CoverControlWithSnapshot(this);
    PlaceScrollButton();
    plat::TPageControl::WndProc(message);
    // A result of 1 means the change was refused. Redraw is turned back on, and a mouse move at
    // (0,0) resets the hover painting.
    if (message.Result == 1) {
      SendMessageW(Handle(), WM_SETREDRAW, TRUE, 0);
      SendMessageW(Handle(), WM_MOUSEMOVE, 0, 0);
    }
    return;
  }
  plat::TPageControl::WndProc(message);
  if (code != TCN_SELCHANGE) return;
  PlaceScrollButton();
  UpdateActivePage();
  if (animated) {
    // The form cross-fades over the page-change time, and the new page's children are invalidated
    // to show through it.
    if (plat::TCustomForm* form = plat::GetParentForm(this)) CrossFadeFormChange(form, manager->AnimEffects().PageChange.Time);
    if (ActivePage() && ActivePage()->HandleAllocated())
      RedrawWindow(ActivePage()->Handle(), nullptr, nullptr, RDW_ALLCHILDREN | RDW_ERASE | RDW_INVALIDATE);
  }
}

// ---- TxTabSheet ----

TxTabSheet::TxTabSheet(plat::TComponent* owner)
    : plat::TTabSheet(owner), skinData_(std::make_unique<TxTabSkinData>()) {}

TxTabSheet::~TxTabSheet() {
  // Its close button belongs to the page control; while that still holds
  // the sheet (it lets go of its pages before it frees its children) the
  // button goes with the sheet.
  if (PageControl() && closeButton_) delete closeButton_;
  skinData_.reset();
}

void TxTabSheet::RepaintPageControl() {
  // Only a skinned page control is repainted when a sheet's skin settings change.
  if (TxPageControl* pages = SkinnedPageControl()) pages->SkinData()->RepaintOwner();
}

void TxTabSheet::SetTabSkin(const std::string& value) {
  if (tabSkin_ == value) return;
  tabSkin_ = value;
  RepaintPageControl();
}

void TxTabSheet::SetButtonSkin(const std::string& value) {
  if (buttonSkin_ == value) return;
  buttonSkin_ = value;
  RepaintPageControl();
}

void TxTabSheet::SetUseCloseBtn(bool value) {
  if (useCloseBtn_ == value) return;
  useCloseBtn_ = value;
  RepaintPageControl();
}

void TxTabSheet::CreateParams(plat::TCreateParams& params) {
  plat::TTabSheet::CreateParams(params);
  // Without these class styles, a resize does not invalidate the whole sheet, which paints from
  // the page control's cache.
  params.ClassStyle &= ~static_cast<UINT>(CS_VREDRAW | CS_HREDRAW);
}

bool TxTabSheet::Skinned() const {
  TxPageControl* pages = SkinnedPageControl();
  return pages && pages->SkinData()->IsSkinned();
}

bool TxTabSheet::AnswerSkinCommand(plat::TMessage& message) {
  TxPageControl* pages = SkinnedPageControl();
  // Called only from WndProc after SkinnedPageControl() was found non-null.
  TxCommonData& data = *pages->SkinData();
  const bool skinned = Skinned();
  const bool own = IsOwnManager(data, message.LParam);
  switch (SkinCmdCode(message.WParam)) {
    case SMC_SKINREMOVED:
      // Returning false lets the platform also handle these commands after the children got them.
      if (own) Repaint();
      BroadcastToControls(this, message);
      return false;
    case SMC_SKINAPPLIED:
      BroadcastToControls(this, message);
      return false;
    case SMC_REPAINTSKIN:
      if (own && Visible()) Repaint();
      BroadcastToControls(this, message);
      return false;
    case SMC_RESUMEDEFERREDPAINT:
      RedrawControl(this, RDW_ERASE | RDW_INVALIDATE);
      ResumeChildrenPaint(this);
      return true;
    case SMC_ISSKINNED:
      // Answers 1 whenever the sheet sits in a TxPageControl, whether or not it is skinned now.
      message.Result = 1;
      return true;
    case SMC_ISPAINTDEFERRED:
      if (!skinned) return false;
      message.Result = data.PaintDeferred ? 1 : 0;
      return true;
    case SMC_ISBGTEXTURED: {
      if (!skinned) return false;
      const TxSkinManager* manager = data.SkinManager();
      const int index = manager ? manager->SectionIndexOf(pages->SectionInUse()) : -1;
      // Textured when the background changes with position, or when the page's section has any
      // gradient or image share.
      bool textured = data.BgChangesOnMove();
      if (manager && manager->IsValidSectionIndex(index)) {
        const TxGeneralData& section = manager->Tables().Sections[static_cast<size_t>(index)];
        textured = textured || section.GradientPercent + section.ImagePercent > 0;
      }
      message.LParam = textured ? 1 : 0;
      message.Result = textured ? 1 : 0;
      return true;
    }
    case SMC_GETBGCOLOR:
      if (!skinned) return false;
      // The page control answers for its sheets' background colour.
      message.Result = SendMessageW(pages->Handle(), SM_SKINCMD, message.WParam, message.LParam);
      return true;
    case SMC_GETSECTIONINDEX:
      // Shifted by one, so a section index of -1 answers 0.
      message.Result = data.SectionIndex + 1;
      return true;
    case SMC_GETBG: {
      if (!skinned || !message.LParam) return false;
      auto& info = *reinterpret_cast<TSkinBgInfo*>(message.LParam);
      data.FillBgInfo(info, 0, nullptr);
      // The sheet lies at its position in the page control's picture.
      ShiftBitmapAnswer(info, Left(), Top());
      return true;
    }
    case SMC_BGFLAGS:
      if (message.LParam == 1) {
        for (int i = 0; i < ControlCount(); ++i) SendSkinCmdToControl(Controls(i), SMC_BGFLAGS, 1);
      } else {
        message.Result = data.BgFlags;
      }
      return true;
    case SMC_GETAPPOBJECT:
      message.Result = reinterpret_cast<LRESULT>(plat::detail::CurrentApplication());
      return true;
    default:
      return false;
  }
}

void TxTabSheet::EraseFromPageControl(HDC dc, plat::TMessage& message) {
  TxPageControl* pages = SkinnedPageControl();
  TxCommonData& data = *pages->SkinData();
  data.PaintDeferred = data.IsPaintDeferred();
  message.Result = 0;
  // Reports not erased when there is no DC, or while animating, unless the DC is the print DC.
  if (!dc || (ChangeAnimating && dc != PrintDC())) return;
  if (!data.PaintDeferred && data.CacheBmp) {
    // The sheet's rectangle in the page control's cache is copied to the sheet's own client area,
    // less its windowed children.
    CopyCacheExcludingChildren(this, &data, plat::Rect(Left(), Top(), Left() + Width(), Top() + Height()),
                               plat::Rect(0, 0, Width(), Height()), dc, false, 0, 0);
    PaintGraphicChildrenTo(dc, this, POINT{0, 0});
  }
  message.Result = 1;
}

void TxTabSheet::WndProc(plat::TMessage& message) {
  if (!SkinnedPageControl()) return plat::TTabSheet::WndProc(message);
  if (message.Msg == SM_SKINCMD) {
    if (!AnswerSkinCommand(message)) plat::TTabSheet::WndProc(message);
    return;
  }
  // Unskinned, being destroyed or not showing, the sheet behaves as a plain sheet.
  if (!Skinned() || IsBeingDestroyed(this) || !Showing()) return plat::TTabSheet::WndProc(message);
  switch (message.Msg) {
    case WM_PAINT: {
      if (!Parent()) break;
      // The picture comes with the erase, from the page control's cache.
      InvalidateRect(Handle(), nullptr, TRUE);
      PAINTSTRUCT paint{};
      BeginPaint(Handle(), &paint);
      EndPaint(Handle(), &paint);
      message.Result = 0;
      return;
    }
    case WM_ERASEBKGND:
      return EraseFromPageControl(reinterpret_cast<HDC>(message.WParam), message);
    case WM_PRINT:
      EraseFromPageControl(reinterpret_cast<HDC>(message.WParam), message);
      // The picture goes into the print DC through the erase path; the result is set to 0
      // afterwards.
      message.Result = 0;
      return;
    case WM_NCPAINT:
      // A sheet has no border of its own: there is no frame to paint.
      message.Result = 1;
      return;
    case WM_MOUSEMOVE:
      if (IsDesigning(this)) break;
      if (TxSkinManager* manager = DefaultManager()) manager->SetHotWindow(nullptr);
      break;
    case WM_PARENTNOTIFY:
      if (IsDesigning(this) || Loading(this)) break;
      plat::TTabSheet::WndProc(message);
      // A newly created child of a sheet asks the form to adapt the sheet.
      if (LOWORD(message.WParam) == WM_CREATE) AskFormToAdaptControl(this);
      return;
    default:
      break;
  }
  plat::TTabSheet::WndProc(message);
}

// ---- TxTabBtn ----

TxTabBtn::TxTabBtn(plat::TComponent* owner) : TxSpeedButton(owner) {
  SetFlat(true);
  SetCaption(u"X");
  Font().SetStyle(plat::fsBold);
  Font().SetColor(0x0000FF);
}

namespace {

// The theme's small close button, looked up at run time; false when themes
// are off or the library is missing.
bool DrawThemedCloseButton(HWND parent, HDC dc, const RECT& r, int state) {
  using IsThemeActiveFn = BOOL(WINAPI*)();
  using OpenThemeDataFn = HANDLE(WINAPI*)(HWND, LPCWSTR);
  using CloseThemeDataFn = HRESULT(WINAPI*)(HANDLE);
  using DrawThemeBackgroundFn = HRESULT(WINAPI*)(HANDLE, HDC, int, int, const RECT*, const RECT*);
  // Only finds the theme library if it is already loaded; it does not load it.
  HMODULE library = GetModuleHandleW(L"uxtheme.dll");
  if (!library) return false;
  auto isActive = reinterpret_cast<IsThemeActiveFn>(reinterpret_cast<void*>(GetProcAddress(library, "IsThemeActive")));
  auto open = reinterpret_cast<OpenThemeDataFn>(reinterpret_cast<void*>(GetProcAddress(library, "OpenThemeData")));
  auto close = reinterpret_cast<CloseThemeDataFn>(reinterpret_cast<void*>(GetProcAddress(library, "CloseThemeData")));
  auto draw =
      reinterpret_cast<DrawThemeBackgroundFn>(reinterpret_cast<void*>(GetProcAddress(library, "DrawThemeBackground")));
  if (!isActive || !open || !close || !draw || !isActive()) return false;
  HANDLE theme = open(parent, L"WINDOW");
  if (!theme) return false;
  constexpr int kSmallCloseButton = 19;
  // The button state from Paint is passed on unchanged as the theme state.
  draw(theme, dc, kSmallCloseButton, state, &r, nullptr);
  close(theme);
  return true;
}

}  // namespace

void TxTabBtn::Paint() {
  // State 3 when down or exclusive, 2 under the mouse, otherwise 1. Without a theme, the speed
  // button's own painting is used.
  const int state = Down() || State() == plat::bsExclusive ? 3 : MouseInControl() ? 2 : 1;
  HWND parent = Parent() && Parent()->HandleAllocated() ? Parent()->Handle() : nullptr;
  const RECT r{0, 0, Width(), Height()};
  if (parent && DrawThemedCloseButton(parent, Canvas().Handle(), r, state)) return;
  TxSpeedButton::Paint();
}

}  // namespace skin
