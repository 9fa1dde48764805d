// TPageControl and TTabSheet: pages of controls shown one at a time under a
// row of tabs, over the system tab control; each sheet is a child window
// that fills the tab control's display area.
#pragma once

#include <functional>
#include <vector>

#include "platform/win/WinControl.h"

namespace plat {

class TPageControl;

class TTabSheet : public TWinControl {
 public:
  explicit TTabSheet(TComponent* owner);
  ~TTabSheet() override;
  const char* ClassName() const override { return "TTabSheet"; }

  TPageControl* PageControl() const { return pageControl_; }
  // Makes the sheet a page of `value` (its last one) and its child control;
  // null takes it out.
  void SetPageControl(TPageControl* value);
  // The position among all pages, hidden tabs included; -1 outside one.
  int PageIndex() const;
  void SetPageIndex(int value);
  // The position among the tabs shown; -1 when its tab is hidden.
  int TabIndex() const;
  bool TabVisible() const { return tabVisible_; }
  // A hidden tab takes its page out of the choice; when it was the active
  // page, the next page with a tab becomes active.
  void SetTabVisible(bool value);

 protected:
  void Dispatch(TMessage& message) override;

 private:
  friend class TPageControl;
  TPageControl* pageControl_ = nullptr;
  bool tabVisible_ = true;
};

// `allowChange` comes true; false keeps the current page.
using TTabChangingEvent = std::function<void(TPersistent* sender, bool& allowChange)>;

class TPageControl : public TWinControl {
 public:
  explicit TPageControl(TComponent* owner);
  // The sheets still on it are freed as its children.
  ~TPageControl() override;
  const char* ClassName() const override { return "TPageControl"; }

  int PageCount() const { return static_cast<int>(pages_.size()); }
  // Raises EListError "List index out of bounds (%d)".
  TTabSheet* Pages(int index) const;
  TTabSheet* ActivePage() const { return activePage_; }
  // Shows `page` and hides the one shown before; a page of another control,
  // or one whose tab is hidden, is refused with EInvalidOperation. Fires no
  // event: OnChanging and OnChange answer the user's choices only.
  void SetActivePage(TTabSheet* page);
  int ActivePageIndex() const;
  void SetActivePageIndex(int value);
  // Tabs in as many rows as they need instead of one scrolled row.
  bool MultiLine() const { return multiLine_; }
  void SetMultiLine(bool value);

  // The display area below the tabs, where the sheets go.
  TRect ClientRect() const override;
  // The system's rectangle of the tab at `tabIndex` among the tabs shown;
  // empty when there is no such tab or no window.
  TRect TabRect(int tabIndex) const;
  // The rows the tabs take; 0 without a window.
  int RowCount() const;

  TTabChangingEvent OnChanging;
  TNotifyEvent OnChange;

 protected:
  void CreateParams(TCreateParams& params) override;
  void CreateWnd() override;
  void Dispatch(TMessage& message) override;
  virtual bool CanChange();
  virtual void Change();

 private:
  friend class TTabSheet;

  void InsertPage(TTabSheet* page);
  void RemovePage(TTabSheet* page);
  void MovePage(TTabSheet* page, int index);
  // The tabs again from the pages whose tabs are shown.
  void UpdateTabs();
  void ShowPage(TTabSheet* page);
  // The nearest page after `page` (wrapping) whose tab is shown; null when
  // there is none.
  TTabSheet* NextPageWithTab(TTabSheet* page) const;
  TTabSheet* PageOfTab(int tabIndex) const;
  void HandleNotify(TMessage& message);

  std::vector<TTabSheet*> pages_;
  TTabSheet* activePage_ = nullptr;
  bool multiLine_ = false;
};

}  // namespace plat
