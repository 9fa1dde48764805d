// TPageControl and TTabSheet: tabs kept in step with the pages, the one
// page shown, and the user's tab choices with the chance to refuse them.
#include "platform/controls/PageControl.h"

#include <commctrl.h>

#include <algorithm>

#include "platform/gdi/WinGeometry.h"

namespace plat {

// ---- TTabSheet ----

TTabSheet::TTabSheet(TComponent* owner) : TWinControl(owner) {
  // alClient makes a sheet fill its parent's ClientRect, which the page control narrows to its
  // display area.
  SetControlStyle(ControlStyle() | csAcceptsControls);
  SetColor(clBtnFace);
  SetAlign(alClient);
  // Only the active page is shown; its page control shows it.
  SetVisible(false);
}

TTabSheet::~TTabSheet() {
  // Removing the sheet keeps pages_ free of freed sheets. When the page control is going away,
  // pageControl_ is already null, so this is skipped.
  if (pageControl_) pageControl_->RemovePage(this);
}

void TTabSheet::SetPageControl(TPageControl* value) {
  if (pageControl_ == value) return;
  // The old control lets go first, so it can pick another active page. The new one appends the
  // sheet after it has been reparented.
  if (pageControl_) pageControl_->RemovePage(this);
  SetParent(value);
  if (value) value->InsertPage(this);
}

int TTabSheet::PageIndex() const {
  if (!pageControl_) return -1;
  const auto& pages = pageControl_->pages_;
  // pageControl_ is set only while the sheet is in pages_, so the search finds it.
  return static_cast<int>(std::find(pages.begin(), pages.end(), this) - pages.begin());
}

void TTabSheet::SetPageIndex(int value) {
  if (pageControl_) pageControl_->MovePage(this, value);
}

int TTabSheet::TabIndex() const {
  if (!pageControl_ || !tabVisible_) return -1;
  // Only visible tabs before this sheet are counted: in [A hidden, B, C], C gets 1.
  int index = 0;
  for (const TTabSheet* page : pageControl_->pages_) {
    if (page == this) return index;
    if (page->tabVisible_) ++index;
  }
  return -1;
}

void TTabSheet::SetTabVisible(bool value) {
  if (tabVisible_ == value) return;
  tabVisible_ = value;
  if (!pageControl_) return;
  // Showing a tab when no page is active makes this page active. Hiding the active page's tab
  // moves to the next page with a tab, or to none.
  if (value && !pageControl_->activePage_) {
    pageControl_->ShowPage(this);
  } else if (!value && pageControl_->activePage_ == this) {
    pageControl_->ShowPage(pageControl_->NextPageWithTab(this));
  }
  // The tabs are rebuilt last so the selection matches the new active page.
  pageControl_->UpdateTabs();
}

void TTabSheet::Dispatch(TMessage& message) {
  if (message.Msg == CM_TEXTCHANGED && pageControl_) pageControl_->UpdateTabs();
  TWinControl::Dispatch(message);
}

// ---- TPageControl ----

TPageControl::TPageControl(TComponent* owner) : TWinControl(owner) {
  // The tab control answers the mouse itself.
  SetControlStyle(csAcceptsControls);
  SetBounds(0, 0, 289, 193);
  SetTabStop(true);
}

TPageControl::~TPageControl() {
  // The sheets are freed as children after this part of the object is
  // gone; they must not call back into it.
  for (TTabSheet* page : pages_) page->pageControl_ = nullptr;
  pages_.clear();
  activePage_ = nullptr;
}

TTabSheet* TPageControl::Pages(int index) const {
  if (index < 0 || index >= PageCount()) throw EListError("List index out of bounds (" + std::to_string(index) + ")");
  return pages_[static_cast<size_t>(index)];
}

void TPageControl::SetActivePage(TTabSheet* page) {
  // A null page is allowed and leaves no page shown.
  if (page && page->pageControl_ != this) throw EInvalidOperation("The sheet is not a page of this control");
  if (page && !page->tabVisible_) throw EInvalidOperation("The sheet's tab is hidden");
  ShowPage(page);
}

int TPageControl::ActivePageIndex() const { return activePage_ ? activePage_->PageIndex() : -1; }

void TPageControl::SetActivePageIndex(int value) {
  // Any index outside the pages becomes null and hides the current page.
  SetActivePage(value >= 0 && value < PageCount() ? pages_[static_cast<size_t>(value)] : nullptr);
}

void TPageControl::SetMultiLine(bool value) {
  if (multiLine_ == value) return;
  multiLine_ = value;
  // TCS_MULTILINE is a creation style, so a change makes a new window, and CreateWnd rebuilds its
  // tabs.
  RecreateWnd();
}

TRect TPageControl::ClientRect() const {
  const TRect client = TWinControl::ClientRect();
  // Without a window the plain client rectangle is returned; with one, TCM_ADJUSTRECT with FALSE
  // turns it into the display area.
  if (!HandleAllocated()) return client;
  RECT area = ToRECT(client);
  SendMessageW(const_cast<TPageControl*>(this)->Handle(), TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
  return FromRECT(area);
}

TRect TPageControl::TabRect(int tabIndex) const {
  RECT r{};
  if (!HandleAllocated() || tabIndex < 0) return TRect{};
  // The message fails for a tab index past the last tab, which gives the empty rectangle.
  if (!SendMessageW(const_cast<TPageControl*>(this)->Handle(), TCM_GETITEMRECT, static_cast<WPARAM>(tabIndex),
                    reinterpret_cast<LPARAM>(&r)))
    return TRect{};
  return FromRECT(r);
}

int TPageControl::RowCount() const {
  if (!HandleAllocated()) return 0;
  return static_cast<int>(SendMessageW(const_cast<TPageControl*>(this)->Handle(), TCM_GETROWCOUNT, 0, 0));
}

void TPageControl::CreateParams(TCreateParams& params) {
  TWinControl::CreateParams(params);
  params.WinClassName = u"SysTabControl32";
  if (multiLine_) params.Style |= TCS_MULTILINE;
}

void TPageControl::CreateWnd() {
  TWinControl::CreateWnd();
  // Tabs are only written into an existing window, so every tab added before it existed is written
  // here.
  UpdateTabs();
}

void TPageControl::InsertPage(TTabSheet* page) {
  pages_.push_back(page);
  page->pageControl_ = this;
  // A page control with pages always shows one.
  if (!activePage_ && page->tabVisible_) ShowPage(page);
  UpdateTabs();
}

void TPageControl::RemovePage(TTabSheet* page) {
  const auto it = std::find(pages_.begin(), pages_.end(), page);
  if (it == pages_.end()) return;
  // The next page is found before the erase, because the search starts from this page's position
  // in pages_.
  TTabSheet* next = activePage_ == page ? NextPageWithTab(page) : activePage_;
  pages_.erase(it);
  if (activePage_ == page) ShowPage(next);
  page->pageControl_ = nullptr;
  UpdateTabs();
}

void TPageControl::MovePage(TTabSheet* page, int index) {
  const auto it = std::find(pages_.begin(), pages_.end(), page);
  if (it == pages_.end()) return;
  pages_.erase(it);
  // The clamp runs after the erase: with three pages, MovePage(p, 10) leaves two and inserts p at
  // 2, the end.
  index = std::clamp(index, 0, PageCount());
  pages_.insert(pages_.begin() + index, page);
  UpdateTabs();
}

// All tabs are deleted and each visible page's caption is inserted in page order. The selection is
// then set to the active page's tab index.
void TPageControl::UpdateTabs() {
  if (!HandleAllocated()) return;
  HWND window = Handle();
  SendMessageW(window, TCM_DELETEALLITEMS, 0, 0);
  int tab = 0;
  for (TTabSheet* page : pages_) {
    if (!page->tabVisible_) continue;
    std::u16string text = page->Text();
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    // The text stays alive until the insert message returns.
    item.pszText = reinterpret_cast<wchar_t*>(text.data());
    SendMessageW(window, TCM_INSERTITEMW, static_cast<WPARAM>(tab++), reinterpret_cast<LPARAM>(&item));
  }
  SendMessageW(window, TCM_SETCURSEL, static_cast<WPARAM>(activePage_ ? activePage_->TabIndex() : -1), 0);
  // More or fewer rows of tabs move the display area.
  AlignControls();
}

void TPageControl::ShowPage(TTabSheet* page) {
  // Asking for the page already shown does nothing, so nothing repeats.
  if (page == activePage_) return;
  TTabSheet* old = activePage_;
  activePage_ = page;
  if (page) {
    // The new page is shown before the old one is hidden.
    page->BringToFront();
    page->SetVisible(true);
  }
  if (old) {
    // The focus must not stay on a control that is about to be hidden.
    HWND focus = GetFocus();
    // If the focus is inside the old page, it moves to the page control itself.
    if (focus && old->HandleAllocated() && IsChild(old->Handle(), focus) && CanFocus()) SetFocus();
    old->SetVisible(false);
  }
  if (HandleAllocated())
    SendMessageW(Handle(), TCM_SETCURSEL, static_cast<WPARAM>(page ? page->TabIndex() : -1), 0);
}

TTabSheet* TPageControl::NextPageWithTab(TTabSheet* page) const {
  const int count = PageCount();
  const auto it = std::find(pages_.begin(), pages_.end(), page);
  // A page not in pages_ starts the search at index 0. In [A, B, C] from B, the search checks C,
  // then A, and skips B itself.
  const int start = it == pages_.end() ? count - 1 : static_cast<int>(it - pages_.begin());
  for (int step = 1; step <= count; ++step) {
    TTabSheet* candidate = pages_[static_cast<size_t>((start + step) % count)];
    if (candidate != page && candidate->tabVisible_) return candidate;
  }
  return nullptr;
}

TTabSheet* TPageControl::PageOfTab(int tabIndex) const {
  for (TTabSheet* page : pages_)
    if (page->tabVisible_ && tabIndex-- == 0) return page;
  return nullptr;
}

bool TPageControl::CanChange() {
  bool allow = true;
  if (OnChanging) OnChanging(this, allow);
  return allow;
}

void TPageControl::Change() {
  if (OnChange) OnChange(this);
}

void TPageControl::HandleNotify(TMessage& message) {
  switch (reinterpret_cast<NMHDR*>(message.LParam)->code) {
    // CanChange runs OnChanging, and a refusal answers TRUE.
    case TCN_SELCHANGING:
      // TRUE keeps the current tab.
      message.Result = CanChange() ? FALSE : TRUE;
      return;
    case TCN_SELCHANGE:
      // By now the system has moved the selection, so the newly selected tab is mapped to its page
      // before OnChange fires.
      ShowPage(PageOfTab(static_cast<int>(SendMessageW(Handle(), TCM_GETCURSEL, 0, 0))));
      return Change();
    default: return;
  }
}

void TPageControl::Dispatch(TMessage& message) {
  // Notifications are handled entirely here and never reach the base class.
  if (message.Msg == CN_NOTIFY) return HandleNotify(message);
  TWinControl::Dispatch(message);
}

}  // namespace plat
