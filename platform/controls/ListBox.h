// TListBox: a list of strings over the system list box, with owner drawing,
// sorting and multiple selection. Its Items read and write the window
// itself, so the object and the window never disagree.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/lists/Strings.h"
#include "platform/win/CustomControl.h"
#include "platform/win/Menus.h"
#include "platform/win/WinControl.h"

namespace plat {

// The two virtual styles keep no lines in the window: it holds only a count
// (SetCount), and the owner's OnData, OnDataObject and OnDataFind answer for
// the lines.
enum TListBoxStyle : uint8_t { lbStandard, lbOwnerDrawFixed, lbOwnerDrawVariable, lbVirtual, lbVirtualOwnerDraw };

// Draws item `index` in `rect` on the control's Canvas, which comes with the
// control's font and the item's colours already set.
using TDrawItemEvent = std::function<void(TWinControl* control, int index, const TRect& rect, TOwnerDrawState state)>;
// Asked once per item of a variable-height list; `height` comes with ItemHeight.
using TMeasureItemEvent = std::function<void(TWinControl* control, int index, int& height)>;
// The text, object and search of a virtual list's lines.
using TLBGetDataEvent = std::function<void(TWinControl* control, int index, std::string& data)>;
using TLBGetDataObjectEvent = std::function<void(TWinControl* control, int index, void*& object)>;
// The index of the first line that begins with `findString`, or -1.
using TLBFindDataEvent = std::function<int(TWinControl* control, const std::string& findString)>;

class TListBox;

// The lines of a list box. Every call goes to the window, which is made on
// first use; a list box without a parent raises EInvalidOperation then.
class TListBoxStrings : public TStrings {
 public:
  explicit TListBoxStrings(TListBox& listBox) : listBox_(listBox) {}
  const char* ClassName() const override { return "TListBoxStrings"; }

  int Count() const override;
  // A sorted list box decides the place; the index is where the line went.
  int Add(const std::string& s) override;
  void Insert(int index, const std::string& s) override;
  void Delete(int index) override;
  void Clear() override;
  // Objects travel with their lines.
  void Exchange(int index1, int index2) override;
  void Move(int curIndex, int newIndex) override;
  // The first line equal to `s` ignoring case, or -1.
  int IndexOf(const std::string& s) const override;
  // Whether an update bracket is open.
  bool Updating() const { return UpdateCount() > 0; }

 protected:
  std::string Get(int index) const override;
  void* GetObject(int index) const override;
  void Put(int index, const std::string& s) override;
  void PutObject(int index, void* object) override;
  // The window draws nothing while a bracket is open, and everything again
  // when it closes.
  void SetUpdateState(bool updating) override;

 private:
  void CheckIndex(int index) const;
  TListBox& listBox_;
};

class TListBox : public TWinControl {
 public:
  explicit TListBox(TComponent* owner);
  const char* ClassName() const override { return "TListBox"; }

  TStrings& Items() { return items_; }
  // A virtual list becomes a standard (or owner-drawn) one first.
  void SetItems(const TStrings& value);
  int Count() const { return items_.Count(); }
  void Clear() { items_.Clear(); }

  // The selected item, or with MultiSelect the item with the focus
  // rectangle; -1 when none.
  int ItemIndex();
  void SetItemIndex(int value);
  bool Selected(int index);
  // Raises EListError "List index out of bounds (%d)" for a missing item of
  // a multi-select list. Without MultiSelect, true selects the item and
  // false clears the selection when it was that item.
  void SetSelected(int index, bool value);
  int SelCount();
  void ClearSelection();
  int TopIndex();
  void SetTopIndex(int value);
  // -1 when no item lies under the client point (with `existing` false, the
  // count when the point is below the last item).
  int ItemAtPos(TPoint point, bool existing);
  TRect ItemRect(int index);

  // Changing these makes the window again; the items stay.
  TListBoxStyle Style() const { return style_; }
  // Becoming virtual empties the list and drops Sorted.
  void SetStyle(TListBoxStyle value);
  bool IsVirtual() const { return style_ == lbVirtual || style_ == lbVirtualOwnerDraw; }
  // The number of lines of a virtual list, kept across new windows; a list
  // of another style raises Exception, a count the window refuses too.
  void SetCount(int value);
  int VirtualCount() const { return virtualCount_; }
  // Sorted is ignored by the virtual styles.
  bool Sorted() const { return sorted_; }
  void SetSorted(bool value);
  bool MultiSelect() const { return multiSelect_; }
  void SetMultiSelect(bool value);
  // With MultiSelect: Shift and Ctrl extend the selection (true) or every
  // click toggles an item (false).
  bool ExtendedSelect() const { return extendedSelect_; }
  void SetExtendedSelect(bool value);
  // Items flow in this many columns across the width (0: one column with a
  // vertical scroll bar). Between two non-zero values only the column width
  // changes.
  int Columns() const { return columns_; }
  void SetColumns(int value);
  // Tab characters in items stop every TabWidth dialog units (0: no stops;
  // negatives count as 0).
  int TabWidth() const { return tabWidth_; }
  void SetTabWidth(int value);
  // The window shrinks to show whole items only.
  bool IntegralHeight() const { return integralHeight_; }
  void SetIntegralHeight(bool value);
  // The height of items the control draws; a standard list box takes it
  // from the font.
  int ItemHeight();
  void SetItemHeight(int value);

  TControlCanvas& Canvas() { return canvas_; }

  TDrawItemEvent OnDrawItem;
  TMeasureItemEvent OnMeasureItem;
  TLBGetDataEvent OnData;
  TLBGetDataObjectEvent OnDataObject;
  TLBFindDataEvent OnDataFind;

 protected:
  void CreateParams(TCreateParams& params) override;
  void CreateWnd() override;
  void DestroyWnd() override;
  void Dispatch(TMessage& message) override;

  // The canvas's font and brush for drawing an item: the control's, or the
  // highlight colours for a selected one.
  virtual void SetItemColours(int index, TOwnerDrawState state);
  // Without OnDrawItem: the item's text on the canvas's brush.
  virtual void DrawItem(int index, const TRect& rect, TOwnerDrawState state);
  virtual void MeasureItem(int index, int& height);

  // The object of an item as Items shows it, and the item data as the window
  // keeps it; a descendant may keep a record of its own in the item data.
  virtual void* GetItemData(int index);
  virtual void SetItemData(int index, void* data);
  LPARAM InternalGetItemData(int index);
  // Whether an update bracket of Items is open: the window draws nothing.
  bool Updating() const { return items_.Updating(); }
  void InternalSetItemData(int index, LPARAM data);
  virtual void DeleteString(int index);
  virtual void ResetContent();
  // The columns share the width: (Columns + Width - 3) div Columns.
  void SetColumnWidth();

 private:
  friend class TListBoxStrings;

  // Items (or a virtual list's count) and positions kept while the window
  // is made again.
  struct SavedItems {
    std::vector<std::string> texts;
    std::vector<LPARAM> data;
    int topIndex = 0;
    int itemIndex = -1;
  };

  void HandleDrawItem(TMessage& message);
  void HandleMeasureItem(TMessage& message);
  void HandleCommand(TMessage& message);

  TListBoxStrings items_{*this};
  TControlCanvas canvas_{*this};
  TListBoxStyle style_ = lbStandard;
  bool sorted_ = false;
  bool multiSelect_ = false;
  bool extendedSelect_ = true;
  int itemHeight_ = 16;
  int columns_ = 0;
  int tabWidth_ = 0;
  bool integralHeight_ = false;
  int virtualCount_ = 0;
  std::optional<SavedItems> saved_;
};

}  // namespace plat
