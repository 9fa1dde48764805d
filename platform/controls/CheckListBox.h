// TCheckListBox: a list box that draws a check box before every item; a
// click on the box or Space toggles the item's state.
#pragma once

#include <memory>
#include <vector>

#include "platform/controls/ControlTypes.h"
#include "platform/controls/ListBox.h"

namespace plat {

class TCheckListBox : public TListBox {
 public:
  explicit TCheckListBox(TComponent* owner);
  const char* ClassName() const override { return "TCheckListBox"; }

  // Only cbChecked reads as checked; a negative index reads false and an
  // index past the end raises EListError "List index out of bounds (%d)".
  bool Checked(int index);
  // Sets cbChecked or cbUnchecked when that changes what Checked reads (so
  // false leaves a grayed item grayed) and repaints the item's check box.
  // Fires no OnClickCheck.
  void SetChecked(int index, bool value);
  TCheckBoxState State(int index);
  void SetState(int index, TCheckBoxState value);
  // A disabled item shows a greyed box and cannot be toggled by the user.
  bool ItemEnabled(int index);
  void SetItemEnabled(int index, bool value);
  // Clicking an unchecked item makes it grayed first.
  bool AllowGrayed() const { return allowGrayed_; }
  void SetAllowGrayed(bool value) { allowGrayed_ = value; }

  // What a click on the box does: unchecked to checked (grayed with
  // AllowGrayed), checked to unchecked, grayed to checked, then
  // OnClickCheck. Nothing for a missing or disabled item.
  void ToggleClickCheck(int index);

  // After the user changed an item's state.
  TNotifyEvent OnClickCheck;

 protected:
  void CreateParams(TCreateParams& params) override;
  void Dispatch(TMessage& message) override;
  // A disabled item's text is greyed unless it is drawn selected.
  void DrawItem(int index, const TRect& rect, TOwnerDrawState state) override;
  void* GetItemData(int index) override;
  void SetItemData(int index, void* data) override;
  void DeleteString(int index) override;
  void ResetContent() override;
  virtual void ClickCheck();
  // The width of the column the boxes stand in.
  virtual int CheckColumnWidth() const;
  // The system's check box for item `index`, centred in the check column
  // of `itemRect` on dc.
  void DrawCheck(HDC dc, const TRect& itemRect, int index);

 private:
  // What the window keeps as the item data of a line: the line's own object
  // and its check. Records move with their lines, the window kept anew
  // included; the list box owns them.
  struct ItemRecord {
    void* data = nullptr;
    TCheckBoxState state = cbUnchecked;
    bool enabled = true;
  };

  // Null for an item that never needed one (it reads unchecked and enabled).
  ItemRecord* FindRecord(int index);
  ItemRecord& NeedRecord(int index);
  void FreeRecord(ItemRecord* record);
  void CheckIndex(int index);
  TRect CheckRect(const TRect& itemRect) const;
  void InvalidateCheck(int index);
  void HandleMouseDown(TMessage& message);

  std::vector<std::unique_ptr<ItemRecord>> records_;
  bool allowGrayed_ = false;
};

}  // namespace plat
