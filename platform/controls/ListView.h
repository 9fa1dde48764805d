// TListView: rows of a caption and sub-items under column headers, over the
// system list view, with sorting by a comparison and custom drawing of rows
// and cells. The window asks the item objects for their texts, so the two
// never disagree.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/classes/Collection.h"
#include "platform/controls/ControlTypes.h"
#include "platform/gdi/ImageList.h"
#include "platform/lists/StringList.h"
#include "platform/win/CustomControl.h"
#include "platform/win/WinControl.h"

#include <commctrl.h>

namespace plat {

class TListView;
class TListItems;

enum TViewStyle : uint8_t { vsIcon, vsSmallIcon, vsList, vsReport };
enum TDisplayCode : uint8_t { drBounds, drIcon, drLabel, drSelectBounds };


class TListColumn : public TCollectionItem {
 public:
  explicit TListColumn(TCollection* collection) : TCollectionItem(collection) {}
  const char* ClassName() const override { return "TListColumn"; }

  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& value);
  // What the window shows, once the user may have dragged it.
  int Width() const;
  // Cut to MaxWidth when that is set.
  void SetWidth(int value);
  // The widest the column may be, set in code or dragged by the user; 0 for
  // no limit.
  int MaxWidth() const { return maxWidth_; }
  void SetMaxWidth(int value);
  // The first column is always left-aligned by the system.
  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment value);
  // An image of the list view's SmallImages in the header; -1 for none.
  int ImageIndex() const { return imageIndex_; }
  void SetImageIndex(int value);

 private:
  friend class TListView;
  TListView* ListView() const;
  // The list view while its window shows the columns.
  TListView* ReportWindow() const;
  std::string caption_;
  int width_ = 50;
  int maxWidth_ = 0;
  TAlignment alignment_ = taLeftJustify;
  int imageIndex_ = -1;
};

class TListColumns : public TOwnedCollection {
 public:
  explicit TListColumns(TListView& listView);
  const char* ClassName() const override { return "TListColumns"; }
  TListColumn* Add() override { return static_cast<TListColumn*>(TCollection::Add()); }
  TListColumn* Items(int index) const { return static_cast<TListColumn*>(TCollection::Items(index)); }

 protected:
  void Update(TCollectionItem* item) override;

 private:
  TListView& listView_;
};

class TListItem {
 public:
  explicit TListItem(TListItems& owner);
  TListItem(const TListItem&) = delete;
  TListItem& operator=(const TListItem&) = delete;

  TListItems& Owner() const { return owner_; }
  TListView& ListView() const;
  // The row's position now (sorting moves rows).
  int Index() const;

  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& value);
  // The texts of the columns after the first.
  TStrings& SubItems() { return subItems_; }
  // An image of SmallImages before the caption; -1 for none.
  int ImageIndex() const { return imageIndex_; }
  void SetImageIndex(int value);
  // Anything the application keeps with the row; never freed here.
  void* Data() const { return data_; }
  void SetData(void* value) { data_ = value; }

  bool Selected() const;
  void SetSelected(bool value);
  bool Focused() const;
  void SetFocused(bool value);

  // In the list view's client coordinates; empty without a window.
  TRect DisplayRect(TDisplayCode code = drBounds) const;
  // Scrolls the row into view; with `partialOK` a partly shown row is enough.
  void MakeVisible(bool partialOK);
  // Draws the row again.
  void Update();

 private:
  friend class TListItems;
  friend class TListView;
  bool StateOf(UINT mask, bool flag) const;
  void SetStateOf(UINT mask, bool value, bool& flag);

  TListItems& owner_;
  // The row's position, kept by the list as rows come, go and are sorted.
  int index_ = -1;
  std::string caption_;
  TStringList subItems_;
  int imageIndex_ = -1;
  void* data_ = nullptr;
  // The states while there is no window; the window keeps them otherwise.
  bool selected_ = false;
  bool focused_ = false;
};

class TListItems {
 public:
  // Holds an update bracket (BeginUpdate ... EndUpdate) for its lifetime.
  class UpdateGuard {
   public:
    explicit UpdateGuard(TListItems& items) : items_(items) { items_.BeginUpdate(); }
    UpdateGuard(const UpdateGuard&) = delete;
    UpdateGuard& operator=(const UpdateGuard&) = delete;
    ~UpdateGuard() { items_.EndUpdate(); }

   private:
    TListItems& items_;
  };

  explicit TListItems(TListView& listView) : listView_(listView) {}
  TListItems(const TListItems&) = delete;
  TListItems& operator=(const TListItems&) = delete;

  TListView& Owner() const { return listView_; }
  int Count() const { return static_cast<int>(items_.size()); }
  // Raises EListError "List index out of bounds (%d)".
  TListItem* Item(int index) const;
  // A new row at the end; the list view's OnInsert follows.
  TListItem* Add() { return Insert(Count()); }
  TListItem* Insert(int index);
  void Delete(int index);
  void Clear();
  // -1 for an item of another list.
  int IndexOf(const TListItem* item) const;

  // Brackets may nest. Inside one the window draws nothing and the rows'
  // changes ask for no drawing; the window is drawn anew when the outermost
  // bracket ends.
  void BeginUpdate();
  void EndUpdate();
  bool Updating() const { return updateCount_ > 0; }

 private:
  friend class TListView;
  // The positions of the rows from `from` on, after rows came or went there.
  void Renumber(size_t from);
  // The window's rows again, in the window's order, and the items put in the
  // same order after the window sorted them.
  void InsertIntoWindow(int index);
  void ReadOrderFromWindow();

  TListView& listView_;
  std::vector<std::unique_ptr<TListItem>> items_;  // in the rows' order
  int updateCount_ = 0;
};

// Negative when item1 goes first, 0 when they are equal, positive otherwise.
using TLVCompareEvent =
    std::function<void(TPersistent* sender, TListItem* item1, TListItem* item2, intptr_t data, int& compare)>;
using TLVCompare = std::function<int(TListItem* item1, TListItem* item2, intptr_t data)>;
using TLVColumnClickEvent = std::function<void(TPersistent* sender, TListColumn* column)>;
using TLVItemEvent = std::function<void(TPersistent* sender, TListItem* item)>;
// Draw on the list view's Canvas; clear `defaultDraw` to keep the system
// from drawing the row (or cell) itself. Changing the canvas's font colour or
// brush colour with `defaultDraw` left set colours the system's drawing.
using TLVCustomDrawItemEvent =
    std::function<void(TListView* sender, TListItem* item, TCustomDrawState state, bool& defaultDraw)>;
using TLVCustomDrawSubItemEvent = std::function<void(TListView* sender, TListItem* item, int subItem,
                                                     TCustomDrawState state, bool& defaultDraw)>;

// One row is selected at a time.
class TListView : public TWinControl {
 public:
  explicit TListView(TComponent* owner);
  const char* ClassName() const override { return "TListView"; }

  TListColumns& Columns() { return columns_; }
  TListItems& Items() { return items_; }

  TViewStyle ViewStyle() const { return viewStyle_; }
  void SetViewStyle(TViewStyle value);
  // The whole row shows as selected, not only the caption.
  bool RowSelect() const { return rowSelect_; }
  void SetRowSelect(bool value);
  bool GridLines() const { return gridLines_; }
  void SetGridLines(bool value);
  // False lets the user edit a caption in place (a slow second click or F2).
  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool value);
  // The selection is not shown while the list has no focus.
  bool HideSelection() const { return hideSelection_; }
  void SetHideSelection(bool value);
  // Not owned; the rows' and the headers' images.
  TCustomImageList* SmallImages() const { return smallImages_; }
  void SetSmallImages(TCustomImageList* value);

  // The selected row; null when none. Setting it selects that row alone
  // (null clears the selection).
  TListItem* Selected() const;
  void SetSelected(TListItem* item);
  TListItem* ItemFocused() const;
  // The row under a point of the client area, anywhere across its columns;
  // null between or below the rows (and before the window exists).
  TListItem* GetItemAt(int x, int y) const;

  // Sorts the rows with OnCompare, or by caption ignoring case without it.
  void AlphaSort() { CustomSort(nullptr, 0); }
  // Sorts the rows with `compare` (OnCompare when null) and `data`. An
  // exception of the comparison ends the sort and comes out of here.
  void CustomSort(const TLVCompare& compare, intptr_t data);

  TControlCanvas& Canvas() { return canvas_; }

  TLVCompareEvent OnCompare;
  TLVColumnClickEvent OnColumnClick;
  // After a row was added (Items.Add or Insert).
  TLVItemEvent OnInsert;
  TLVCustomDrawItemEvent OnCustomDrawItem;
  TLVCustomDrawSubItemEvent OnCustomDrawSubItem;

 protected:
  void CreateParams(TCreateParams& params) override;
  void CreateWnd() override;
  void DestroyWnd() override;
  void Dispatch(TMessage& message) override;
  void Notification(TComponent* component, TOperation operation) override;

 private:
  friend class TListColumn;
  friend class TListColumns;
  friend class TListItem;
  friend class TListItems;

  void UpdateExtendedStyle();
  // The window's background and text colours from Color and Font.Color.
  void UpdateColors();
  void UpdateImages();
  void UpdateColumn(int index);
  void UpdateHeaderImage(int index);
  void UpdateColumns();
  void HandleNotify(TMessage& message);
  // The header's notices; true when handled.
  bool HandleHeaderNotify(TMessage& message);
  void HandleDispInfo(NMLVDISPINFOW& info);
  LRESULT HandleCustomDraw(NMLVCUSTOMDRAW& draw);
  void HandleEndLabelEdit(const NMLVDISPINFOW& info);
  // OnCompare, or the captions ignoring case without it.
  int CompareItems(TListItem* item1, TListItem* item2, intptr_t data);

  TListColumns columns_{*this};
  TListItems items_{*this};
  TControlCanvas canvas_{*this};
  TChangeLink imageLink_;
  TViewStyle viewStyle_ = vsIcon;
  bool rowSelect_ = false;
  bool gridLines_ = false;
  bool readOnly_ = false;
  bool hideSelection_ = true;
  TCustomImageList* smallImages_ = nullptr;
};

}  // namespace plat
