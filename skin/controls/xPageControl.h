// TxPageControl, TxTabSheet and TxTabBtn: the page control painted from the
// skin. The system's tab control keeps the tabs, their layout, the keyboard
// and the selection; the skin paints the tab strip, every tab (the active
// one last, directly onto the window, the others into the cache row by
// row), the page frame, the captions and the close buttons, and replaces the
// system's tab scroll arrows with a skinned up-down. The sheets copy their
// background from the page control's cache, so the controls on a page see
// the page frame behind them.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/controls/PageControl.h"
#include "platform/win/Application.h"
#include "skin/controls/PageTabLayout.h"
#include "skin/controls/xControlPattern.h"
#include "skin/controls/xFade.h"
#include "skin/controls/xSpeedButton.h"
#include "skin/controls/xUpDown.h"
#include "skin/engine/xCommonData.h"

namespace skin {

class TxTabSheet;

enum TzCloseAction : uint8_t { acaHide, acaFree };

// tabIndex is the closed page's position among the visible tabs (the same
// number whether the close button was skinned or not).
using TzCloseBtnClick = std::function<void(plat::TPersistent* sender, int tabIndex, bool& canClose,
                                           TzCloseAction& action)>;

class TxPageControl : public plat::TPageControl, public SkinDataOwner {
 public:
  static constexpr int kKind = 141;

  explicit TxPageControl(plat::TComponent* owner);
  ~TxPageControl() override;
  const char* ClassName() const override { return "TxPageControl"; }
  TxCommonData* SkinData() const override { return skinData_.get(); }

  TxTabSheet* ActivePage() const;

  TzAnimatEvents AnimatEvents() const { return animatEvents_; }
  void SetAnimatEvents(TzAnimatEvents value) { animatEvents_ = value; }
  TTabStyle Style() const { return style_; }
  void SetStyle(TTabStyle value);
  // The platform's page control puts its tabs on top.
  TTabPosition TabPosition() const { return tpTop; }
  bool ShowCloseBtns() const { return showCloseBtns_; }
  void SetShowCloseBtns(bool value);
  const std::string& CloseBtnSkin() const { return closeBtnSkin_; }
  void SetCloseBtnSkin(const std::string& value);
  TzCloseBtnClick OnCloseBtnClick;

  // ---- Geometry (control coordinates) ----
  plat::TRect TabStripRect() const;
  plat::TRect PageAreaRect() const;
  // The rectangle a tab (by its position among the visible tabs) is
  // painted in; empty outside the pages or without an active page.
  plat::TRect SkinTabRect(int tabIndex, bool active) const;
  // The close button of a tab painted in `tab`.
  plat::TRect CloseButtonRect(const plat::TRect& tab) const;
  // The page (index in Pages) whose tab holds the point; -1 for none.
  int TabAtPoint(plat::TPoint p) const;
  int TabRowOf(int tabIndex) const;
  // Over a tab the hint is that page's, shown below right of the cursor;
  // elsewhere the control's own hint stays.
  void ShowTabHint(plat::THintInfo& info) const;
  int HotIndex() const { return hotIndex_; }
  const std::string& SectionInUse() const { return sectionInUse_; }
  plat::TPoint CloseButtonSize() const { return {closeWidth_, closeHeight_}; }
  int CloseSkinIndex() const { return closeSkinIndex_; }

  // ---- Tab scroller ----
  TxUpDown* ScrollButton() const { return scrollButton_; }
  int HiddenTabCount() const;
  void UpdateScrollButton();

  // ---- Painting ----
  // The whole control onto dc (0: its window's DC); printing moves the
  // origin to the active page for the pages' own printing.
  void PaintAll(HDC dc, bool printing);
  // The page `page` (index in Pages) in state 0 normal, 1 hot or 2
  // selected into target, moved by offset.
  void PaintTab(int page, int state, plat::TPoint offset, plat::TBitmap& target);
  void PaintTabToDC(int page, int state, HDC dc);
  virtual void PaintCloseButton(HDC dc, const plat::TRect& tab, const TSkinCacheInfo& behind, int state);
  void ResolveCloseButtonSkin();
  // The unskinned close buttons, one per visible tab with UseCloseBtn,
  // while ShowCloseBtns is set and no skin paints the control.
  void UpdateCloseButtons();
  // A close button was clicked: asks OnCloseBtnClick, then frees the page
  // or hides its tab.
  void CloseButtonClick(plat::TPersistent* sender);

 protected:
  void Loaded() override;
  void WndProc(plat::TMessage& message) override;
  // The selection has moved: repaints the strip and the new active tab.
  void UpdateActivePage();

 private:
  bool AnswerSkinCommand(plat::TMessage& message);
  bool ActiveSkinMessage(plat::TMessage& message);
  bool SkinnedMessage(plat::TMessage& message);
  void AfterPlatform(const plat::TMessage& message, bool skinned);
  void HandleNotify(plat::TMessage& message);
  void MouseMoveOverTabs(plat::TMessage& message);
  void MouseLeft();
  bool MouseOnCloseButton(plat::TMessage& message);
  void ChooseSection();
  void PaintTabStrip(const TSkinCacheInfo& behind);
  void PaintTabOnWindow(int page, int state, HDC given);
  void PaintTabStripToDC(HDC dc);
  void PaintCloseButtons(HDC dc);
  void PaintCloseButtonState(int page, int buttonState, int tabState);
  void CreateScrollButton();
  void PlaceScrollButton();
  void ScrollButtonClick();
  void ClosePage(TxTabSheet* sheet, TzCloseAction action);
  bool TrackingHot() const { return style_ != tsTabs; }
  bool CloseButtonShown(int page) const;
  int VisibleTabCount() const;

  std::string sectionInUse_;
  std::unique_ptr<TxCommonData> skinData_;
  TxUpDown* scrollButton_ = nullptr;
  TzAnimatEvents animatEvents_ = kDefaultAnimatEvents;
  TTabStyle style_ = tsTabs;
  bool showCloseBtns_ = false;
  std::string closeBtnSkin_;
  int hotIndex_ = -1;
  int closeSkinIndex_ = -1;
  int closeWidth_ = 0;
  int closeHeight_ = 0;
  int paintedTabCount_ = 0;
  bool closePressed_ = false;
};

// The settings a sheet publishes as SkinData; stored only.
class TxTabSkinData : public plat::TPersistent {
 public:
  const char* ClassName() const override { return "TxTabSkinData"; }
  bool CustomColor() const { return customColor_; }
  void SetCustomColor(bool value) { customColor_ = value; }
  bool CustomFont() const { return customFont_; }
  void SetCustomFont(bool value) { customFont_ = value; }
  const std::string& SkinSection() const { return skinSection_; }
  void SetSkinSection(const std::string& value) { skinSection_ = value; }

 private:
  bool customColor_ = false;
  bool customFont_ = false;
  std::string skinSection_;
};

class TxTabBtn;

class TxTabSheet : public plat::TTabSheet {
 public:
  explicit TxTabSheet(plat::TComponent* owner);
  ~TxTabSheet() override;
  const char* ClassName() const override { return "TxTabSheet"; }

  TxPageControl* SkinnedPageControl() const { return dynamic_cast<TxPageControl*>(PageControl()); }
  const std::string& TabSkin() const { return tabSkin_; }
  void SetTabSkin(const std::string& value);
  const std::string& ButtonSkin() const { return buttonSkin_; }
  void SetButtonSkin(const std::string& value);
  bool UseCloseBtn() const { return useCloseBtn_; }
  void SetUseCloseBtn(bool value);
  TxTabSkinData& SkinData() { return *skinData_; }
  TxTabBtn* CloseButton() const { return closeButton_; }

 protected:
  void CreateParams(plat::TCreateParams& params) override;
  void WndProc(plat::TMessage& message) override;

 private:
  friend class TxPageControl;
  bool Skinned() const;
  bool AnswerSkinCommand(plat::TMessage& message);
  void EraseFromPageControl(HDC dc, plat::TMessage& message);
  void PaintFrame(HDC given);
  void RepaintPageControl();

  std::string tabSkin_;
  std::string buttonSkin_;
  bool useCloseBtn_ = true;
  std::unique_ptr<TxTabSkinData> skinData_;
  TxTabBtn* closeButton_ = nullptr;
};

// The close button on a tab of a page control that no skin paints: a flat
// bold red "X", or the theme's small close button when themes are on.
class TxTabBtn : public TxSpeedButton {
 public:
  explicit TxTabBtn(plat::TComponent* owner);
  const char* ClassName() const override { return "TxTabBtn"; }
  TxTabSheet* Sheet() const { return sheet_; }
  void SetSheet(TxTabSheet* value) { sheet_ = value; }

 protected:
  void Paint() override;

 private:
  TxTabSheet* sheet_ = nullptr;
};

}  // namespace skin
