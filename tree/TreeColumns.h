// The header's columns. A column's collection index is its identity (events,
// cells and stored layouts use it); its display position is kept apart in
// the collection's position array, from which every column's left edge is
// computed over the widths of the visible columns before it.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/classes/Collection.h"
#include "platform/classes/IdentMaps.h"
#include "platform/controls/ControlTypes.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Geometry.h"
#include "platform/win/Control.h"
#include "tree/TreeHeader.h"

namespace plat {
class TStream;
}

namespace lazytree {

enum class TBiDiMode : uint8_t { bdLeftToRight, bdRightToLeft, bdRightToLeftNoAlign, bdRightToLeftReadingOnly };

inline constexpr TLTColumnOptions kDefaultColumnOptions{
    TLTColumnOption::coAllowClick,  TLTColumnOption::coDraggable, TLTColumnOption::coEnabled,
    TLTColumnOption::coParentBidiMode, TLTColumnOption::coParentColor, TLTColumnOption::coResizable,
    TLTColumnOption::coShowDropMark, TLTColumnOption::coVisible, TLTColumnOption::coAllowFocus};

class TLazyTreeColumn : public plat::TCollectionItem {
 public:
  explicit TLazyTreeColumn(plat::TCollection* collection);
  ~TLazyTreeColumn() override;
  const char* ClassName() const override { return "TLazyTreeColumn"; }
  void Assign(const plat::TPersistent* source) override;
  bool Equals(const TLazyTreeColumn& other) const;

  const std::u16string& Text() const { return text_; }
  void SetText(const std::u16string& value);
  const std::u16string& Hint() const { return hint_; }
  void SetHint(const std::u16string& value) { hint_ = value; }
  int Width() const { return width_; }
  void SetWidth(int value);
  TColumnPosition Position() const { return position_; }
  void SetPosition(TColumnPosition value);
  int MinWidth() const { return minWidth_; }
  void SetMinWidth(int value);
  int MaxWidth() const { return maxWidth_; }
  void SetMaxWidth(int value);
  TLazyTreeColumnStyle Style() const { return style_; }
  void SetStyle(TLazyTreeColumnStyle value);
  int ImageIndex() const { return imageIndex_; }
  void SetImageIndex(int value);
  TBiDiMode BiDiMode() const { return biDiMode_; }
  void SetBiDiMode(TBiDiMode value);
  TLTHeaderColumnLayout Layout() const { return layout_; }
  void SetLayout(TLTHeaderColumnLayout value);
  int Margin() const { return margin_; }
  void SetMargin(int value);
  int Spacing() const { return spacing_; }
  void SetSpacing(int value);
  TLTColumnOptions Options() const { return options_; }
  void SetOptions(TLTColumnOptions value);
  bool Has(TLTColumnOption o) const { return options_.Contains(o); }
  int32_t Tag() const { return tag_; }
  void SetTag(int32_t value) { tag_ = value; }
  plat::TAlignment Alignment() const { return alignment_; }
  void SetAlignment(plat::TAlignment value);
  plat::TColor Color() const { return color_; }
  void SetColor(plat::TColor value);
  // The width before the latest width change.
  int LastWidth() const { return lastWidth_; }
  float SpringRest() const { return springRest_; }

  // Left edge in unscrolled tree coordinates.
  int Left() const { return left_; }
  // Left edge in client coordinates; a fixed column does not scroll.
  int LeftInClient() const;
  plat::TRect HeaderCellRect() const;
  void AbsoluteBounds(int& left, int& right) const;
  bool UseRightToLeftReading() const { return biDiMode_ != TBiDiMode::bdLeftToRight; }
  void TakeParentBiDiMode();
  void TakeParentColor();
  TLazyTreeColumns* Owner() const;
  TBaseLazyTree* Tree() const;

  // Places glyph, caption and sort glyph inside `client` (DC coordinates).
  virtual void LayoutHeaderCell(HDC dc, const plat::TRect& client, bool useHeaderGlyph, bool useSortGlyph,
                                plat::TPoint& glyphPos, plat::TPoint& sortGlyphPos, plat::TRect& textBounds);

 protected:
  std::string GetDisplayName() const override;

 private:
  friend class TLazyTreeColumns;
  friend class TLTHeader;
  friend struct TColumnBlock;
  void InvalidateTree();

  std::u16string text_;
  std::u16string hint_;
  int left_ = 0;
  int width_ = 50;
  TColumnPosition position_ = 0;
  int minWidth_ = 10;
  int maxWidth_ = 10000;
  TLazyTreeColumnStyle style_ = TLazyTreeColumnStyle::vsText;
  int imageIndex_ = -1;
  TBiDiMode biDiMode_ = TBiDiMode::bdLeftToRight;
  TLTHeaderColumnLayout layout_ = TLTHeaderColumnLayout::blGlyphLeft;
  int margin_ = 4;
  int spacing_ = 4;
  TLTColumnOptions options_ = kDefaultColumnOptions;
  int32_t tag_ = 0;
  plat::TAlignment alignment_ = plat::taLeftJustify;
  int lastWidth_ = 50;
  plat::TColor color_ = plat::clWindow;
  float springRest_ = 0;
};

class TLazyTreeColumns : public plat::TOwnedCollection {
 public:
  explicit TLazyTreeColumns(TLTHeader& header,
                            plat::TCollectionItemClass itemClass = plat::NewCollectionItem<TLazyTreeColumn>);
  ~TLazyTreeColumns() override;
  const char* ClassName() const override { return "TLazyTreeColumns"; }
  void Assign(const plat::TPersistent* source) override;
  bool Equals(const TLazyTreeColumns& other) const;

  TLTHeader& Header() const { return header_; }
  TBaseLazyTree* Tree() const { return header_.Tree(); }
  int ColumnCount() const { return Count(); }
  // Raises EListError for an index outside the collection.
  TLazyTreeColumn* ColumnByIndex(TColumnIndex index) const;
  // Null for an index outside the collection.
  TLazyTreeColumn* Column(TColumnIndex index) const;
  bool ColumnIndexValid(TColumnIndex column) const { return column >= 0 && column < Count(); }
  TLazyTreeColumn* Add() override;
  void Clear() override;

  // P in client coordinates with the band's top at y = 0.
  virtual TColumnIndex ColumnAtPoint(plat::TPoint p, bool relative = true) const;
  virtual TColumnIndex ColumnAtPosition(TColumnPosition position) const;
  TColumnIndex ColumnAndBoundsAt(plat::TPoint p, int& left, int& right, bool relative = true) const;
  void ColumnBounds(TColumnIndex column, int& left, int& right) const;
  TColumnIndex FirstVisibleColumn(bool considerAllowFocus = false) const;
  TColumnIndex LastVisibleColumn(bool considerAllowFocus = false) const;
  TColumnIndex NextColumn(TColumnIndex column) const;
  TColumnIndex PreviousColumn(TColumnIndex column) const;
  TColumnIndex NextVisibleColumn(TColumnIndex column, bool considerAllowFocus = false) const;
  TColumnIndex PreviousVisibleColumn(TColumnIndex column, bool considerAllowFocus = false) const;
  std::vector<TLazyTreeColumn*> VisibleColumns() const;
  int VisibleFixedWidth() const;
  int TotalColumnWidth() const;
  int AverageColumnWidth() const;

  // Hover, press and click tracking; P lies inside the band (client x,
  // band-relative y counted from the band's top at -Height).
  bool UpdateHoverColumn(plat::TPoint p);
  TColumnIndex PressColumnAt(plat::TPoint p);
  // Draws the pressed column up again and forgets it.
  void ReleasePressedColumn();
  virtual void HandleColumnClick(plat::TPoint p, plat::TMouseButton button, bool force, bool dblClick);
  void FitAutoSizeColumn(bool force);
  void ResizeColumnAnimated(TColumnIndex column, int newWidth);
  bool CanResizeAtSplitter(plat::TPoint p, TColumnIndex column);

  const std::vector<TColumnIndex>& PositionArray() const { return positionToIndex_; }
  void UpdateColumnPositions(bool force);
  void RebuildPositionArray();
  void ResetColumnOrder(bool rightToLeft);

  TColumnIndex HoverIndex() const { return hoverIndex_; }
  TColumnIndex DownIndex() const { return downIndex_; }
  TColumnIndex TrackIndex() const { return trackIndex_; }
  TColumnIndex ClickIndex() const { return clickIndex_; }
  TColumnIndex DragIndex() const { return dragIndex_; }
  TColumnIndex DropTarget() const { return dropTarget_; }
  bool DropBefore() const { return dropBefore_; }

  void SaveToStream(plat::TStream& stream) const;
  // Reads the column block of a header stream of `version`. Refuses a block
  // that does not fit the stream or whose positions are no permutation with
  // EReadError, leaving the columns as they were.
  void LoadFromStream(plat::TStream& stream, int version);

  // Paints the part `r` (band coordinates) of the band into `dc`, shifting
  // the non-fixed columns by `horizontalOffset`.
  virtual void PaintHeader(HDC dc, const plat::TRect& r, int horizontalOffset);

 protected:
  void Update(plat::TCollectionItem* item) override;

 private:
  friend class TLazyTreeColumn;
  friend class TLTHeader;
  friend struct TColumnBlock;

  void SizePositionArray();
  void MoveInPositionArray(TColumnIndex column, TColumnPosition newPosition);
  void RemoveFromPositionArray(TColumnIndex index);
  void ColumnResized(TColumnIndex column);
  void RepaintCell(TColumnIndex column);
  // The tree client's offset applied to hit tests of band points.
  int HeaderHeight() const;

  TLTHeader& header_;
  plat::TBitmap headerBitmap_;
  TColumnIndex hoverIndex_ = NoColumn;
  TColumnIndex downIndex_ = NoColumn;
  TColumnIndex trackIndex_ = NoColumn;
  TColumnIndex clickIndex_ = NoColumn;
  std::vector<TColumnIndex> positionToIndex_;
  bool needPositionsFix_ = false;
  bool clearing_ = false;
  bool destroying_ = false;
  TColumnIndex dragIndex_ = NoColumn;
  TColumnIndex dropTarget_ = NoColumn;
  bool dropBefore_ = false;
};

}  // namespace lazytree
