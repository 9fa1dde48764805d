// TComboBox: an edit or a fixed choice with a drop-down list, over the
// system combo box, with owner-drawn items; its Items read and write the
// window itself.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/controls/ListBox.h"

namespace plat {

// The owner-drawn styles are drop-down lists: the closed box shows the
// chosen item, drawn like the list's items.
enum TComboBoxStyle : uint8_t { csDropDown, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable };

class TComboBox;

// The lines of a combo box's list. Every call goes to the window, which is
// made on first use.
class TComboBoxStrings : public TStrings {
 public:
  explicit TComboBoxStrings(TComboBox& comboBox) : comboBox_(comboBox) {}
  const char* ClassName() const override { return "TComboBoxStrings"; }

  int Count() const override;
  int Add(const std::string& s) override;
  void Insert(int index, const std::string& s) override;
  void Delete(int index) override;
  void Clear() override;
  // The first line equal to `s` ignoring case, or -1.
  int IndexOf(const std::string& s) const override;

 protected:
  std::string Get(int index) const override;
  void* GetObject(int index) const override;
  void PutObject(int index, void* object) override;
  void SetUpdateState(bool updating) override;

 private:
  void CheckIndex(int index) const;
  HWND Window() const;
  TComboBox& comboBox_;
};

class TComboBox : public TWinControl {
 public:
  explicit TComboBox(TComponent* owner);
  const char* ClassName() const override { return "TComboBox"; }

  TStrings& Items() { return items_; }
  void SetItems(const TStrings& value) { items_.Assign(&value); }
  int ItemIndex();
  // Fires no event, as only the user's choices do.
  void SetItemIndex(int value);
  // A drop-down list takes a text only as the choice of the item that has
  // it (none when no item has); an editable box takes any text.
  void SetText(const std::u16string& value) override;

  // Changing the style or Sorted makes the window again; the items stay.
  TComboBoxStyle Style() const { return style_; }
  void SetStyle(TComboBoxStyle value);
  bool Sorted() const { return sorted_; }
  void SetSorted(bool value);
  // How many items the open list shows before it scrolls.
  int DropDownCount() const { return dropDownCount_; }
  void SetDropDownCount(int value) { dropDownCount_ = std::max(value, 1); }
  // Of the owner-drawn styles; the others take it from the font.
  int ItemHeight();
  void SetItemHeight(int value);
  bool DroppedDown();
  void SetDroppedDown(bool value);

  TControlCanvas& Canvas() { return canvas_; }

  // The user changed the text (typing, or choosing an item when OnSelect is
  // not assigned).
  TNotifyEvent OnChange;
  // The user chose an item from the list.
  TNotifyEvent OnSelect;
  TNotifyEvent OnDropDown;
  // Index -1 with odComboBoxEdit: the closed box with nothing chosen.
  TDrawItemEvent OnDrawItem;
  TMeasureItemEvent OnMeasureItem;

 protected:
  void CreateParams(TCreateParams& params) override;
  void CreateWnd() override;
  void DestroyWnd() override;
  void Dispatch(TMessage& message) override;

  virtual void Change();
  virtual void Select();
  // Without OnDrawItem: the item's text on the canvas's brush.
  virtual void DrawItem(int index, const TRect& rect, TOwnerDrawState state);
  virtual void MeasureItem(int index, int& height);

 private:
  friend class TComboBoxStrings;

  struct SavedItems {
    std::vector<std::string> texts;
    std::vector<LPARAM> data;
    int itemIndex = -1;
    std::u16string text;
  };

  bool IsList() const { return style_ != csDropDown; }
  void HandleCommand(TMessage& message);
  void HandleDrawItem(TMessage& message);
  void HandleMeasureItem(TMessage& message);
  void FitDropDown();

  TComboBoxStrings items_{*this};
  TControlCanvas canvas_{*this};
  TComboBoxStyle style_ = csDropDown;
  bool sorted_ = false;
  int dropDownCount_ = 8;
  int itemHeight_ = 16;
  std::optional<SavedItems> saved_;
};

}  // namespace plat
