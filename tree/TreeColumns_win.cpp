// The columns: property writers with their effects on the header and the
// tree, the position array, hit tests, walks in display order, the auto-size
// column and the animated resize.
#include "tree/TreeColumns.h"

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <typeinfo>

#include "platform/gdi/Color.h"
#include "platform/gdi/DeviceContext.h"
#include "tree/BaseLazyTree.h"
#include "tree/SharedResources_win.h"

namespace lazytree {

using CO = TLTColumnOption;
using HO = TLTHeaderOption;

namespace {

bool IsVisible(const TLazyTreeColumn* c) { return c->Has(CO::coVisible); }

bool TreeLoading(const TBaseLazyTree* tree) { return tree && tree->IsTreeLoading(); }

}  // namespace

// ---- Column ----------------------------------------------------------------------

TLazyTreeColumn::TLazyTreeColumn(plat::TCollection* collection) : plat::TCollectionItem(collection) {
  // Without a TLazyTreeColumns owner, the column keeps its default position and colour. Otherwise
  // position_ is set to Count() - 1, the last position, which is where SizePositionArray appends
  // an index it has not listed yet.
  auto* owner = Owner();
  if (!owner) return;
  position_ = static_cast<TColumnPosition>(owner->Count() - 1);
  // The new index lands at the last position as the array grows.
  owner->SizePositionArray();
  // The new column starts with the tree's colour; no parent option is checked here.
  if (TBaseLazyTree* tree = Tree()) color_ = tree->Color();
}

TLazyTreeColumn::~TLazyTreeColumn() {
  auto* owner = Owner();
  // Clear resets the mouse indexes to NoColumn beforehand, and the collection destructor drops
  // everything, so per-column bookkeeping is skipped in both cases.
  if (!owner || owner->clearing_ || owner->destroying_) return;
  const TColumnIndex index = Index();
  // Removes this index from the display order and renumbers the indexes above it.
  owner->RemoveFromPositionArray(index);
  // Indexes after the deleted one move down; the deleted one is forgotten.
  auto adjust = [index](TColumnIndex& value) {
    if (value == index)
      value = NoColumn;
    else if (value > index)
      --value;
  };
  adjust(owner->hoverIndex_);
  adjust(owner->downIndex_);
  adjust(owner->trackIndex_);
  adjust(owner->clickIndex_);
  TLTHeader& header = owner->header_;
  adjust(header.autoSizeIndex_);
  adjust(header.sortColumn_);
  // The main column falls back to index 0 when the test Count() > 1 holds, which counts this
  // column as still present. Only this case sends the change notice, since shifting a higher main
  // column down keeps the same column.
  if (header.mainColumn_ == index) {
    header.mainColumn_ = owner->Count() > 1 ? 0 : NoColumn;
    header.NotifyMainColumnChanged();
  } else if (header.mainColumn_ > index) {
    --header.mainColumn_;
  }
}

// Null when the item sits in no collection or in one of another type; callers here check for it.
TLazyTreeColumns* TLazyTreeColumn::Owner() const { return dynamic_cast<TLazyTreeColumns*>(Collection()); }

TBaseLazyTree* TLazyTreeColumn::Tree() const {
  auto* owner = Owner();
  return owner ? owner->Tree() : nullptr;
}

// Skipped while the tree has no window handle.
void TLazyTreeColumn::InvalidateTree() {
  TBaseLazyTree* tree = Tree();
  if (tree && tree->HandleAllocated()) tree->Invalidate();
}

void TLazyTreeColumn::SetText(const std::u16string& value) {
  if (value == text_) return;
  text_ = value;
  Changed(false);
}

void TLazyTreeColumn::SetWidth(int value) {
  // Clamped first: with minWidth_ 10 and maxWidth_ 300, a request of 500 becomes 300 and one of 5
  // becomes 10.
  value = std::max(minWidth_, std::min(value, maxWidth_));
  if (value == width_) return;
  // lastWidth_ records the old width even when the auto-size branch below leaves width_ untouched.
  lastWidth_ = width_;
  auto* owner = Owner();
  if (!owner) {
    width_ = value;
    return;
  }
  TLTHeader& header = owner->header_;
  // The auto-size column takes only what the fit gives it.
  if (!(header.Has(HO::hoAutoResize) && Index() == header.AutoSizeIndex())) {
    width_ = value;
    owner->UpdateColumnPositions(false);
  }
  // While the tree loads or the columns are updating, the refit and the resize event are left out.
  // UpdateColumnPositions above also returns early during an update.
  if (TreeLoading(Tree()) || owner->UpdateCount() > 0) return;
  if (header.Has(HO::hoAutoResize)) owner->FitAutoSizeColumn(false);
  if (TBaseLazyTree* tree = Tree()) tree->DoColumnResize(Index());
}

void TLazyTreeColumn::SetPosition(TColumnPosition value) {
  auto* owner = Owner();
  // During loading, or with no owner, the raw value is stored unchecked; RebuildPositionArray
  // later resolves collisions and values past the end.
  if (!owner || TreeLoading(Tree())) {
    position_ = value;
    return;
  }
  if (owner->Count() == 0) return;
  // Clamped to the last position: with 3 columns, a request of 7 becomes 2.
  value = std::min<TColumnPosition>(value, static_cast<TColumnPosition>(owner->Count() - 1));
  if (value == position_) return;
  // The array must hold every index before MoveInPositionArray searches it for this column.
  owner->SizePositionArray();
  // Any open edit is cancelled before the order changes.
  if (TBaseLazyTree* tree = Tree()) tree->CancelEditNode();
  // Also rewrites position_ of every listed column, so position_ below is already the new
  // position.
  owner->MoveInPositionArray(Index(), value);
  Changed(false);
  TBaseLazyTree* tree = Tree();
  // Repaints wait while the columns are updating or the tree has no handle.
  if (owner->UpdateCount() == 0 && tree && tree->HandleAllocated()) {
    owner->header_.RepaintHeader(Index());
    tree->Invalidate();
  }
  // Fixed columns stay one block at the left: a moved column takes the
  // fixed state of its new neighbour.
  const bool fixed = Has(CO::coFixed);
  // A fixed column not at position 0 looks left; any other column looks right. A non-fixed column
  // moved to position 0, in front of a fixed one, becomes fixed. A fixed column moved after a
  // non-fixed one loses coFixed. Past the end ColumnAtPosition gives NoColumn and the options
  // stay.
  const TColumnIndex neighbour = (fixed && position_ > 0) ? owner->ColumnAtPosition(position_ - 1)
                                                          : owner->ColumnAtPosition(position_ + 1);
  if (neighbour >= 0) {
    TLTColumnOptions options = options_;
    if (owner->Column(neighbour)->Has(CO::coFixed))
      options.Include(CO::coFixed);
    else
      options.Exclude(CO::coFixed);
    SetOptions(options);
  }
}

void TLazyTreeColumn::SetMinWidth(int value) {
  // Negative values become 0. The stored minimum is then capped at maxWidth_, and SetWidth(width_)
  // re-clamps the current width to the new range.
  value = std::max(value, 0);
  if (value == minWidth_) return;
  minWidth_ = std::min(value, maxWidth_);
  SetWidth(width_);
}

void TLazyTreeColumn::SetMaxWidth(int value) {
  // The maximum never drops below minWidth_ and, off Windows NT, is capped at 10000; the current
  // width is then re-clamped.
  value = std::max(value, minWidth_);
  if (!IsWinNT()) value = std::min(value, 10000);
  if (value == maxWidth_) return;
  maxWidth_ = value;
  SetWidth(width_);
}

void TLazyTreeColumn::SetStyle(TLazyTreeColumnStyle value) {
  if (value == style_) return;
  style_ = value;
  Changed(false);
}

void TLazyTreeColumn::SetImageIndex(int value) {
  if (value == imageIndex_) return;
  imageIndex_ = value;
  Changed(false);
}

void TLazyTreeColumn::SetBiDiMode(TBiDiMode value) {
  if (value == biDiMode_) return;
  biDiMode_ = value;
  // An explicit direction ends inheritance from the tree, so TakeParentBiDiMode no longer
  // overwrites it.
  options_.Exclude(CO::coParentBidiMode);
  Changed(false);
  InvalidateTree();
}

void TLazyTreeColumn::SetLayout(TLTHeaderColumnLayout value) {
  if (value == layout_) return;
  layout_ = value;
  Changed(false);
}

void TLazyTreeColumn::SetMargin(int value) {
  // Any negative margin resets to 4, not to 0.
  if (value < 0) value = 4;
  if (value == margin_) return;
  margin_ = value;
  Changed(false);
}

void TLazyTreeColumn::SetSpacing(int value) {
  if (value == spacing_) return;
  spacing_ = value;
  Changed(false);
}

void TLazyTreeColumn::SetAlignment(plat::TAlignment value) {
  if (value == alignment_) return;
  alignment_ = value;
  Changed(false);
  InvalidateTree();
}

void TLazyTreeColumn::SetColor(plat::TColor value) {
  if (value == color_) return;
  color_ = value;
  // As with the direction, an explicit colour ends inheritance, so TakeParentColor leaves it
  // alone.
  options_.Exclude(CO::coParentColor);
  Changed(false);
  InvalidateTree();
}

void TLazyTreeColumn::SetOptions(TLTColumnOptions value) {
  if (value == options_) return;
  // added is the set difference and toggled the symmetric difference. Going from {visible, fixed}
  // to {fixed, parentColor}, added is {parentColor} and toggled is {visible, parentColor}.
  const TLTColumnOptions added = value - options_;
  const TLTColumnOptions toggled = added + (options_ - value);
  // Stored before the Take calls, which check Has() for the parent options.
  options_ = value;
  if (added.Contains(CO::coParentBidiMode)) TakeParentBiDiMode();
  if (added.Contains(CO::coParentColor)) TakeParentColor();
  if (added.Contains(CO::coAutoSpring)) springRest_ = 0;
  Changed(false);
  TBaseLazyTree* tree = Tree();
  if (!tree || tree->IsTreeLoading()) return;
  // Only a visibility flip or a newly taken parent colour repaints here. A visibility flip also
  // changes the total width, hence the scroll bar update.
  if ((toggled.Contains(CO::coVisible) || added.Contains(CO::coParentColor)) && tree->UpdateCount() == 0 &&
      tree->HandleAllocated()) {
    tree->Invalidate();
    if (toggled.Contains(CO::coVisible)) tree->UpdateHorizontalScrollBar(false);
  }
}

void TLazyTreeColumn::TakeParentBiDiMode() {
  TBaseLazyTree* tree = Tree();
  // Without a tree, the parent direction is taken as left to right.
  const TBiDiMode mode = tree ? tree->BiDiMode() : TBiDiMode::bdLeftToRight;
  if (!Has(CO::coParentBidiMode) || biDiMode_ == mode) return;
  biDiMode_ = mode;
  Changed(false);
}

void TLazyTreeColumn::TakeParentColor() {
  TBaseLazyTree* tree = Tree();
  if (!Has(CO::coParentColor) || !tree || color_ == tree->Color()) return;
  color_ = tree->Color();
  Changed(false);
}

int TLazyTreeColumn::LeftInClient() const {
  // Visible fixed columns do not scroll; other columns move by the horizontal offset, so left_ 200
  // with offset 50 gives 150.
  if (Has(CO::coVisible) && Has(CO::coFixed)) return left_;
  TBaseLazyTree* tree = Tree();
  return left_ - (tree ? tree->EffectiveOffsetX() : 0);
}

// Built from left_ rather than LeftInClient(), so the horizontal scroll offset is not applied.
plat::TRect TLazyTreeColumn::HeaderCellRect() const {
  auto* owner = Owner();
  plat::TRect r = owner ? owner->header_.HeaderRect() : plat::TRect{};
  r.Left += left_;
  r.Right = r.Left + width_;
  return r;
}

void TLazyTreeColumn::AbsoluteBounds(int& left, int& right) const {
  left = left_;
  right = left_ + width_;
}

std::string TLazyTreeColumn::GetDisplayName() const {
  // Empty text passes all_of and yields an empty name. Text with any code point above 0xFF falls
  // back to the index, as in "Column 3".
  const bool latin1 = std::all_of(text_.begin(), text_.end(), [](char16_t c) { return c <= 0xFF; });
  if (!latin1) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "Column %d", Index());
    return buffer;
  }
  // Latin-1 code points, written as UTF-8.
  std::string result;
  for (char16_t c : text_) {
    if (c < 0x80) {
      result += static_cast<char>(c);
    } else {
      // Two-byte form: U+00E9 gives 0xC0|0x03 = 0xC3, then 0x80|0x29 = 0xA9.
      result += static_cast<char>(0xC0 | (c >> 6));
      result += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return result;
}

void TLazyTreeColumn::Assign(const plat::TPersistent* source) {
  const auto* other = dynamic_cast<const TLazyTreeColumn*>(source);
  if (!other) return plat::TCollectionItem::Assign(source);
  // The writers run without options so that none of them couples to another
  // (parent colour, parent direction, fixed block); the options come last.
  const TLTColumnOptions own = options_;
  options_ = {};
  SetBiDiMode(other->biDiMode_);
  SetImageIndex(other->imageIndex_);
  SetLayout(other->layout_);
  SetMargin(other->margin_);
  // The maximum is set before the minimum. Going from min 50 / max 100 to min 150 / max 400,
  // SetMaxWidth(400) runs first, so SetMinWidth(150) is not capped at the old 100.
  SetMaxWidth(other->maxWidth_);
  SetMinWidth(other->minWidth_);
  // With options_ empty, the fixed-neighbour rule inside SetPosition can at most add coFixed;
  // restoring the own options below overwrites that.
  SetPosition(other->position_);
  SetSpacing(other->spacing_);
  SetStyle(other->style_);
  SetText(other->text_);
  hint_ = other->hint_;
  // Width comes after both limits so that it is clamped to the copied range.
  SetWidth(other->width_);
  SetAlignment(other->alignment_);
  SetColor(other->color_);
  tag_ = other->tag_;
  // Restoring the own options first lets SetOptions compute added and toggled against the real
  // previous state. Parent colour, direction and visibility effects then fire only for actual
  // changes.
  options_ = own;
  SetOptions(other->options_);
  Changed(false);
}

bool TLazyTreeColumn::Equals(const TLazyTreeColumn& o) const {
  // left_, lastWidth_ and springRest_ are not compared, and columns of different dynamic types are
  // never equal.
  return typeid(*this) == typeid(o) && biDiMode_ == o.biDiMode_ && imageIndex_ == o.imageIndex_ &&
         layout_ == o.layout_ && margin_ == o.margin_ && maxWidth_ == o.maxWidth_ && minWidth_ == o.minWidth_ &&
         position_ == o.position_ && spacing_ == o.spacing_ && style_ == o.style_ && text_ == o.text_ &&
         hint_ == o.hint_ && width_ == o.width_ && alignment_ == o.alignment_ && color_ == o.color_ &&
         tag_ == o.tag_ && options_ == o.options_;
}

// ---- Collection -------------------------------------------------------------------

TLazyTreeColumns::TLazyTreeColumns(TLTHeader& header, plat::TCollectionItemClass itemClass)
    : plat::TOwnedCollection(&header, itemClass), header_(header) {
  headerBitmap_.SetPixelFormat(plat::pf32bit);
}

TLazyTreeColumns::~TLazyTreeColumns() {
  // The items go while this object is whole; nothing is reported.
  destroying_ = true;
  clearing_ = true;
  plat::TCollection::Clear();
}

TLazyTreeColumn* TLazyTreeColumns::ColumnByIndex(TColumnIndex index) const {
  // No range check here; Column() below returns null for an invalid index.
  return static_cast<TLazyTreeColumn*>(Items(index));
}

TLazyTreeColumn* TLazyTreeColumns::Column(TColumnIndex index) const {
  return ColumnIndexValid(index) ? static_cast<TLazyTreeColumn*>(Items(index)) : nullptr;
}

TLazyTreeColumn* TLazyTreeColumns::Add() { return static_cast<TLazyTreeColumn*>(plat::TCollection::Add()); }

void TLazyTreeColumns::Clear() {
  clearing_ = true;
  // Mouse indexes always reset. Header indexes survive only while the header is loading, so loaded
  // values outlast the clear.
  hoverIndex_ = downIndex_ = trackIndex_ = clickIndex_ = NoColumn;
  const bool keepHeaderIndexes = header_.HasState(THeaderState::hsLoading);
  const bool hadMainColumn = header_.MainColumn() >= 0;
  if (!keepHeaderIndexes) {
    header_.autoSizeIndex_ = NoColumn;
    header_.mainColumn_ = NoColumn;
    header_.sortColumn_ = NoColumn;
  }
  // clearing_ is reset even when the clear throws, so later single deletions do their bookkeeping
  // again.
  try {
    plat::TCollection::Clear();
  } catch (...) {
    clearing_ = false;
    throw;
  }
  clearing_ = false;
  // The main-column notice fires only when a main column existed and was actually reset.
  if (hadMainColumn && !keepHeaderIndexes) header_.NotifyMainColumnChanged();
}

void TLazyTreeColumns::Assign(const plat::TPersistent* source) {
  const auto* other = dynamic_cast<const TLazyTreeColumns*>(source);
  if (!other) return plat::TOwnedCollection::Assign(source);
  // Assigning the collection to itself changes nothing.
  if (other == this) return;
  plat::TOwnedCollection::Assign(source);
  // The copied order replaces whatever the item copies built. needPositionsFix_ is cleared because
  // it would block the forced update, which recomputes every left_ even during an update.
  positionToIndex_ = other->positionToIndex_;
  needPositionsFix_ = false;
  UpdateColumnPositions(true);
}

bool TLazyTreeColumns::Equals(const TLazyTreeColumns& other) const {
  // Display order counts: the same columns in another order are not equal.
  if (typeid(*this) != typeid(other) || Count() != other.Count() || positionToIndex_ != other.positionToIndex_)
    return false;
  for (int i = 0; i < Count(); ++i)
    if (!Column(i)->Equals(*other.Column(i))) return false;
  return true;
}

void TLazyTreeColumns::Update(plat::TCollectionItem* item) {
  // Item changes arriving during destruction are ignored.
  if (destroying_) return;
  SizePositionArray();
  TBaseLazyTree* tree = Tree();
  // While the tree loads, left_ values wait for RebuildPositionArray, which clears
  // needPositionsFix_.
  if (TreeLoading(tree))
    needPositionsFix_ = true;
  else
    UpdateColumnPositions(false);
  // Any non-empty collection gets a main column, index 0 by default.
  if (Count() > 0 && header_.mainColumn_ < 0) header_.SetMainColumn(0);
  if (!tree || tree->IsTreeLoading() || header_.HasState(THeaderState::hsLoading)) return;
  if (header_.Has(HO::hoAutoResize)) FitAutoSizeColumn(false);
  // A change to one item repaints only its header cell. A collection-wide change (null item)
  // updates the scroll bar, the header and the client area.
  if (item) {
    RepaintCell(item->Index());
  } else if (tree->HandleAllocated()) {
    tree->UpdateHorizontalScrollBar(false);
    header_.RepaintHeader();
    tree->Invalidate();
  }
}

// ---- Positions ----------------------------------------------------------------------

void TLazyTreeColumns::SizePositionArray() {
  const size_t count = static_cast<size_t>(Count());
  // Only the size is compared. Growing [2,0,1] to 4 columns gives [2,0,1,3]; shrinking it to 2
  // drops index 2 and gives [0,1].
  if (positionToIndex_.size() == count) return;
  // Keep the order of the indexes that still exist, once each; indexes not
  // listed yet go to the end in their own order.
  std::vector<TColumnIndex> kept;
  std::vector<bool> seen(count, false);
  for (TColumnIndex index : positionToIndex_) {
    if (index >= 0 && static_cast<size_t>(index) < count && !seen[static_cast<size_t>(index)]) {
      seen[static_cast<size_t>(index)] = true;
      kept.push_back(index);
    }
  }
  for (size_t i = 0; i < count; ++i)
    if (!seen[i]) kept.push_back(static_cast<TColumnIndex>(i));
  positionToIndex_ = std::move(kept);
}

void TLazyTreeColumns::MoveInPositionArray(TColumnIndex column, TColumnPosition newPosition) {
  auto it = std::find(positionToIndex_.begin(), positionToIndex_.end(), column);
  // An index not in the array leaves everything unchanged.
  if (it == positionToIndex_.end()) return;
  positionToIndex_.erase(it);
  // Clamped against the shortened array. Moving 0 in [0,1,2,3] to position 2 first erases it,
  // giving [1,2,3], then inserts it, giving [1,2,0,3]. left_ is not touched; it waits for
  // UpdateColumnPositions.
  newPosition = std::min<TColumnPosition>(newPosition, static_cast<TColumnPosition>(positionToIndex_.size()));
  positionToIndex_.insert(positionToIndex_.begin() + newPosition, column);
  // Positions are kept right also while the columns are updating.
  for (size_t p = 0; p < positionToIndex_.size(); ++p)
    if (auto* c = Column(positionToIndex_[p])) c->position_ = static_cast<TColumnPosition>(p);
}

void TLazyTreeColumns::RemoveFromPositionArray(TColumnIndex index) {
  auto it = std::find(positionToIndex_.begin(), positionToIndex_.end(), index);
  // Entries above the removed index shift down to stay dense: [2,0,1] without 0 becomes [1,0].
  if (it != positionToIndex_.end()) positionToIndex_.erase(it);
  for (TColumnIndex& entry : positionToIndex_)
    if (entry > index) --entry;
}

void TLazyTreeColumns::UpdateColumnPositions(bool force) {
  // needPositionsFix_ blocks even a forced run; without force, a running update defers it too.
  if (needPositionsFix_ || (UpdateCount() > 0 && !force)) return;
  SizePositionArray();
  int left = 0;
  for (size_t p = 0; p < positionToIndex_.size(); ++p) {
    TLazyTreeColumn* column = Column(positionToIndex_[p]);
    column->position_ = static_cast<TColumnPosition>(p);
    column->left_ = left;
    // Hidden columns get a left_ but add no width: visible 100, hidden 50 and visible 80 give
    // lefts 0, 100 and 100.
    if (IsVisible(column)) left += column->width_;
  }
}

void TLazyTreeColumns::RebuildPositionArray() {
  // Filled from raw position_ values, as loading leaves them. A later index wins a shared
  // position, and values past the end are ignored.
  positionToIndex_.assign(static_cast<size_t>(Count()), NoColumn);
  for (int i = 0; i < Count(); ++i) {
    const TColumnPosition p = Column(i)->position_;
    if (p < positionToIndex_.size()) positionToIndex_[p] = i;
  }
  // Raw positions that collide or run past the end leave holes: the columns
  // they lose go to the free places in index order.
  std::vector<bool> placed(static_cast<size_t>(Count()), false);
  for (TColumnIndex index : positionToIndex_)
    if (index >= 0) placed[static_cast<size_t>(index)] = true;
  size_t next = 0;
  // With 3 columns at raw positions 1, 1 and 5, the array is [NoColumn, 1, NoColumn]. The holes
  // then take the unplaced 0 and 2, giving [0, 1, 2].
  for (TColumnIndex& entry : positionToIndex_) {
    if (entry >= 0) continue;
    while (placed[next]) ++next;
    entry = static_cast<TColumnIndex>(next);
    placed[next] = true;
  }
  // The flag is cleared first, since it would otherwise block the forced update.
  needPositionsFix_ = false;
  UpdateColumnPositions(true);
}

void TLazyTreeColumns::ResetColumnOrder(bool rightToLeft) {
  const int count = Count();
  positionToIndex_.resize(static_cast<size_t>(count));
  // rightToLeft reverses the index order: 3 columns give [2, 1, 0].
  for (int p = 0; p < count; ++p) positionToIndex_[static_cast<size_t>(p)] = rightToLeft ? count - 1 - p : p;
  UpdateColumnPositions(true);
}

// ---- Hit tests and walks ----------------------------------------------------------------

int TLazyTreeColumns::HeaderHeight() const { return static_cast<int>(header_.Height()); }

TColumnIndex TLazyTreeColumns::ColumnAtPoint(plat::TPoint p, bool relative) const {
  int left = 0;
  int right = 0;
  // The bounds are computed and dropped.
  return ColumnAndBoundsAt(p, left, right, relative);
}

TColumnIndex TLazyTreeColumns::ColumnAndBoundsAt(plat::TPoint p, int& left, int& right, bool relative) const {
  TBaseLazyTree* tree = Tree();
  // Points left of or above the origin, or below the tree's height, hit nothing.
  if (p.X < 0 || p.Y < 0 || (tree && p.Y > tree->Height())) return InvalidColumn;
  // With relative, only points right of the visible fixed width get the scroll offset; the
  // right-to-left offset applies in both cases.
  int x = (relative && tree && p.X > VisibleFixedWidth()) ? -tree->EffectiveOffsetX() : 0;
  if (tree) x += tree->RightToLeftColumnOffset();
  // Right to left, the strip left of the columns belongs to none of them.
  if (p.X < x) return InvalidColumn;
  for (TColumnIndex index : positionToIndex_) {
    const TLazyTreeColumn* column = Column(index);
    if (!column || !IsVisible(column)) continue;
    const int start = x;
    x += column->width_;
    // Hidden columns are skipped. With no offsets and visible widths 100 and 80, X 130 passes 100
    // and lands before 180, so the second column is hit with bounds 100 to 180. On a miss, left
    // and right keep their input values.
    if (p.X < x) {
      left = start;
      right = x;
      return index;
    }
  }
  return InvalidColumn;
}

TColumnIndex TLazyTreeColumns::ColumnAtPosition(TColumnPosition position) const {
  // A position past the end gives NoColumn.
  return position < positionToIndex_.size() ? positionToIndex_[position] : NoColumn;
}

void TLazyTreeColumns::ColumnBounds(TColumnIndex column, int& left, int& right) const {
  // An invalid or negative index stands for the whole client width.
  if (column < 0 || !ColumnIndexValid(column)) {
    left = 0;
    right = Tree() ? Tree()->ClientWidth() : 0;
    return;
  }
  const TLazyTreeColumn* c = Column(column);
  // Client coordinates: the scroll offset comes from LeftInClient, plus the right-to-left offset.
  left = c->LeftInClient() + (Tree() ? Tree()->RightToLeftColumnOffset() : 0);
  right = left + c->width_;
}

TColumnIndex TLazyTreeColumns::FirstVisibleColumn(bool considerAllowFocus) const {
  // Display order; with considerAllowFocus, only columns with coAllowFocus count.
  for (TColumnIndex index : positionToIndex_) {
    const TLazyTreeColumn* c = Column(index);
    if (c && IsVisible(c) && (!considerAllowFocus || c->Has(CO::coAllowFocus))) return index;
  }
  return InvalidColumn;
}

TColumnIndex TLazyTreeColumns::LastVisibleColumn(bool considerAllowFocus) const {
  for (auto it = positionToIndex_.rbegin(); it != positionToIndex_.rend(); ++it) {
    const TLazyTreeColumn* c = Column(*it);
    if (c && IsVisible(c) && (!considerAllowFocus || c->Has(CO::coAllowFocus))) return *it;
  }
  return InvalidColumn;
}

TColumnIndex TLazyTreeColumns::NextColumn(TColumnIndex column) const {
  const TLazyTreeColumn* c = Column(column);
  if (!c) return InvalidColumn;
  // The neighbour by display position, visible or not. position_ must be current, as
  // UpdateColumnPositions and MoveInPositionArray keep it.
  const TColumnPosition next = c->position_ + 1;
  return next < positionToIndex_.size() ? positionToIndex_[next] : InvalidColumn;
}

TColumnIndex TLazyTreeColumns::PreviousColumn(TColumnIndex column) const {
  const TLazyTreeColumn* c = Column(column);
  // Position 0 has no predecessor.
  if (!c || c->position_ == 0) return InvalidColumn;
  return positionToIndex_[c->position_ - 1];
}

TColumnIndex TLazyTreeColumns::NextVisibleColumn(TColumnIndex column, bool considerAllowFocus) const {
  // Walks the display order to the first visible (and, if asked, focusable) column, ending with
  // InvalidColumn past the end.
  for (column = NextColumn(column); column >= 0; column = NextColumn(column)) {
    const TLazyTreeColumn* c = Column(column);
    if (IsVisible(c) && (!considerAllowFocus || c->Has(CO::coAllowFocus))) return column;
  }
  return InvalidColumn;
}

TColumnIndex TLazyTreeColumns::PreviousVisibleColumn(TColumnIndex column, bool considerAllowFocus) const {
  for (column = PreviousColumn(column); column >= 0; column = PreviousColumn(column)) {
    const TLazyTreeColumn* c = Column(column);
    if (IsVisible(c) && (!considerAllowFocus || c->Has(CO::coAllowFocus))) return column;
  }
  return InvalidColumn;
}

std::vector<TLazyTreeColumn*> TLazyTreeColumns::VisibleColumns() const {
  std::vector<TLazyTreeColumn*> result;
  for (TColumnIndex index : positionToIndex_)
    if (TLazyTreeColumn* c = Column(index); c && IsVisible(c)) result.push_back(c);
  return result;
}

int TLazyTreeColumns::VisibleFixedWidth() const {
  int width = 0;
  // Counts visible fixed columns wherever they sit; SetPosition keeps them as one block at the
  // left.
  for (int i = 0; i < Count(); ++i)
    if (const TLazyTreeColumn* c = Column(i); IsVisible(c) && c->Has(CO::coFixed)) width += c->width_;
  return width;
}

int TLazyTreeColumns::TotalColumnWidth() const {
  // The right edge of the last visible column in display order, read from left_. It is only as
  // fresh as the last UpdateColumnPositions run, and 0 when nothing is visible.
  for (auto it = positionToIndex_.rbegin(); it != positionToIndex_.rend(); ++it) {
    const TLazyTreeColumn* c = Column(*it);
    if (c && IsVisible(c)) return c->left_ + c->width_;
  }
  return 0;
}

int TLazyTreeColumns::AverageColumnWidth() const {
  int64_t sum = 0;
  int n = 0;
  // Visible non-fixed columns only; the 64-bit sum cannot overflow from int widths.
  for (int i = 0; i < Count(); ++i) {
    if (const TLazyTreeColumn* c = Column(i); IsVisible(c) && !c->Has(CO::coFixed)) {
      sum += c->width_;
      ++n;
    }
  }
  // With nothing to average, the result is the tree's indent, or 0 without a tree. Widths 100 and
  // 101 average 100.5, which rounds to 100.
  if (n == 0) return Tree() ? static_cast<int>(Tree()->Indent()) : 0;
  // Halves go to the even neighbour under the default rounding mode.
  return static_cast<int>(std::nearbyint(static_cast<double>(sum) / n));
}

// ---- Hover, press and click ------------------------------------------------------------

void TLazyTreeColumns::RepaintCell(TColumnIndex column) {
  // Negative indexes (no column) are ignored.
  if (column >= 0) header_.RepaintHeader(column);
}

bool TLazyTreeColumns::UpdateHoverColumn(plat::TPoint p) {
  // Y is moved down by the header height before the hit test, with relative scrolling applied. The
  // result is true only when the hover column changed, after the old and new cells are repainted.
  const TColumnIndex column = ColumnAtPoint({p.X, p.Y + HeaderHeight()}, true);
  if (column == hoverIndex_) return false;
  RepaintCell(hoverIndex_);
  hoverIndex_ = column;
  RepaintCell(hoverIndex_);
  return true;
}

TColumnIndex TLazyTreeColumns::PressColumnAt(plat::TPoint p) {
  // Only a clickable, enabled column becomes pressed, and the previously pressed cell is
  // repainted. The hit column is returned either way.
  const TColumnIndex column = ColumnAtPoint({p.X, p.Y + HeaderHeight()}, true);
  if (column >= 0 && column != downIndex_) {
    const TLazyTreeColumn* c = Column(column);
    if (c->Has(CO::coAllowClick) && c->Has(CO::coEnabled)) {
      RepaintCell(downIndex_);
      downIndex_ = column;
      RepaintCell(downIndex_);
    }
  }
  return column;
}

void TLazyTreeColumns::ReleasePressedColumn() {
  const TColumnIndex pressed = downIndex_;
  // Cleared before the repaint so the cell draws in its released state.
  downIndex_ = NoColumn;
  RepaintCell(pressed);
}

void TLazyTreeColumns::HandleColumnClick(plat::TPoint p, plat::TMouseButton button, bool force, bool dblClick) {
  const TColumnIndex column = ColumnAtPoint({p.X, p.Y + HeaderHeight()}, true);
  // A click counts only on a clickable column that is the pressed one, unless force is set;
  // otherwise clickIndex_ is cleared.
  if (column >= 0 && Column(column)->Has(CO::coAllowClick) && (force || column == downIndex_)) {
    clickIndex_ = column;
    plat::TShiftState shift = TLTHeader::ShiftStateNow();
    // A double click adds ssDouble to the current shift state.
    if (dblClick) shift |= plat::ssDouble;
    if (TBaseLazyTree* tree = Tree()) tree->DoHeaderClick(column, button, shift, p.X, p.Y + HeaderHeight());
    RepaintCell(column);
  } else {
    clickIndex_ = NoColumn;
  }
  if (clickIndex_ >= 0 && clickIndex_ != column) RepaintCell(clickIndex_);
}

bool TLazyTreeColumns::CanResizeAtSplitter(plat::TPoint p, TColumnIndex column) {
  const TLazyTreeColumn* c = Column(column);
  // By default, resizable visible columns are allowed; the tree's handler gets the final say.
  const bool allowed = c && c->Has(CO::coResizable) && c->Has(CO::coVisible);
  TBaseLazyTree* tree = Tree();
  return tree ? tree->DoCanSplitterResizeColumn(p, column, allowed) : allowed;
}

// ---- Widths -----------------------------------------------------------------------------

void TLazyTreeColumns::FitAutoSizeColumn(bool force) {
  if (Count() == 0) return;
  TBaseLazyTree* tree = Tree();
  // The target is the auto-size index when valid, else the highest index rather than the last
  // display position.
  const TColumnIndex target = ColumnIndexValid(header_.AutoSizeIndex()) ? header_.AutoSizeIndex() : Count() - 1;
  // Without a handle, Width() is used instead of ClientWidth().
  int available = tree ? (tree->HandleAllocated() ? tree->ClientWidth() : tree->Width()) : 0;
  for (int i = 0; i < Count(); ++i)
    if (i != target && IsVisible(Column(i))) available -= Column(i)->width_;
  TLazyTreeColumn* column = Column(target);
  const int width = std::max(column->minWidth_, std::min(column->maxWidth_, available));
  if (!force && width == column->width_) return;
  // Written directly, since SetWidth does not store a width for the auto-size column while
  // hoAutoResize is set.
  column->width_ = width;
  UpdateColumnPositions(false);
  // With force, the resize event fires even when the width is unchanged.
  if (tree) tree->DoColumnResize(target);
}

void TLazyTreeColumns::ResizeColumnAnimated(TColumnIndex index, int newWidth) {
  TLazyTreeColumn* column = Column(index);
  if (!column) return;
  // Clamped like SetWidth; an unchanged width does nothing.
  newWidth = std::max(column->minWidth_, std::min(newWidth, column->maxWidth_));
  if (newWidth == column->width_) return;
  TBaseLazyTree* tree = Tree();
  if (tree && tree->HandleAllocated() && !header_.Has(HO::hoDisableAnimatedResize) &&
      !column->Has(CO::coDisableAnimatedResize)) {
    // The band and the client area right of the column slide in 32 steps,
    // drawn through the window DC since the band is non-client.
    plat::WholeWindowDc dc(tree->Handle());
    const plat::TRect band = header_.HeaderRectInWindow();
    const int clientLeft = band.Left;
    const int clientTop = band.Bottom;
    // x is the column's current right edge in window coordinates.
    const int x = clientLeft + column->LeftInClient() + column->width_;
    // Integer division: a change under 32 pixels gives step 0 and no sliding. Going from 100 to
    // 200 gives step 3, so 96 pixels slide and the final SetWidth paints the rest.
    const int step = (newWidth - column->width_) / 32;
    RECT bandArea{x, band.Top, band.Right, band.Bottom};
    RECT clientArea{x, clientTop, clientLeft + tree->ClientWidth(), clientTop + tree->ClientHeight()};
    // When growing, a strip in the tree colour fills the gap at the edge before the content shifts
    // right.
    if (step > 0) {
      RECT strip{x, clientTop, x + step, clientArea.bottom};
      HBRUSH brush = CreateSolidBrush(static_cast<COLORREF>(plat::ColorToRGB(tree->Color())));
      FillRect(dc.get(), &strip, brush);
      DeleteObject(brush);
    } else {
      // When shrinking, step is negative and both areas move step pixels left, so the scrolled
      // content starts inside the column.
      OffsetRect(&bandArea, step, 0);
      OffsetRect(&clientArea, step, 0);
    }
    for (int i = 0; i < 32 && step != 0; ++i) {
      // Each pass scrolls both areas by step, then moves their left edges by step to follow the
      // sliding edge.
      ScrollDC(dc.get(), step, 0, &bandArea, &bandArea, nullptr, nullptr);
      ScrollDC(dc.get(), step, 0, &clientArea, &clientArea, nullptr, nullptr);
      bandArea.left += step;
      clientArea.left += step;
      // Sleep(1) paces the 32 passes.
      Sleep(1);
    }
  }
  // The real width change, position update and repaint come from SetWidth, with or without the
  // animation; the sliding only moves pixels on screen.
  column->SetWidth(newWidth);
}

}  // namespace lazytree
