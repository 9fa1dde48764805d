// The skinned list view: the plain list view in its section's colours, with
// a column header whose items it paints itself from the skin (the header
// window's procedure is taken over while the control lives). Rows and cells
// keep the system's drawing. A bound label goes beside it.
#pragma once

#include <memory>

#include "platform/controls/ListView.h"
#include "platform/gdi/Bitmap.h"
#include "skin/engine/SkinWindowServices.h"
#include "skin/engine/xBoundLabel.h"
#include "skin/engine/xCommonData.h"

namespace skin {

class TxCustomListView : public plat::TListView, public SkinDataOwner {
 public:
  // The state of a header item: normal, under the mouse, pressed.
  enum HeaderState : int { kHeaderNormal = 0, kHeaderHot = 1, kHeaderPressed = 2 };
  // No header item (the hot item's and the hit test's value).
  static constexpr int kNoHeaderItem = -2;

  explicit TxCustomListView(plat::TComponent* owner);
  ~TxCustomListView() override;
  const char* ClassName() const override { return "TxCustomListView"; }

  TxCommonData* SkinData() const override { return skinData_.get(); }
  TxBoundLabel& BoundLabel() { return *boundLabel_; }
  // Header items light up under the mouse.
  bool HighlightHeaders() const { return highlightHeaders_; }
  void SetHighlightHeaders(bool value) { highlightHeaders_ = value; }

  // The header child window while it is taken over; null otherwise.
  HWND HeaderWindow() const { return header_; }
  int HotHeaderItem() const { return hotHeaderItem_; }
  // -1 while no item is pressed.
  int PressedHeaderItem() const { return pressedHeaderItem_; }
  // Set while the control is being built or loaded; the section's colours
  // wait for it to clear.
  bool Loading() const { return loading_ || (ComponentState() & plat::csLoading) != 0; }

  // The section's face over the parent's background into the cache.
  void PrepareCache();
  // The state header item `index` is painted in now.
  int HeaderItemState(int index) const;
  // Header item `index` in header coordinates, in display order when the
  // columns may be dragged.
  plat::TRect HeaderItemRect(int index) const;
  // The header item under a screen point (packed as in a mouse message's
  // LParam); kNoHeaderItem when none.
  int HeaderItemAtPoint(LPARAM screenPoint) const;
  // The picture of header item `index` at rectangle r in its present state
  // (-1: the empty stretch right of the items, without text).
  std::unique_ptr<plat::TBitmap> RenderHeaderItem(const plat::TRect& r, int index);

 protected:
  void Loaded() override;
  void CreateWnd() override;
  void DestroyWnd() override;
  void WndProc(plat::TMessage& message) override;

 private:
  static LRESULT CALLBACK HeaderSubclassProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                             DWORD_PTR refData);
  LRESULT HeaderWndProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam);
  void TakeOverHeader(HWND header);
  void ReleaseHeader();
  // Every header item onto dc (0: the header's own painting cycle).
  void PaintHeader(HDC dc);
  // The header painted anew now, outside any paint cycle.
  void RepaintHeader();
  void SetHotHeaderItem(int index);

  bool SkinCommand(plat::TMessage& message);
  bool SkinnedMessage(plat::TMessage& message);
  void AfterPlatform(plat::TMessage& message);
  void SkinCustomDraw(plat::TMessage& message);
  void ParentNotify(const plat::TMessage& message);
  // Color and Font.Color from the section, each unless kept custom.
  void TakeSectionColours();
  void RenewScrollWnd();
  bool ColumnClick() const;
  bool FullDrag() const;
  void ReportException() const;

  bool loading_ = true;
  HWND header_ = nullptr;
  int pressedHeaderItem_ = -1;
  std::unique_ptr<TxCommonData> skinData_;
  int hotHeaderItem_ = kNoHeaderItem;
  std::unique_ptr<TxBoundLabel> boundLabel_;
  bool highlightHeaders_ = true;
  bool headerButtonDown_ = false;
  std::unique_ptr<TzScrollWnd> scrollWnd_;
};

class TxListView : public TxCustomListView {
 public:
  using TxCustomListView::TxCustomListView;
  const char* ClassName() const override { return "TxListView"; }
};

}  // namespace skin
