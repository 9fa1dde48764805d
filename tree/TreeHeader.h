// The tree's column header: a band of Height pixels in the tree window's
// non-client area above the client area. It owns the columns, keeps the sort
// keys and the main column, turns mouse input over the band into clicks,
// splitter resizing and column dragging, spreads width changes over spring
// columns, fits columns to their content and saves itself to a stream.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/gdi/Font.h"
#include "platform/gdi/Geometry.h"
#include "platform/win/Control.h"
#include "platform/win/Messages.h"
#include "tree/LazyNode.h"
#include "tree/TreeOptions.h"

namespace plat {
class TCanvas;
class TPopupMenu;
class TStream;
}  // namespace plat

namespace lazytree {

using TColumnIndex = int32_t;
using TColumnPosition = uint32_t;
inline constexpr TColumnIndex NoColumn = -1;       // no column: the tree as a whole
inline constexpr TColumnIndex InvalidColumn = -2;  // none hit, nothing to sort

class TLazyTreeColumn;
class TLazyTreeColumns;
class TColumnDragImage;
class TLTHeader;

// The header's transient states.
enum class THeaderState : uint8_t {
  hsDragging,          // a column is being dragged
  hsDragPending,       // left button down on a draggable column, no drag yet
  hsLoading,           // columns are being read
  hsColumnResizing,    // a splitter is being dragged
  hsColumnResizePending,  // left button down on a splitter
};
using THeaderStates = EnumSet<THeaderState, uint8_t>;

// The parts of a header cell an advanced owner draw takes over.
enum class THeaderPaintElement : uint8_t { hpeBackground, hpeDropMark, hpeHeaderGlyph, hpeSortGlyph, hpeText };
using THeaderPaintElements = EnumSet<THeaderPaintElement, uint8_t>;

// What the advanced owner-draw events get about the cell being painted.
struct THeaderPaintInfo {
  plat::TCanvas* TargetCanvas = nullptr;
  TLazyTreeColumn* Column = nullptr;  // null for the band's background
  plat::TRect PaintRectangle;
  plat::TRect TextRectangle;
  bool IsHoverIndex = false;
  bool IsDownIndex = false;
  bool IsEnabled = false;
  bool ShowHeaderGlyph = false;
  bool ShowSortGlyph = false;
  bool ShowRightBorder = false;
  TLTDropMarkMode DropMark = TLTDropMarkMode::dmmNone;
  plat::TPoint GlyphPos;
  plat::TPoint SortGlyphPos;
};

// Events of the tree that concern the header; those named with a header
// sender are fired with the tree's header. Y values count from the band's top.
using TLTHeaderClickEvent = std::function<void(TLTHeader* sender, TColumnIndex column, plat::TMouseButton button,
                                               plat::TShiftState shift, int x, int y)>;
using TLTHeaderMouseEvent =
    std::function<void(TLTHeader* sender, plat::TMouseButton button, plat::TShiftState shift, int x, int y)>;
using TLTHeaderMouseMoveEvent = std::function<void(TLTHeader* sender, plat::TShiftState shift, int x, int y)>;
using TLTHeaderDraggingEvent = std::function<void(TLTHeader* sender, TColumnIndex column, bool& allowed)>;
using TLTHeaderDraggedEvent = std::function<void(TLTHeader* sender, TColumnIndex column, int oldPosition)>;
using TLTHeaderDraggedOutEvent =
    std::function<void(TLTHeader* sender, TColumnIndex column, const plat::TPoint& dropPosition)>;
using TLTHeaderPaintEvent =
    std::function<void(TLTHeader* sender, plat::TCanvas& headerCanvas, TLazyTreeColumn* column, const plat::TRect& r,
                       bool hover, bool pressed, TLTDropMarkMode dropMark)>;
using TLTHeaderPaintQueryElementsEvent =
    std::function<void(TLTHeader* sender, THeaderPaintInfo& paintInfo, THeaderPaintElements& elements)>;
using TLTAdvancedHeaderPaintEvent =
    std::function<void(TLTHeader* sender, THeaderPaintInfo& paintInfo, THeaderPaintElements elements)>;
using TLTHeaderNotifyEvent = std::function<void(TLTHeader* sender, TColumnIndex column)>;
using TLTGetHeaderCursorEvent = std::function<void(TLTHeader* sender, HCURSOR& cursor)>;
using TLTBeforeAutoFitColumnsEvent = std::function<void(TLTHeader* sender, TSmartAutoFitType& smartAutoFitType)>;
using TLTAfterAutoFitColumnsEvent = std::function<void(TLTHeader* sender)>;
using TLTCanSplitterResizeColumnEvent =
    std::function<void(TLTHeader* sender, const plat::TPoint& p, TColumnIndex column, bool& allowed)>;
using TLTBeforeGetMaxColumnWidthEvent =
    std::function<void(TLTHeader* sender, TColumnIndex column, bool& useSmartColumnWidth)>;
using TLTAfterGetMaxColumnWidthEvent = std::function<void(TLTHeader* sender, TColumnIndex column, int& maxWidth)>;
using TLTColumnClickEvent = std::function<void(TBaseLazyTree* sender, TColumnIndex column, plat::TShiftState shift)>;
using TLTColumnDblClickEvent = std::function<void(TBaseLazyTree* sender, TColumnIndex column, plat::TShiftState shift)>;
using TLTPopupEvent = std::function<void(TBaseLazyTree* sender, PLazyNode node, TColumnIndex column,
                                         const plat::TPoint& p, bool& askParent, plat::TPopupMenu*& popupMenu)>;

// The tree window's timer that ends hover tracking when the mouse left the band.
inline constexpr UINT_PTR kHeaderTimer = 3;

// Header stream format: a negative tag, then the version written.
inline constexpr int32_t kHeaderStreamVersion = 4;

class TLTHeader : public plat::TPersistent {
 public:
  explicit TLTHeader(TBaseLazyTree* owner);
  ~TLTHeader() override;
  const char* ClassName() const override { return "TLTHeader"; }
  TBaseLazyTree* Tree() const { return owner_; }
  plat::TPersistent* GetOwner() const override;
  // From another header through the writers; anything else raises the
  // conversion error.
  void Assign(const plat::TPersistent* source) override;

  TLazyTreeColumns& Columns() { return *columns_; }
  const TLazyTreeColumns& Columns() const { return *columns_; }
  void SetColumns(const TLazyTreeColumns& value);

  TColumnIndex SortColumn() const { return sortColumn_; }
  TSortDirection SortDirection() const { return sortDirection_; }
  // The sort column is clamped to -1 .. the last column. Both writers
  // re-sort the whole tree, with toAutoSort, when it is not inside an update
  // bracket.
  void SetSortColumn(TColumnIndex value);
  void SetSortDirection(TSortDirection value);

  // -1 without columns, else the stored value.
  TColumnIndex MainColumn() const;
  void SetMainColumn(TColumnIndex value);
  // Called by the tree when loading ends.
  void ClampMainColumn();
  TColumnIndex AutoSizeIndex() const { return autoSizeIndex_; }
  void SetAutoSizeIndex(TColumnIndex value);

  TLTHeaderOptions Options() const { return options_; }
  void SetOptions(TLTHeaderOptions value);
  bool Has(TLTHeaderOption o) const { return options_.Contains(o); }
  uint32_t Height() const { return height_; }
  void SetHeight(uint32_t value);
  plat::TFont& Font() { return font_; }
  const plat::TFont& Font() const { return font_; }
  void SetFont(const plat::TFont& value);
  bool ParentFont() const { return parentFont_; }
  void SetParentFont(bool value);
  TLTHeaderStyle Style() const { return style_; }
  void SetStyle(TLTHeaderStyle value);
  plat::TColor Background() const { return background_; }
  void SetBackground(plat::TColor value);
  // Header glyphs; not owned.
  HIMAGELIST Images() const { return images_; }
  void SetImages(HIMAGELIST value);
  // Not owned: the owner frees the menu after the tree or clears it here.
  plat::TPopupMenu* PopupMenu() const { return popupMenu_; }
  void SetPopupMenu(plat::TPopupMenu* value) { popupMenu_ = value; }

  THeaderStates States() const { return states_; }
  bool HasState(THeaderState s) const { return states_.Contains(s); }
  // Resizing or dragging a column: the header takes every message first.
  bool IsBusy() const;

  int ColumnCount() const;
  // Columns are in use once the header holds at least one column.
  bool UseColumns() const { return ColumnCount() > 0; }
  bool IsValidColumn(TColumnIndex column) const { return column >= 0 && column < ColumnCount(); }
  // Whether the column can take the focus (coVisible and coAllowFocus), or
  // the tree as a whole (-1).
  bool CanFocus(TColumnIndex column) const;
  bool AllowFocus(TColumnIndex column) const;

  // The band in band coordinates: (0, 0) - (the window's width less its
  // border and edge, Height); it also runs above a vertical scroll bar.
  plat::TRect HeaderRect() const;
  // The band in the tree window's coordinates (for non-client painting).
  plat::TRect HeaderRectInWindow() const;
  // P in client coordinates (negative y inside the band).
  bool PointInHeader(plat::TPoint p) const;
  void RepaintHeader(TColumnIndex column = NoColumn, bool expandToBorder = false);
  void RecalculateHeader();
  // Font.Size scaled by m / d.
  void ChangeScale(int m, int d);
  plat::TPopupMenu* PopupMenuFor(TColumnIndex column, plat::TPoint p);

  // The splitter under P (client coordinates, y inside the band); sets the
  // columns' track index and the resize anchor on a hit.
  bool SplitterAt(plat::TPoint p);
  int ResizeAnchor() const { return resizeAnchor_; }
  void AutoFitColumns(bool animated = true, TSmartAutoFitType type = TSmartAutoFitType::smaUseColumnOption,
                      int rangeStartCol = NoColumn, int rangeEndCol = NoColumn);
  void RestoreColumnWidths();
  // Called by the tree on WM_SIZE.
  void SpringColumns();

  void SaveToStream(plat::TStream& stream) const;
  // A stream that is cut short or holds impossible values is refused with
  // EReadError; the header and its columns then stay as they were.
  void LoadFromStream(plat::TStream& stream);

  // The tree routes every window message here first; true when handled.
  bool HandleMessage(plat::TMessage& message);
  // Paints the band (or the part `r`, band coordinates) into `dc`.
  void PaintHeader(HDC dc, const plat::TRect& r);

  static plat::TShiftState ShiftStateNow();

 private:
  friend class TLazyTreeColumns;
  friend class TLazyTreeColumn;

  void ApplySortColumn(TColumnIndex value);
  // Tells the tree that the main column is another one now, also when the
  // columns changed it (deleted, cleared) rather than the writer.
  void NotifyMainColumnChanged();
  void EnterState(THeaderState s) { states_.Include(s); }
  void LeaveState(THeaderState s) { states_.Exclude(s); }
  plat::TPoint ClientPointOf(LPARAM screenPoint) const;
  bool CursorInHeader() const;
  int ColumnContentWidth(TColumnIndex column, bool smart);
  // Mouse handling, split by message kind.
  bool HandleNcCalcSize(plat::TMessage& message);
  bool HandleNcHitTest(plat::TMessage& message);
  bool HandleNcPaint(plat::TMessage& message);
  bool HandleCancel(plat::TMessage& message);
  bool HandleSetCursor(plat::TMessage& message);
  void HandleNcMouseMove(plat::TMessage& message);
  bool HandleNcLeftDown(plat::TMessage& message);
  bool HandleButtonUp(plat::TMessage& message);
  void HandleNcDblClick(plat::TMessage& message);
  bool HandleNcRightUp(plat::TMessage& message);
  bool HandleTrack(plat::TMessage& message);
  bool HandleHoverTimer(plat::TMessage& message);
  void BeginColumnDrag();
  void ColumnDragStep(plat::TPoint screenPoint);
  void DropColumn();

  TBaseLazyTree* owner_;
  std::unique_ptr<TLazyTreeColumns> columns_;
  uint32_t height_ = 17;
  plat::TFont font_;
  bool parentFont_ = false;
  TLTHeaderOptions options_{TLTHeaderOption::hoColumnResize, TLTHeaderOption::hoDrag};
  THeaderStates states_;
  int resizeAnchor_ = 0;
  TLTHeaderStyle style_ = TLTHeaderStyle::hsThickButtons;
  plat::TColor background_ = plat::clBtnFace;
  TColumnIndex autoSizeIndex_ = 0;
  plat::TPopupMenu* popupMenu_ = nullptr;
  TColumnIndex mainColumn_ = NoColumn;
  HIMAGELIST images_ = nullptr;
  TColumnIndex sortColumn_ = NoColumn;
  TSortDirection sortDirection_ = TSortDirection::sdAscending;
  plat::TPoint dragStart_;
  std::unique_ptr<TColumnDragImage> dragImage_;
  int lastWidth_ = 0;
};

}  // namespace lazytree

// The column classes need the index types above; included last so that
// either header may be included first.
#include "tree/TreeColumns.h"
