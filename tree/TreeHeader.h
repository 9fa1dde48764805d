// The tree's header as far as the tree's own bookkeeping asks it: the sort
// keys, the main column and whether columns are in use. The column set, the
// header band and its painting build on this.
#pragma once

#include <cstdint>

#include "tree/TreeOptions.h"

namespace lazytree {

using TColumnIndex = int32_t;
inline constexpr TColumnIndex NoColumn = -1;       // no column: the tree as a whole
inline constexpr TColumnIndex InvalidColumn = -2;  // none hit, nothing to sort

class TLTHeader : public plat::TPersistent {
 public:
  explicit TLTHeader(TBaseLazyTree* owner) : owner_(owner) {}
  const char* ClassName() const override { return "TLTHeader"; }
  TBaseLazyTree* Tree() const { return owner_; }

  TColumnIndex SortColumn() const { return sortColumn_; }
  TSortDirection SortDirection() const { return sortDirection_; }
  // The sort column is clamped to -1 .. the last column. Both writers
  // re-sort the whole tree, with toAutoSort, when it is not inside an update
  // bracket.
  void SetSortColumn(TColumnIndex value);
  void SetSortDirection(TSortDirection value);

  TColumnIndex MainColumn() const { return mainColumn_; }
  TLTHeaderOptions Options() const { return options_; }
  void SetOptions(TLTHeaderOptions value) { options_ = value; }

  virtual int ColumnCount() const { return 0; }
  // Columns are in use once the header holds at least one column.
  bool UseColumns() const { return ColumnCount() > 0; }
  bool IsValidColumn(TColumnIndex column) const { return column >= 0 && column < ColumnCount(); }
  // Whether the column can take the focus (coVisible and coAllowFocus).
  virtual bool CanFocus(TColumnIndex column) const { return column == NoColumn; }
  virtual ~TLTHeader() = default;

 private:
  TBaseLazyTree* owner_;
  TColumnIndex sortColumn_ = NoColumn;
  TSortDirection sortDirection_ = TSortDirection::sdAscending;
  TColumnIndex mainColumn_ = NoColumn;
  TLTHeaderOptions options_{TLTHeaderOption::hoColumnResize, TLTHeaderOption::hoDrag};
};

}  // namespace lazytree
