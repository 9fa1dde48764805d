// TBaseLazyTree: a tree and list control that keeps its content as node
// records without text and asks its owner for everything it shows. Nodes are
// created uninitialised and initialised on demand; counts and heights are
// kept as aggregates up the parent chain, so no walk is needed to know the
// scroll range or a node's count.
#pragma once

#include <windows.h>

#include <commctrl.h>
#include <oleacc.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/com/ComPtr.h"
#include "platform/controls/ControlTypes.h"
#include "platform/gdi/Canvas.h"
#include "platform/gdi/Geometry.h"
#include "platform/io/Stream.h"
#include "platform/win/CustomControl.h"
#include "platform/win/Keys.h"
#include "tree/EditLink.h"
#include "tree/LazyNode.h"
#include "tree/NodeStream.h"
#include "tree/TreeHeader.h"
#include "tree/TreeOptions.h"
#include "tree/TreeProperties.h"
#include "tree/HintWindow.h"
#include "tree/SharedResources_win.h"
#include "tree/TreePaint.h"
#include "tree/TreeStates.h"
#include "tree/TreeTheme_win.h"
#include "tree/ClipboardFormats_win.h"

namespace plat {
class TStream;
}

namespace lazytree {

class TBaseLazyTree;
class ILTDragManager;
class TLTDragManager;
class TLTDragImage;

// The unit name assertions report.
inline constexpr char kTreeUnit[] = "LazyTrees";

// The private message by which the validation worker changes a tree's states:
// wParam the states to enter, lParam those to leave (bits below).
inline constexpr UINT WM_CHANGESTATE = WM_APP + 0x20;
enum : WPARAM {
  CHANGESTATE_STOPVALIDATION = 0x01,
  CHANGESTATE_USECACHE = 0x02,
  CHANGESTATE_VALIDATING = 0x04,
  CHANGESTATE_VALIDATIONNEEDED = 0x08,
};

// Timers of the tree window.
enum : UINT_PTR {
  kExpandTimer = 1,
  kEditTimer = 2,
  kScrollTimer = 4,
  kChangeTimer = 5,
  kStructureChangeTimer = 6,
  kSearchTimer = 7,
};

// One position cache entry for every this many visible nodes.
inline constexpr uint32_t kCacheThreshold = 2000;

enum class TLTUpdateState : uint8_t { usBegin, usBeginSynch, usSynch, usUpdate, usEnd, usEndSynch };
enum class TLTImageKind : uint8_t { ikNormal, ikSelected, ikState, ikOverlay };
enum class TLTCellPaintMode : uint8_t { cpmPaint, cpmGetContentMargin };
enum class TItemEraseAction : uint8_t { eaColor, eaDefault, eaNone };
// Which margins ContentMargins reports: both sides added, or only the
// leading (left and top) or the trailing (right and bottom) ones.
enum class TContentMarginKind : uint8_t { cmkAllSides, cmkTopLeftOnly, cmkBottomRightOnly };

enum THitPosition : uint16_t {
  htAbove = 1u << 0,
  htBelow = 1u << 1,
  htNowhere = 1u << 2,
  htOnItem = 1u << 3,
  htOnItemButton = 1u << 4,
  htOnItemCheckBox = 1u << 5,
  htOnItemIndent = 1u << 6,
  htOnItemLabel = 1u << 7,
  htOnItemLeft = 1u << 8,
  htOnItemRight = 1u << 9,
  htOnNormalIcon = 1u << 10,
  htOnStateIcon = 1u << 11,
  htToLeft = 1u << 12,
  htToRight = 1u << 13,
};
using THitPositions = uint16_t;

struct THitTestInfo {
  PLazyNode HitNode = nullptr;
  THitPositions HitPositions = 0;
  TColumnIndex HitColumn = NoColumn;
};

// What SetOffsets does besides moving the content.
enum TScrollUpdateOption : uint8_t {
  suoRepaintHeader = 1u << 0,
  suoRepaintScrollBars = 1u << 1,
  suoScrollClientArea = 1u << 2,
  suoUpdateNCArea = 1u << 3,
};
using TScrollUpdateOptions = uint8_t;
inline constexpr TScrollUpdateOptions kDefaultScrollUpdateFlags =
    suoRepaintHeader | suoRepaintScrollBars | suoScrollClientArea | suoUpdateNCArea;

// Events. Sender is the tree; var parameters are references.
using TLTChangeEvent = std::function<void(TBaseLazyTree* sender, PLazyNode node)>;
using TLTChangingEvent = std::function<void(TBaseLazyTree* sender, PLazyNode node, bool& allowed)>;
using TLTStructureChangeEvent = std::function<void(TBaseLazyTree* sender, PLazyNode node, TChangeReason reason)>;
using TLTFreeNodeEvent = std::function<void(TBaseLazyTree* sender, PLazyNode node)>;
using TLTInitNodeEvent =
    std::function<void(TBaseLazyTree* sender, PLazyNode parent, PLazyNode node, TLazyNodeInitStates& initialStates)>;
using TLTInitChildrenEvent = std::function<void(TBaseLazyTree* sender, PLazyNode node, uint32_t& childCount)>;
using TLTGetNodeDataSizeEvent = std::function<void(TBaseLazyTree* sender, int32_t& nodeDataSize)>;
using TLTCompareEvent =
    std::function<void(TBaseLazyTree* sender, PLazyNode node1, PLazyNode node2, TColumnIndex column, int& result)>;
using TLTFocusChangingEvent = std::function<void(TBaseLazyTree* sender, PLazyNode oldNode, PLazyNode newNode,
                                                 TColumnIndex oldColumn, TColumnIndex newColumn, bool& allowed)>;
using TLTFocusChangeEvent = std::function<void(TBaseLazyTree* sender, PLazyNode node, TColumnIndex column)>;
using TLTUpdatingEvent = std::function<void(TBaseLazyTree* sender, TLTUpdateState state)>;
using TLTStateChangeEvent = std::function<void(TBaseLazyTree* sender, TLazyTreeStates enter, TLazyTreeStates leave)>;
using TLTMeasureItemEvent =
    std::function<void(TBaseLazyTree* sender, plat::TCanvas& canvas, PLazyNode node, int& nodeHeight)>;
using TLTGetCellIsEmptyEvent =
    std::function<void(TBaseLazyTree* sender, PLazyNode node, TColumnIndex column, bool& isEmpty)>;
using TLTGetImageEvent = std::function<void(TBaseLazyTree* sender, PLazyNode node, TLTImageKind kind,
                                            TColumnIndex column, bool& ghosted, int& imageIndex)>;
using TLTGetImageExEvent =
    std::function<void(TBaseLazyTree* sender, PLazyNode node, TLTImageKind kind, TColumnIndex column, bool& ghosted,
                       int& imageIndex, HIMAGELIST& imageList)>;
using TLTBeforeCellPaintEvent =
    std::function<void(TBaseLazyTree* sender, plat::TCanvas& canvas, PLazyNode node, TColumnIndex column,
                       TLTCellPaintMode mode, const plat::TRect& cellRect, plat::TRect& contentRect)>;
using TLTScrollEvent = std::function<void(TBaseLazyTree* sender, int deltaX, int deltaY)>;
using TLTScrollbarShowEvent = std::function<void(TBaseLazyTree* sender, int bar, bool show)>;
using TLTHotNodeChangeEvent = std::function<void(TBaseLazyTree* sender, PLazyNode oldNode, PLazyNode newNode)>;
using TLTNodeMovingEvent = std::function<void(TBaseLazyTree* sender, PLazyNode node, PLazyNode target, bool& allowed)>;

class TBaseLazyTree : public plat::TCustomControl {
 public:
  explicit TBaseLazyTree(plat::TComponent* owner);
  ~TBaseLazyTree() override;
  const char* ClassName() const override { return "TBaseLazyTree"; }

  // ---- Node storage -------------------------------------------------------
  PLazyNode RootNode() const { return root_; }
  uint32_t RootNodeCount() const { return root_->ChildCount; }
  void SetRootNodeCount(uint32_t value);
  int32_t NodeDataSize() const { return nodeDataSize_; }
  void SetNodeDataSize(int32_t value);
  uint32_t TotalInternalDataSize() const { return totalInternalDataSize_; }
  uint32_t DefaultNodeHeight() const { return defaultNodeHeight_; }
  void SetDefaultNodeHeight(uint32_t value);
  uint32_t VisibleCount() const { return visibleCount_; }
  // Nodes in the tree, the hidden root not counted.
  uint32_t TotalCount() const { return root_->TotalCount - 1; }
  // The owner block of a node; null for nil, the root or without owner data.
  void* NodeUserData(PLazyNode node);
  template <class T>
  T* NodeData(PLazyNode node) {
    return static_cast<T*>(NodeUserData(node));
  }

  int GetNodeHeight(PLazyNode node);
  void SetNodeHeight(PLazyNode node, int height);
  bool IsNodeVisible(PLazyNode node);
  bool IsFullyVisible(PLazyNode node) const;
  bool AncestorsExpandedAndVisible(PLazyNode node) const;
  PLazyNode VisibleParent(PLazyNode node) const;
  bool HasAsAncestor(PLazyNode node, PLazyNode candidate) const;
  uint32_t NodeLevel(PLazyNode node) const;
  int LevelDifference(PLazyNode node1, PLazyNode node2) const;
  uint32_t CountVisibleChildren(PLazyNode node) const;
  bool HasVisibleNextSibling(PLazyNode node) const;
  bool IsFirstShownChild(PLazyNode parent, PLazyNode node) const;
  bool IsLastShownChild(PLazyNode parent, PLazyNode node) const;
  bool IsNodeExpanded(PLazyNode node) const { return node && node->Has(vsExpanded); }
  bool IsNodeSelected(PLazyNode node) const { return node && node->Has(vsSelected); }
  bool IsNodeDisabled(PLazyNode node) const { return node && node->Has(vsDisabled); }
  void SetNodeDisabled(PLazyNode node, bool value);

  // ---- Structure ----------------------------------------------------------
  void SetChildCount(PLazyNode node, uint32_t newCount);
  PLazyNode AddChildNode(PLazyNode parent);
  // Also presets the first pointer-sized bytes of the child's owner data.
  PLazyNode AddChildNode(PLazyNode parent, uintptr_t userValue);
  void ConnectNode(PLazyNode node, PLazyNode destination, TLTNodeAttachMode mode);
  void DisconnectNode(PLazyNode node, bool keepFocus, bool reindex);
  void RemoveChildren(PLazyNode node, bool resetHasChildren = false);
  void RemoveNode(PLazyNode node, bool reindex = true);
  void RemoveSelectedNodes();
  virtual void Clear();
  void InitializeNode(PLazyNode node);
  void InitializeChildren(PLazyNode node);
  void EnsureInitialized(PLazyNode node, bool recursive);
  void EnsureChildrenInitialized(PLazyNode node, bool recursive);
  void ReinitializeNode(PLazyNode node, bool recursive);
  void ReinitializeChildren(PLazyNode node, bool recursive);
  void ResetNodeContent(PLazyNode node);
  void ToggleExpansion(PLazyNode node);
  void SetNodeExpanded(PLazyNode node, bool value);
  void ExpandAll(PLazyNode node = nullptr);
  void CollapseAll(PLazyNode node = nullptr);
  void NotifyStructureChange(PLazyNode node, TChangeReason reason);
  uint32_t AnimationDuration() const { return animationDuration_; }
  // Switches toAnimatedToggle on for a non-zero duration, off for 0.
  void SetAnimationDuration(uint32_t value);

  // ---- Iteration ----------------------------------------------------------
  PLazyNode FirstNode();
  PLazyNode FirstNodeRaw() const { return root_->FirstChild; }
  PLazyNode FirstChildNode(PLazyNode node);
  PLazyNode LastChildNode(PLazyNode node);
  PLazyNode LastChildNodeRaw(PLazyNode node) const;
  PLazyNode LastNode(PLazyNode node = nullptr);
  PLazyNode LastNodeRaw(PLazyNode node = nullptr) const;
  PLazyNode NextNode(PLazyNode node);
  PLazyNode NextNodeRaw(PLazyNode node) const;
  PLazyNode PreviousNode(PLazyNode node);
  PLazyNode PreviousNodeRaw(PLazyNode node) const;
  PLazyNode NextSiblingNode(PLazyNode node);
  PLazyNode PreviousSiblingNode(PLazyNode node);
  PLazyNode NextVisibleSiblingNode(PLazyNode node);
  PLazyNode PreviousVisibleSiblingNode(PLazyNode node);
  PLazyNode PreviousVisibleSiblingNodeRaw(PLazyNode node) const;
  PLazyNode FirstVisibleNode();
  PLazyNode FirstVisibleNodeRaw() const;
  PLazyNode FirstVisibleChildNode(PLazyNode node);
  PLazyNode LastVisibleChildNode(PLazyNode node);
  PLazyNode LastVisibleChildNodeRaw(PLazyNode node) const;
  PLazyNode LastVisibleNode(PLazyNode node = nullptr);
  PLazyNode LastVisibleNodeRaw(PLazyNode node = nullptr) const;
  PLazyNode NextVisibleNode(PLazyNode node);
  PLazyNode NextVisibleNodeRaw(PLazyNode node) const;
  PLazyNode PreviousVisibleNode(PLazyNode node);
  PLazyNode PreviousVisibleNodeRaw(PLazyNode node) const;
  PLazyNode FirstInitializedNode() const;
  PLazyNode NextInitializedNode(PLazyNode node) const;
  PLazyNode FirstSelectedNode();
  PLazyNode NextSelectedNode(PLazyNode node);
  PLazyNode FirstClipboardNode();
  PLazyNode NextClipboardNode(PLazyNode node);
  int ComparePosition(PLazyNode node1, PLazyNode node2) const;
  std::vector<PLazyNode> SortedSelection(bool resolve) const;
  std::vector<PLazyNode> SortedClipboardSet(bool resolve) const;

  // ---- Sorting ------------------------------------------------------------
  virtual int CompareNodes(PLazyNode node1, PLazyNode node2, TColumnIndex column);
  virtual void SortChildren(PLazyNode node, TColumnIndex column, TSortDirection direction, bool doInit = true);
  void SortAllNodes(TColumnIndex column, TSortDirection direction, bool doInit = true);

  // ---- Updates, selection and focus ---------------------------------------
  void BeginUpdate();
  void EndUpdate();
  int32_t UpdateCount() const { return updateCount_; }
  void NotifyChange(PLazyNode node);
  void FireChange(PLazyNode node);
  uint32_t ChangeDelay() const { return changeDelay_; }
  void SetChangeDelay(uint32_t value) { changeDelay_ = value; }
  void SetNodeSelected(PLazyNode node, bool value);
  void AddNodeToSelection(PLazyNode node);
  void AddNodesToSelection(const std::vector<PLazyNode>& nodes, bool force);
  void RemoveNodeFromSelection(PLazyNode node);
  void DropFromSelection(PLazyNode node);
  bool FindInSelection(PLazyNode node, int& index, int high = -1, int low = 0) const;
  void DeselectAll();
  void EmptySelection();
  void SelectAllNodes(bool visibleOnly);
  void SelectRange(PLazyNode startNode, PLazyNode endNode, bool addOnly);
  void ToggleRangeSelection(PLazyNode startNode, PLazyNode endNode);
  void UnselectRange(PLazyNode startNode, PLazyNode endNode);
  void ResetRangeAnchor();
  void ApplyClickSelection(PLazyNode lastFocused, PLazyNode newNode, plat::TShiftState shift, bool dragPending);
  bool ApplyDrawSelection();
  int SelectionCount() const { return static_cast<int>(selection_.size()); }
  const std::vector<PLazyNode>& Selection() const { return selection_; }
  PLazyNode RangeAnchor() const { return rangeAnchor_; }
  int32_t LastSelectionLevel() const { return lastSelectionLevel_; }
  PLazyNode FocusedNode() const { return focusedNode_; }
  void SetFocusedNode(PLazyNode node);
  virtual void FocusNode(PLazyNode node, bool ask);
  virtual void FocusNodeAndColumn(PLazyNode node, TColumnIndex column);
  TColumnIndex FocusedColumn() const { return focusedColumn_; }
  void SetFocusedColumn(TColumnIndex column);
  bool IsEditing() const { return HasState(TLazyTreeState::tsEditing); }
  bool IsMouseSelecting() const {
    return HasState(TLazyTreeState::tsDrawSelPending) || HasState(TLazyTreeState::tsDrawSelecting);
  }
  bool CancelEditNode();
  bool EndEditNode();
  // The rubber band's previous and current rectangles, in tree coordinates.
  void SetDrawSelection(const plat::TRect& previous, const plat::TRect& current, plat::TShiftState shift);

  // ---- Geometry and scrolling ---------------------------------------------
  int32_t OffsetX() const { return offsetX_; }
  int32_t OffsetY() const { return offsetY_; }
  int32_t EffectiveOffsetX() const { return effectiveOffsetX_; }
  void SetOffsetX(int32_t value);
  void SetOffsetY(int32_t value);
  virtual bool SetOffsets(plat::TPoint value, TScrollUpdateOptions options = kDefaultScrollUpdateFlags,
                          const RECT* clipRect = nullptr);
  uint32_t RangeX() const { return rangeX_; }
  uint32_t RangeY() const { return rangeY_; }
  uint32_t BottomSpace() const { return bottomSpace_; }
  void SetBottomSpace(uint32_t value);
  virtual void UpdateScrollBars(bool repaint);
  void UpdateVerticalScrollBar(bool repaint);
  void UpdateHorizontalScrollBar(bool repaint);
  bool ScrollNodeIntoView(PLazyNode node, bool center, bool horizontally = false);
  bool ScrollColumnIntoView(TColumnIndex column, bool center);
  void ScrollNodeToTop(PLazyNode node);
  PLazyNode NodeAtPosition(int x, int y, bool relative, int* nodeTop = nullptr);
  PLazyNode TopNode() { return NodeAtPosition(0, 0, true); }
  virtual void HitTest(int x, int y, bool relative, THitTestInfo& info);
  plat::TRect DisplayRect(PLazyNode node, TColumnIndex column, bool textOnly, bool unclipped = false,
                          bool applyCellContentMargin = false);
  virtual plat::TRect InvalidateNode(PLazyNode node);
  void InvalidateFromNode(PLazyNode node);
  void RedrawNodeNow(PLazyNode node);
  void StopCacheValidation();
  void InvalidatePositionCache();
  virtual void ValidatePositionCache();
  virtual bool BuildPositionCache();
  int MaxColumnContentWidth(TColumnIndex column, bool onlyRowsOnScreen);
  int AvailableColumnWidth(bool withVerticalScrollBar);
  uint32_t Indent() const { return indent_; }
  void SetIndent(uint32_t value);
  int Margin() const { return margin_; }
  void SetMargin(int value);
  // The space left and right of a cell's text (4); trees with cell texts
  // measure and draw with it, hints size themselves by it.
  int TextMargin() const { return textMargin_; }
  void SetTextMargin(int value);
  // The position cache as it stands (node and absolute top per entry).
  struct TCacheEntry {
    PLazyNode Node;
    uint32_t AbsoluteTop;
  };
  const std::vector<TCacheEntry>& PositionCache() const { return positionCache_; }
  // Builds the cache on this thread instead of the worker (when the worker
  // is not wanted, for instance in a test or a short-lived tool).
  void SetSynchronousValidation(bool value) { synchronousValidation_ = value; }

  // ---- Images --------------------------------------------------------------
  HIMAGELIST Images() const { return images_; }
  void SetImages(HIMAGELIST value);
  HIMAGELIST StateImages() const { return stateImages_; }
  void SetStateImages(HIMAGELIST value);
  HIMAGELIST CheckImages() const { return checkImages_; }
  // The list a node's check image is drawn from and measured by; the
  // check image kind's list unless a descendant decides otherwise.
  virtual HIMAGELIST GetCheckImageList(PLazyNode node) { return checkImages_; }

  // ---- States, options, header ---------------------------------------------
  TLazyTreeStates TreeStates() const { return states_; }
  bool HasState(TLazyTreeState state) const { return states_.Contains(state); }
  void DoStateChange(TLazyTreeStates enter, TLazyTreeStates leave = {});
  TCustomLazyTreeOptions& TreeOptions() { return *options_; }
  const TCustomLazyTreeOptions& TreeOptions() const { return *options_; }
  TScrollBarOptions& ScrollBarOptions() { return *scrollBarOptions_; }
  TLTColors& Colors() { return *colors_; }
  TLTHeader& Header() { return *header_; }
  const TLTHeader& Header() const { return *header_; }
  PLazyNode HotNode() const { return hotNode_; }
  PLazyNode DropTargetNode() const { return dropTargetNode_; }

  // Option tests used throughout the tree.
  bool Has(TLTPaintOption o) const { return options_->PaintOptions().Contains(o); }
  bool Has(TLTAutoOption o) const { return options_->AutoOptions().Contains(o); }
  bool Has(TLTSelectionOption o) const { return options_->SelectionOptions().Contains(o); }
  bool Has(TLTMiscOption o) const { return options_->MiscOptions().Contains(o); }
  bool Has(TLTAnimationOption o) const { return options_->AnimationOptions().Contains(o); }

  // The owner's callbacks into the tree when an option changed.
  virtual void OptionsChanged() {}
  void ThemeAwareChanged();
  // Builds the button bitmaps and the tree-line brush again (both draw in
  // the line colour), unless the tree is loading.
  void RebuildLineBitmaps();
  // True when the tree can repaint at once: it has a window and is not
  // inside an update bracket.
  bool CanRepaint() { return HandleAllocated() && updateCount_ == 0; }
  bool IsTreeLoading() const { return (ComponentState() & plat::csLoading) != 0; }
  bool IsDestroying() const { return (ComponentState() & plat::csDestroying) != 0; }

  // ---- Properties ----
  plat::TAlignment Alignment() const { return alignment_; }
  void SetAlignment(plat::TAlignment value);
  uint32_t AutoExpandDelay() const { return autoExpandDelay_; }
  void SetAutoExpandDelay(uint32_t value) { autoExpandDelay_ = value; }
  uint32_t AutoScrollDelay() const { return autoScrollDelay_; }
  void SetAutoScrollDelay(uint32_t value) { autoScrollDelay_ = value; }
  uint32_t AutoScrollInterval() const { return autoScrollInterval_; }
  void SetAutoScrollInterval(uint32_t value) { autoScrollInterval_ = value; }
  plat::TBorderStyle BorderStyle() const { return borderStyle_; }
  // A new style re-creates the window.
  void SetBorderStyle(plat::TBorderStyle value);
  TLTNodeAttachMode DefaultPasteMode() const { return defaultPasteMode_; }
  void SetDefaultPasteMode(TLTNodeAttachMode value) { defaultPasteMode_ = value; }
  int DragHeight() const { return dragHeight_; }
  void SetDragHeight(int value) { dragHeight_ = value; }
  int DragWidth() const { return dragWidth_; }
  void SetDragWidth(int value) { dragWidth_ = value; }
  TLTDragImageKind DragImageKind() const { return dragImageKind_; }
  void SetDragImageKind(TLTDragImageKind value) { dragImageKind_ = value; }
  TDragOperations DragOperations() const { return dragOperations_; }
  void SetDragOperations(TDragOperations value) { dragOperations_ = value; }
  TLTDragType DragType() const { return dragType_; }
  void SetDragType(TLTDragType value) { dragType_ = value; }
  uint32_t EditDelay() const { return editDelay_; }
  void SetEditDelay(uint32_t value) { editDelay_ = value; }
  plat::TCursor HotCursor() const { return hotCursor_; }
  void SetHotCursor(plat::TCursor value) { hotCursor_ = value; }
  TLTIncrementalSearch IncrementalSearch() const { return incrementalSearch_; }
  // Switching the search off forgets the search text and the last hit.
  void SetIncrementalSearch(TLTIncrementalSearch value);
  TLTSearchDirection IncrementalSearchDirection() const { return searchDirection_; }
  void SetIncrementalSearchDirection(TLTSearchDirection value) { searchDirection_ = value; }
  TLTSearchStart IncrementalSearchStart() const { return searchStart_; }
  void SetIncrementalSearchStart(TLTSearchStart value) { searchStart_ = value; }
  uint32_t IncrementalSearchTimeout() const { return searchTimeout_; }
  void SetIncrementalSearchTimeout(uint32_t value) { searchTimeout_ = value; }
  bool WantTabs() const { return wantTabs_; }
  void SetWantTabs(bool value) { wantTabs_ = value; }
  const std::u16string& AccessibleName() const { return accessibleName_; }
  void SetAccessibleName(const std::u16string& value) { accessibleName_ = value; }
  // Copies the settings of another tree (not into a read-only tree); anything
  // else goes to the platform's assignment.
  void Assign(const plat::TPersistent* source) override;
  // The legacy single option set of older form descriptions: replaces all
  // five option sets by the options the stored names stand for.
  void ReadLegacyOptions(const std::vector<std::string>& names);

  // ---- Accessibility --------------------------------------------------------
  IAccessible* Accessible() const { return accessible_.get(); }
  IAccessible* AccessibleItem() const { return accessibleItem_.get(); }

  // ---- Events ---------------------------------------------------------------
  TLTChangeEvent OnChange;
  TLTChangeEvent OnChecked;
  TLTChangeEvent OnCollapsed;
  TLTChangingEvent OnCollapsing;
  TLTChangeEvent OnExpanded;
  TLTChangingEvent OnExpanding;
  TLTChangeEvent OnResetNode;
  TLTChangeEvent OnNodeCopied;
  TLTChangeEvent OnNodeMoved;
  TLTNodeMovingEvent OnNodeCopying;
  TLTNodeMovingEvent OnNodeMoving;
  TLTStructureChangeEvent OnStructureChange;
  TLTFreeNodeEvent OnFreeNode;
  TLTInitNodeEvent OnInitNode;
  TLTInitChildrenEvent OnInitChildren;
  TLTGetNodeDataSizeEvent OnGetNodeDataSize;
  TLTCompareEvent OnCompareNodes;
  TLTFocusChangingEvent OnFocusChanging;
  TLTFocusChangeEvent OnFocusChanged;
  TLTUpdatingEvent OnUpdating;
  TLTStateChangeEvent OnStateChange;
  TLTMeasureItemEvent OnMeasureItem;
  TLTGetCellIsEmptyEvent OnGetCellIsEmpty;
  TLTGetImageEvent OnGetImageIndex;
  TLTGetImageExEvent OnGetImageIndexEx;
  TLTBeforeCellPaintEvent OnBeforeCellPaint;
  TLTScrollEvent OnScroll;
  TLTScrollbarShowEvent OnShowScrollbar;
  TLTHotNodeChangeEvent OnHotChange;

  // ---- Dispatch: each supplies the defaults and calls the handler -----------
  virtual void DoChange(PLazyNode node);
  virtual void DoCollapsed(PLazyNode node);
  virtual bool DoCollapsing(PLazyNode node);
  virtual void DoExpanded(PLazyNode node);
  virtual bool DoExpanding(PLazyNode node);
  virtual void DoFreeNode(PLazyNode node);
  virtual void DoInitNode(PLazyNode parent, PLazyNode node, TLazyNodeInitStates& initStates);
  virtual uint32_t DoInitChildren(PLazyNode node, uint32_t childCount);
  virtual int32_t DoGetNodeDataSize();
  virtual void DoStructureChange(PLazyNode node, TChangeReason reason);
  virtual void DoResetNode(PLazyNode node);
  virtual bool DoFocusChanging(PLazyNode oldNode, PLazyNode newNode, TColumnIndex oldColumn,
                               TColumnIndex newColumn);
  virtual void DoFocusChange(PLazyNode node, TColumnIndex column);
  virtual void DoUpdating(TLTUpdateState state);
  virtual int DoMeasureItem(plat::TCanvas& canvas, PLazyNode node, int nodeHeight);
  virtual bool DoGetCellIsEmpty(PLazyNode node, TColumnIndex column);
  // The image index of a cell (-1: none), with the list it comes from.
  virtual int DoGetImageIndex(PLazyNode node, TLTImageKind kind, TColumnIndex column, bool& ghosted,
                              HIMAGELIST& imageList);
  virtual void DoScroll(int deltaX, int deltaY);
  virtual void DoShowScrollBar(int bar, bool show);
  virtual void DoHotChange(PLazyNode oldNode, PLazyNode newNode);
  // The width of a cell's content; the base tree has none.
  virtual int CellContentWidth(PLazyNode node, TColumnIndex column, plat::TCanvas* canvas) { return 0; }
  // The margins OnBeforeCellPaint keeps around a cell's text rectangle
  // (0, 0 without a handler), as `kind` says.
  virtual plat::TPoint ContentMargins(PLazyNode node, TColumnIndex column, TContentMarginKind kind,
                                      plat::TCanvas& canvas);

  // ---- Header and column events ----
  // Fired with the header as sender where the event type names one.
  TLTHeaderClickEvent OnHeaderClick;
  TLTHeaderClickEvent OnHeaderDblClick;
  TLTHeaderDraggedEvent OnHeaderDragged;
  TLTHeaderDraggedOutEvent OnHeaderDraggedOut;
  TLTHeaderDraggingEvent OnHeaderDragging;
  TLTHeaderPaintEvent OnHeaderDraw;
  TLTHeaderPaintQueryElementsEvent OnHeaderDrawQueryElements;
  TLTAdvancedHeaderPaintEvent OnAdvancedHeaderDraw;
  TLTHeaderMouseEvent OnHeaderMouseDown;
  TLTHeaderMouseMoveEvent OnHeaderMouseMove;
  TLTHeaderMouseEvent OnHeaderMouseUp;
  TLTHeaderNotifyEvent OnColumnResize;
  TLTGetHeaderCursorEvent OnGetHeaderCursor;
  TLTBeforeAutoFitColumnsEvent OnBeforeAutoFitColumns;
  TLTAfterAutoFitColumnsEvent OnAfterAutoFitColumns;
  TLTCanSplitterResizeColumnEvent OnCanSplitterResizeColumn;
  TLTBeforeGetMaxColumnWidthEvent OnBeforeGetMaxColumnWidth;
  TLTAfterGetMaxColumnWidthEvent OnAfterGetMaxColumnWidth;
  TLTColumnClickEvent OnColumnClick;
  TLTColumnDblClickEvent OnColumnDblClick;
  TLTPopupEvent OnGetPopupMenu;
  virtual void DoHeaderClick(TColumnIndex column, plat::TMouseButton button, plat::TShiftState shift, int x, int y);
  virtual void DoHeaderDblClick(TColumnIndex column, plat::TMouseButton button, plat::TShiftState shift, int x,
                                int y);
  virtual void DoHeaderDragged(TColumnIndex column, int oldPosition);
  virtual void DoHeaderDraggedOut(TColumnIndex column, const plat::TPoint& dropPosition);
  virtual bool DoHeaderDragging(TColumnIndex column);
  virtual void DoHeaderDraw(plat::TCanvas& canvas, TLazyTreeColumn* column, const plat::TRect& r, bool hover,
                            bool pressed, TLTDropMarkMode dropMark);
  virtual void DoHeaderDrawQueryElements(THeaderPaintInfo& paintInfo, THeaderPaintElements& elements);
  virtual void DoAdvancedHeaderDraw(THeaderPaintInfo& paintInfo, THeaderPaintElements elements);
  virtual void DoHeaderMouseDown(plat::TMouseButton button, plat::TShiftState shift, int x, int y);
  virtual void DoHeaderMouseMove(plat::TShiftState shift, int x, int y);
  virtual void DoHeaderMouseUp(plat::TMouseButton button, plat::TShiftState shift, int x, int y);
  // A column's width changed (-1: the header as a whole): row heights to
  // measure again, scroll range, repaint, then OnColumnResize.
  virtual void DoColumnResize(TColumnIndex column);
  virtual HCURSOR DoGetHeaderCursor(HCURSOR cursor);
  virtual void DoBeforeAutoFitColumns(TSmartAutoFitType& smartAutoFitType);
  virtual void DoAfterAutoFitColumns();
  virtual bool DoCanSplitterResizeColumn(const plat::TPoint& p, TColumnIndex column, bool allowed);
  virtual bool DoBeforeGetMaxColumnWidth(TColumnIndex column, bool useSmartColumnWidth);
  virtual int DoAfterGetMaxColumnWidth(TColumnIndex column, int maxWidth);
  virtual void DoColumnClick(TColumnIndex column, plat::TShiftState shift);
  virtual void DoColumnDblClick(TColumnIndex column, plat::TShiftState shift);
  // The popup menu for a node (asking up the parent chain) or for no node.
  virtual plat::TPopupMenu* DoGetPopupMenu(PLazyNode node, TColumnIndex column, const plat::TPoint& p);


  // ---- Drag and drop, clipboard formats -------------------------------------
  enum class TDragState : uint8_t { dsDragEnter, dsDragLeave, dsDragMove };
  // Clipboard format numbers.
  using TFormatArray = std::vector<UINT>;
  using TLTCreateDataObjectEvent = std::function<void(TBaseLazyTree* sender, plat::ComPtr<IDataObject>& dataObject)>;
  using TLTCreateDragManagerEvent =
      std::function<void(TBaseLazyTree* sender, plat::ComPtr<ILTDragManager>& dragManager)>;
  using TLTDragOverEvent =
      std::function<void(TBaseLazyTree* sender, TBaseLazyTree* source, plat::TShiftState shift, TDragState state,
                         plat::TPoint pt, TDropMode mode, DWORD& effect, bool& accept)>;
  using TLTDragDropEvent =
      std::function<void(TBaseLazyTree* sender, TBaseLazyTree* source, IDataObject* dataObject,
                         const TFormatArray& formats, plat::TShiftState shift, plat::TPoint pt, DWORD& effect,
                         TDropMode mode)>;
  using TLTGetUserClipboardFormatsEvent = std::function<void(TBaseLazyTree* sender, std::vector<FORMATETC>& formats)>;
  using TLTRenderOLEDataEvent = std::function<void(TBaseLazyTree* sender, const FORMATETC& format,
                                                   STGMEDIUM& medium, bool forClipboard, HRESULT& result)>;
  TLTCreateDataObjectEvent OnCreateDataObject;
  TLTCreateDragManagerEvent OnCreateDragManager;
  TLTDragOverEvent OnDragOver;
  TLTDragDropEvent OnDragDrop;
  TLTGetUserClipboardFormatsEvent OnGetUserClipboardFormats;
  TLTRenderOLEDataEvent OnRenderOLEData;
  virtual plat::ComPtr<IDataObject> DoCreateDataObject();
  virtual plat::ComPtr<ILTDragManager> DoCreateDragManager();
  virtual bool DoDragOver(TBaseLazyTree* source, plat::TShiftState shift, TDragState state, plat::TPoint pt,
                          TDropMode mode, DWORD& effect);
  virtual void DoDragDrop(TBaseLazyTree* source, IDataObject* dataObject, const TFormatArray& formats,
                          plat::TShiftState shift, plat::TPoint pt, DWORD& effect, TDropMode mode);
  virtual void DoGetUserClipboardFormats(std::vector<FORMATETC>& formats);
  virtual HRESULT DoRenderOLEData(const FORMATETC& format, STGMEDIUM& medium, bool forClipboard);

  // The names of the formats the tree offers (see ClipboardFormats_win.h).
  TClipboardFormats& ClipboardFormats() { return *clipboardFormats_; }
  // Clears the list and adds every entry of `value`.
  void SetClipboardFormats(const TClipboardFormats& value);
  // The formats registered for this tree's class and named in
  // ClipboardFormats, then what OnGetUserClipboardFormats adds.
  void NativeClipboardFormats(std::vector<FORMATETC>& formats);
  // Renders a format a data object of this tree is asked for.
  virtual HRESULT RenderOLEData(const FORMATETC& format, STGMEDIUM& medium, bool forClipboard);

  // The drag manager, made on first need and kept.
  ILTDragManager* DragManager();
  TLTDragImage& DragImage();
  // Starts an OLE drag at once or once the mouse moved `threshold` pixels
  // from the mouse-down point (-1: the application's drag threshold).
  void ArmDrag(bool immediate, int threshold);
  int DragThreshold() const { return dragThreshold_; }
  // The selected nodes in tree order, without descendants of listed nodes,
  // while an OLE drag of this tree runs.
  const std::vector<PLazyNode>& DragSelection() const { return dragSelection_; }
  TDropMode LastDropMode() const { return dropMode_; }
  DWORD SuggestDropEffect(TBaseLazyTree* source, plat::TShiftState shift, plat::TPoint pt, DWORD allowedEffects);
  // The drop target side, called by the drag manager (screen points).
  HRESULT DragEnter(DWORD keyState, POINT pt, DWORD& effect);
  HRESULT DragOver(TBaseLazyTree* source, DWORD keyState, TDragState state, POINT pt, DWORD& effect);
  void DragLeave();
  HRESULT DragDrop(IDataObject* dataObject, DWORD keyState, POINT pt, DWORD& effect);
  // After any drag of this tree ended: the button-up the drag swallowed.
  void DragFinished();
  // The effect the last OLE drag from this tree ended with.
  DWORD LastDragEffect() const { return lastDragEffect_; }
  // Whether the tree is the target of the OLE drag over it now.
  bool IsOLEDropTarget();


  // ---- Check states ----
  using TLTCheckChangingEvent =
      std::function<void(TBaseLazyTree* sender, PLazyNode node, TCheckState& newState, bool& allowed)>;
  // Asked before a node's check state changes (never for a read-only tree);
  // OnChecked (above) reports the change.
  TLTCheckChangingEvent OnChecking;
  static TCheckState PressedCheckState(TCheckState state);
  static TCheckState UnpressedCheckState(TCheckState state);
  // The state a click or Space gives a box of `type` that shows `current`.
  virtual TCheckState NextCheckState(TNodeCheckType type, TCheckState current);
  // The tile of the check image list for a box; -1 without a box.
  static int CheckImageIndexFor(TNodeCheckType type, TCheckState state, bool enabled, bool hot);
  virtual int GetCheckImageIndex(PLazyNode node);
  TCheckImageKind CheckImageKind() const { return checkImageKind_; }
  void SetCheckImageKind(TCheckImageKind value);
  HIMAGELIST CustomCheckImages() const { return customCheckImages_; }
  void SetCustomCheckImages(HIMAGELIST value);
  virtual bool DoChecking(PLazyNode node, TCheckState& newState);
  virtual void DoChecked(PLazyNode node);
  bool AskChecking(PLazyNode node, TCheckState& newState) { return DoChecking(node, newState); }
  // Changes the state and reports it; false when the change was refused on
  // the way (the node itself may have changed: it is reported then too).
  virtual bool ApplyCheckClick(PLazyNode node, TCheckState newState);
  void SetCheckState(PLazyNode node, TCheckState value);
  void SetCheckType(PLazyNode node, TNodeCheckType value);
  bool ChangeCheckState(PLazyNode node, TCheckState value);
  virtual bool PropagateCheckToParent(PLazyNode node, TCheckState newState);
  // Space on the focused node: pressed form until EndKeyCheck (Space up)
  // applies it or CancelKeyCheck (any other key) drops it.
  bool BeginKeyCheck();
  void EndKeyCheck();
  void CancelKeyCheck();
  // A mouse button down on a node's box; the release applies it when it is
  // over the same node.
  bool BeginMouseCheck(PLazyNode node);
  void EndMouseCheck(PLazyNode releasedOver);
  PLazyNode CheckNode() const { return checkNode_; }
  TCheckState PendingCheckState() const { return pendingCheckState_; }

  // ---- Hints ----
  THintAnimationType HintAnimation() const { return hintAnimation_; }
  void SetHintAnimation(THintAnimationType value) { hintAnimation_ = value; }
  TLTHintMode HintMode() const { return hintMode_; }
  void SetHintMode(TLTHintMode value) { hintMode_ = value; }
  // What the hint handling attaches to the hint it shows (tree, node, column).
  TLTHintData& HintData() { return hintData_; }
  const plat::TRect& LastHintRect() const { return lastHintRect_; }
  void SetLastHintRect(const plat::TRect& value) { lastHintRect_ = value; }
  // A hint's reading direction and alignment: its column's, or without a
  // column the tree's.
  virtual void HintTextLayout(TColumnIndex column, TBiDiMode& bidiMode, plat::TAlignment& alignment);
  // What a hint asks of the tree; trees with cell texts answer them.
  virtual std::u16string NodeHintText(PLazyNode node, TColumnIndex column, TLTTooltipLineBreakStyle& style) {
    return {};
  }
  virtual std::u16string NodeTooltipText(PLazyNode node, TColumnIndex column, TLTTooltipLineBreakStyle& style) {
    return {};
  }
  // The font of a cell's text, into `canvas`.
  virtual void PrepareHintFont(plat::TCanvas& canvas, PLazyNode node, TColumnIndex column) {}
  // The font (into `font`), text and text rectangle of a cell.
  virtual void EditorTextInfo(PLazyNode node, TColumnIndex column, plat::TFont& font, plat::TRect& r,
                              std::u16string& text) {}
  // A tree that paints node hints itself (their size is the hint data's
  // HintRect).
  virtual bool PaintsOwnHints() const { return false; }
  virtual void PaintHint(plat::TCanvas& canvas, const plat::TRect& r, PLazyNode node, TColumnIndex column) {}

  // ---- Painting ----
  // Paints the area `window` (tree coordinates) to `target` with its top-left
  // corner at `targetPoint`: the window, printing and the drag image use it.
  virtual void PaintTree(plat::TCanvas& target, const plat::TRect& window, plat::TPoint targetPoint,
                         TLTPaintPasses passes, plat::TPixelFormat pixelFormat = plat::pfDevice);
  // Clips `canvas` to `clipRect` (logical coordinates), inside
  // `visibleRegion` when one is given.
  void ClipCanvasToArea(plat::TCanvas& canvas, const plat::TRect& clipRect, HRGN visibleRegion = nullptr);

  TLTButtonFillMode ButtonFillMode() const { return buttonFillMode_; }
  void SetButtonFillMode(TLTButtonFillMode value);
  TLTButtonStyle ButtonStyle() const { return buttonStyle_; }
  void SetButtonStyle(TLTButtonStyle value);
  TLTLineMode LineMode() const { return lineMode_; }
  void SetLineMode(TLTLineMode value);
  TLTLineStyle LineStyle() const { return lineStyle_; }
  void SetLineStyle(TLTLineStyle value);
  TLTNodeAlignment NodeAlignment() const { return nodeAlignment_; }
  void SetNodeAlignment(TLTNodeAlignment value);
  uint32_t SelectionCurveRadius() const { return selectionCurveRadius_; }
  void SetSelectionCurveRadius(uint32_t value);
  uint8_t SelectionBlendFactor() const { return selectionBlendFactor_; }
  void SetSelectionBlendFactor(uint8_t value) { selectionBlendFactor_ = value; }
  TLTDrawSelectionMode DrawSelectionMode() const { return drawSelectionMode_; }
  void SetDrawSelectionMode(TLTDrawSelectionMode value) { drawSelectionMode_ = value; }
  plat::TPicture& Background() { return *background_; }
  // Copies the picture (null empties it).
  void SetBackground(const plat::TPicture* value);
  int BackgroundOffsetX() const { return backgroundOffsetX_; }
  int BackgroundOffsetY() const { return backgroundOffsetY_; }
  // index 0: X, 1: Y.
  void SetBackgroundOffset(int index, int value);
  TDropMode DropMode() const { return dropMode_; }
  void SetDropMode(TDropMode value) { dropMode_ = value; }
  // The expand buttons (9 x 9, clFuchsia transparent) and the dotted-line
  // brush, built on first use and again when their properties change.
  plat::TBitmap& PlusBitmap();
  plat::TBitmap& MinusBitmap();
  HBRUSH LineBrush();
  // The theme the tree (and its header) draw with while tsUseThemes is set.
  TTreeTheme& Theme() { return theme_; }

  using TLTBeforeItemEraseEvent =
      std::function<void(TBaseLazyTree* sender, plat::TCanvas& targetCanvas, PLazyNode node,
                         const plat::TRect& itemRect, plat::TColor& itemColor, TItemEraseAction& eraseAction)>;
  TLTPaintEvent OnBeforePaint;
  TLTPaintEvent OnAfterPaint;
  TLTBeforeItemPaintEvent OnBeforeItemPaint;
  TLTAfterItemPaintEvent OnAfterItemPaint;
  TLTBeforeItemEraseEvent OnBeforeItemErase;
  TLTAfterItemEraseEvent OnAfterItemErase;
  TLTAfterCellPaintEvent OnAfterCellPaint;
  TLTBackgroundPaintEvent OnPaintBackground;
  TLTGetLineStyleEvent OnGetLineStyle;
  virtual void DoBeforePaint(plat::TCanvas& canvas);
  virtual void DoAfterPaint(plat::TCanvas& canvas);
  // True: the owner painted the row itself.
  virtual bool DoBeforeItemPaint(plat::TCanvas& canvas, PLazyNode node, const plat::TRect& itemRect);
  virtual void DoAfterItemPaint(plat::TCanvas& canvas, PLazyNode node, const plat::TRect& itemRect);
  virtual void DoBeforeItemErase(plat::TCanvas& canvas, PLazyNode node, const plat::TRect& itemRect,
                                 plat::TColor& color, TItemEraseAction& eraseAction);
  virtual void DoAfterItemErase(plat::TCanvas& canvas, PLazyNode node, const plat::TRect& itemRect);
  virtual void DoBeforeCellPaint(plat::TCanvas& canvas, PLazyNode node, TColumnIndex column, TLTCellPaintMode mode,
                                 const plat::TRect& cellRect, plat::TRect& contentRect);
  virtual void DoAfterCellPaint(plat::TCanvas& canvas, PLazyNode node, TColumnIndex column,
                                const plat::TRect& cellRect);
  // True: the owner filled the area.
  virtual bool DoPaintBackground(plat::TCanvas& canvas, const plat::TRect& r);
  virtual void DoGetLineStyle(std::array<uint8_t, 8>& bits);

  // Per-cell operations, overridable.
  virtual void PaintDropMark(plat::TCanvas& canvas, const plat::TRect& r);
  virtual void PaintCheckImage(TCellPaintInfo& info);
  virtual void PaintImage(TCellPaintInfo& info, TLTImageInfoIndex slot, bool doOverlay);
  virtual void PaintNodeButton(plat::TCanvas& canvas, PLazyNode node, TColumnIndex column,
                               const plat::TRect& cellRect, int buttonX, int buttonY, TBiDiMode bidiMode);
  virtual void PaintTreeLines(const TCellPaintInfo& info, int vAlign, int indentSize,
                              const std::vector<TLTLineType>& lineImage);
  // The part of the rubber band (row-bitmap coordinates) inside `targetRect`.
  virtual void PaintSelectionRectangle(plat::TCanvas& canvas, int windowLeft, const plat::TRect& selectionRect,
                                       const plat::TRect& targetRect);
  virtual void DrawDottedHLine(const TCellPaintInfo& info, int left, int right, int top);
  virtual void DrawDottedVLine(const TCellPaintInfo& info, int top, int bottom, int left);
  // A cell's own content (text in the string tree); the base tree has none.
  virtual void PaintCellContent(TCellPaintInfo& info) {}
  // May widen the cell over following columns and moves `nextColumn` past
  // them; the base tree keeps every cell to its column.
  virtual void ExtendCellRect(TCellPaintInfo& info, TColumnIndex& nextColumn) {}

  // ---- String tree hooks ----
  // The header's main column changed (after the change).
  virtual void MainColumnChanged() {}
  // TextMargin changed (after the change).
  virtual void TextMarginChanged() {}

 protected:
  // A derived tree installs its own options class from its constructor; the
  // option sets in force are carried over.
  void ReplaceTreeOptions(std::unique_ptr<TCustomLazyTreeOptions> options) {
    options->Assign(options_.get());
    options_ = std::move(options);
  }
  // Set while a hooked canvas font changes: tells code around an event
  // whether the handler changed the font.
  bool fontChanged_ = false;

 public:
  // ---- Window messages ----
  // Asked for the cursor over the client area (starts as the hot cursor or
  // the control's cursor).
  using TLTGetCursorEvent = std::function<void(TBaseLazyTree* sender, plat::TCursor& cursor)>;
  TLTGetCursorEvent OnGetCursor;
  virtual void DoGetCursor(plat::TCursor& cursor);
  // Where the middle button last started wheel panning (client point).
  plat::TPoint LastClickPos() const { return lastClickPos_; }

  // ---- Keyboard ----
  // The whole handling of WM_KEYDOWN, the platform's key events included.
  virtual void HandleKeyDown(plat::TMessage& message);
  using TLTKeyActionEvent =
      std::function<void(TBaseLazyTree* sender, uint16_t& charCode, plat::TShiftState& shift, bool& doDefault)>;
  using TLTGetHelpContextEvent =
      std::function<void(TBaseLazyTree* sender, PLazyNode node, TColumnIndex column, int& helpContext)>;
  // May change a key and its shift state, or keep the tree from handling it.
  TLTKeyActionEvent OnKeyAction;
  // Asked by the help key, for the focused node and then its ancestors.
  TLTGetHelpContextEvent OnGetHelpContext;
  // False: the tree leaves the key alone.
  virtual bool DoKeyAction(uint16_t& charCode, plat::TShiftState& shift);
  // The first non-zero context OnGetHelpContext gives for the focused node
  // or one of its ancestors; 0 when there is none.
  int FocusedHelpContext();

  // ---- Mouse ----
  // A button went down, up or double-clicked at the message's position;
  // `hitInfo` is the hit test there.
  virtual void HandleMouseDown(plat::TMessage& message, THitTestInfo& hitInfo);
  virtual void HandleMouseUp(plat::TMessage& message, const THitTestInfo& hitInfo);
  virtual void HandleMouseDblClick(plat::TMessage& message, const THitTestInfo& hitInfo);
  // Makes the node under a client point the hot node.
  void HandleHotTrack(int x, int y);
  // Rubber band, drag threshold, auto-scroll and hot tracking as the mouse moves.
  void MouseMove(plat::TShiftState shift, int x, int y) override;
  // Whether a click may arm an edit of the cell: an editable, enabled tree
  // that is not read-only.
  virtual bool CanEditCell(PLazyNode node, TColumnIndex column);
  // The column an armed edit opens in.
  TColumnIndex EditColumn() const { return editColumn_; }
  using TLTDragAllowedEvent =
      std::function<void(TBaseLazyTree* sender, PLazyNode node, TColumnIndex column, bool& allowed)>;
  // Whether a press on a node may start a drag (the platform's manual drag mode).
  TLTDragAllowedEvent OnDragAllowed;
  virtual bool DoDragAllowed(PLazyNode node, TColumnIndex column);

  // ---- Scrolling and panning ----
  // Starts or stops auto-scrolling for the mouse at a client point.
  void DoAutoScroll(int x, int y);
  // Timer 4: one step of auto-scrolling or panning.
  void DoTimerScroll();
  void StartWheelPanning(plat::TPoint position);
  void StopWheelPanning();
  void AdjustPanningCursor(int x, int y);
  enum TScrollDirection : uint8_t { sdLeft = 1u << 0, sdUp = 1u << 1, sdRight = 1u << 2, sdDown = 1u << 3 };
  using TScrollDirections = uint8_t;
  // The directions an automatic scroll moves for the mouse at a client point.
  TScrollDirections ScrollDirectionsAt(int x, int y);
  TScrollDirections ScrollDirections() const { return scrollDirections_; }
  // Where panning started, or where the last button went down.
  plat::TPoint PanningAnchor() const { return panningAnchor_; }
  // The indicator window and cursor while panning runs (null otherwise).
  HWND PanningWindow() const;
  HCURSOR PanningCursor() const { return panningCursor_.get(); }

  // ---- Tree streams, clipboard and node transfer ----
  // The owner's bytes of a node in a node record (node null for the root).
  using TLTSaveNodeEvent = std::function<void(TBaseLazyTree* sender, PLazyNode node, plat::TStream& stream)>;
  using TLTLoadNodeEvent = std::function<void(TBaseLazyTree* sender, PLazyNode node, plat::TStream& stream)>;
  TLTSaveNodeEvent OnSaveNode;
  TLTLoadNodeEvent OnLoadNode;
  // A whole tree (node null) or one node with its subtree as a tree stream.
  virtual void SaveToStream(plat::TStream& stream, PLazyNode node = nullptr);
  // Replaces the content by a tree stream. The stream is read and checked
  // whole before the tree changes: a damaged one raises the read error and
  // leaves the tree as it was.
  virtual void LoadFromStream(plat::TStream& stream);
  // Written through a temporary file, so a failure leaves the old file.
  void SaveToFile(const std::string& fileName);
  virtual void LoadFromFile(const std::string& fileName);
  // Reads one node record into a node already linked into this tree.
  virtual void AddNodeFromStream(plat::TStream& stream, int version, PLazyNode node);
  // The node records of `nodes` back to back, as the tree data format carries them.
  std::vector<uint8_t> NodeRecordsOf(const std::vector<PLazyNode>& nodes);
  // Appends the record of `node` (with its subtree) to `stream`.
  void WriteNode(plat::TStream& stream, PLazyNode node);

  virtual void CopyToClipboard();
  virtual void CutToClipboard();
  virtual bool PasteFromClipboard();
  void CancelClipboardFlags();
  void FinishCut();
  // Inserts the tree data a data object offers at `target`; moves the nodes
  // instead when `optimized` (a cut from `source`, a tree of this process).
  bool InsertNodeData(TBaseLazyTree* source, IDataObject* dataObject, PLazyNode target, TLTNodeAttachMode mode,
                      bool optimized);
  void MoveNode(PLazyNode source, PLazyNode target, TLTNodeAttachMode mode, bool childrenOnly);
  virtual bool DoNodeCopying(PLazyNode node, PLazyNode target);
  virtual void DoNodeCopied(PLazyNode node);
  virtual bool DoNodeMoving(PLazyNode node, PLazyNode target);
  virtual void DoNodeMoved(PLazyNode node);

 protected:
  // The chunks of a node record after its base chunk: the owner's chunk;
  // derived trees append theirs.
  virtual void WriteNodeChunks(TNodeRecordWriter& writer, PLazyNode node);
  // One chunk other than the base chunk; true when it was taken.
  virtual bool ReadNodeChunk(PLazyNode node, int version, int32_t type, std::span<const uint8_t> body);
  // Puts the tree's formats for the marked nodes on the clipboard; false
  // when the clipboard refused them.
  virtual bool PlaceOnClipboard();
  // The clipboard formats a copy renders, with their data; derived trees add theirs.
  virtual void RenderClipboardFormats(const std::vector<PLazyNode>& nodes,
                                      std::vector<std::pair<UINT, HGLOBAL>>& formats);

 private:
  class TRecordBuilder;
  void WriteNodeRecord(TNodeRecordWriter& writer, PLazyNode node);
  // Nodes for every record of `records`, not linked into the tree; the
  // records are checked whole first and nothing is left over on a failure.
  std::vector<PLazyNode> BuildDetachedNodes(std::span<const uint8_t> records, int version);
  // Frees a node that is not linked into the tree, with its subtree.
  void FreeDetachedSubtree(PLazyNode node);
  // Another program emptied the clipboard this tree's window owned.
  void ClipboardEmptiedByOther();
  bool placingOnClipboard_ = false;
  void MarkForClipboard(TLazyTreeState pending);
  void ApplyLoadedSelection(PLazyNode node);

 public:
  // A tree of this process named by a clipboard reference; null when the
  // reference is from another process or the tree is gone.
  static TBaseLazyTree* TreeFromReference(const uint8_t* data, size_t size);

 protected:
  // Reserves an area of the internal data of every node and returns its
  // offset from the node start; only before any node exists.
  uint32_t ReserveInternalData(uint32_t size);
  PLazyNode AllocateNode();
  void FreeNode(PLazyNode node);
  void MeasureNodeHeight(plat::TCanvas& canvas, PLazyNode node);
  void PropagateTotalCount(PLazyNode node, int64_t value, bool relative);
  void PropagateTotalHeight(PLazyNode node, int64_t value, bool relative);
  void RecomputeTotalCount(PLazyNode node);
  void RecomputeTotalHeight(PLazyNode node);
  void DetermineHiddenChildrenFlag(PLazyNode node);
  void DetermineHiddenChildrenFlagAllNodes();
  bool PackSelectionNow();
  bool InsertIntoSelection(std::vector<PLazyNode>& nodes, bool force);
  using TAnimationStep = std::function<bool(int step, int stepSize)>;
  void RunAnimation(int steps, uint32_t duration, const TAnimationStep& callback);

  void CreateWnd() override;
  void CreateParams(plat::TCreateParams& params) override;
  void Loaded() override;
  void WndProc(plat::TMessage& message) override;
  void Paint() override;

 private:
  friend class TWorkerThread;
  friend class TLTHeader;
  friend class TPrivateUpdate;
  friend class TCustomLazyTreeOptions;  // sets the focused column when toExtendedFocus goes

  void PrepareRootNode(uint32_t oldInternalSize);
  // The first or last child, children created and the result initialised.
  PLazyNode ChildAtEnd(PLazyNode node, bool last);
  void FireStructureChange();
  void StartTimer(UINT_PTR id, uint32_t delay);
  // Kills the timer only when it is set.
  void StopTimer(UINT_PTR id);
  // Kills the timer whether it is set or not.
  void EndTimer(UINT_PTR id);
  void HandleChangeState(WPARAM enter, LPARAM leave);
  void ClearNodeReferences();
  void ClearFocusOnDisconnect(PLazyNode node, bool keepFocus);
  // The visible nodes between two nodes in tree order, both included.
  std::vector<PLazyNode> VisibleRange(PLazyNode start, PLazyNode end);
  PLazyNode MergeSortedSiblings(PLazyNode& head, uint32_t count, TColumnIndex column, TSortDirection direction);
  int NodeTopOf(PLazyNode node);
  // The visible column under a tree x (unscrolled), with its bounds.
  TColumnIndex ColumnAtTreeX(int x, int& left, int& right);
  // The hit test's detail within a node's cell, x and the cell's right
  // bound taken from the cell's left.
  THitPositions HitInCell(PLazyNode node, TColumnIndex column, int x, int cellRight);
  // How a cell's content is placed: by its column, without one by the tree.
  plat::TAlignment CellAlignment(TColumnIndex column);
  // What a change of the offsets by (dx, dy) repaints and updates.
  void ScrollClientArea(int dx, int dy, const RECT* clipRect);
  void UpdateAfterScroll(int dx, int dy, TScrollUpdateOptions options);
  // The horizontal range without columns: the widest right edge of the rows
  // in the client area.
  uint32_t WidestRowInView();
  void AnimateToggle(PLazyNode node, bool expanding, int pixels);
  bool NeedsCacheValidationWorker() const;

  // ---- Check states (private) ----
  friend class TLazyTreeHintWindow;  // runs its fade in the tree's animation loop
  bool ChangeCheckStateCore(PLazyNode node, TCheckState value);
  // Shows the box pressed with the state a release will give, when allowed.
  bool StartPendingCheck(PLazyNode node, TLazyTreeState pending);
  // Ends a pending check: the box unpressed, its node returned (null when none).
  PLazyNode TakePendingCheck(TLazyTreeState pending);
  TCheckState pendingCheckState_ = TCheckState::csUncheckedNormal;
  uint32_t checkPropagationCount_ = 0;
  TCheckImageKind checkImageKind_ = TCheckImageKind::ckLightCheck;
  HIMAGELIST customCheckImages_ = nullptr;
  THintAnimationType hintAnimation_ = THintAnimationType::hatSystemDefault;
  TLTHintMode hintMode_ = TLTHintMode::hmDefault;
  TLTHintData hintData_;
  plat::TRect lastHintRect_;

  // ---- Painting (private) ----
  struct TRowPaint;
  void PaintClientArea(plat::TCanvas& canvas);
  void PaintRow(TRowPaint& row);
  void EraseRow(TRowPaint& row, const plat::TRect& rowRect);
  void PaintCell(TRowPaint& row, TCellPaintInfo& info);
  void PaintCellBackground(TCellPaintInfo& info, int vAlign);
  void PaintBelowNodes(TRowPaint& row, plat::TCanvas& target, const plat::TRect& area, plat::TPoint targetPoint);
  void PaintBackgroundPicture(plat::TCanvas& canvas, const plat::TRect& r, int scrollX, int windowTop);
  // The check image drawn as the system theme's button part; false when
  // there is no theme to draw it.
  bool PaintThemedCheckImage(const TCellPaintInfo& info);
  // Overdraws the button bitmaps with the theme's tree glyphs.
  void DrawThemedButtons();
  void PlaceImage(TCellPaintInfo& info, TLTImageInfoIndex slot, int vAlign);
  void PrepareButtonBitmaps();
  void PrepareLineBrush();
  void RepaintForPaintProperty();
  // Rebuilds the button bitmaps (or, while loading, leaves it to first use).
  void ButtonLookChanged();
  TLTButtonFillMode buttonFillMode_ = TLTButtonFillMode::fmTreeColor;
  TLTButtonStyle buttonStyle_ = TLTButtonStyle::bsRectangle;
  TLTLineMode lineMode_ = TLTLineMode::lmNormal;
  TLTLineStyle lineStyle_ = TLTLineStyle::lsDotted;
  TLTNodeAlignment nodeAlignment_ = TLTNodeAlignment::naProportional;
  uint32_t selectionCurveRadius_ = 0;
  uint8_t selectionBlendFactor_ = 128;
  TLTDrawSelectionMode drawSelectionMode_ = TLTDrawSelectionMode::smDottedRectangle;
  TDropMode dropMode_ = TDropMode::dmNowhere;
  std::unique_ptr<plat::TPicture> background_ = std::make_unique<plat::TPicture>();
  int backgroundOffsetX_ = 0;
  int backgroundOffsetY_ = 0;
  std::unique_ptr<plat::TBitmap> plusBitmap_;
  std::unique_ptr<plat::TBitmap> minusBitmap_;
  plat::UniqueHbrush lineBrush_;
  TTreeTheme theme_;


  // ---- Window messages (private) ----
  // The tree's handling of one message; false leaves it to the platform.
  bool HandleWindowMessage(plat::TMessage& message);
  bool HandleTimer(plat::TMessage& message);
  void HandleSize(plat::TMessage& message);
  void HandlePrint(plat::TMessage& message);
  void HandleNcDestroy(plat::TMessage& message);
  void HandleFocusMessage(plat::TMessage& message);
  // Kill-focus and cancel-mode: no timer or pending action survives them.
  void StopPendingActions();
  void HandleSetCursor(plat::TMessage& message);
  void HandleVScroll(plat::TMessage& message);
  void HandleHScroll(plat::TMessage& message);
  void HandleButtonMessage(plat::TMessage& message);
  void HandleMouseLeave(plat::TMessage& message);
  void HandleMouseWheel(plat::TMessage& message);
  void HandleHintShow(plat::TMessage& message);
  void HandleHintShowPause(plat::TMessage& message);
  void HandleGetObject(plat::TMessage& message);
  bool HandleTreeViewQuery(plat::TMessage& message);
  // A node handle that arrived in a message may be one the tree has freed
  // since it was handed out: it is used only when it is a node of the tree now.
  bool IsLiveNode(PLazyNode node);
  THitTestInfo HitTestAt(LPARAM clientPoint);
  void DropButtonBitmaps();
  plat::TPoint lastClickPos_;

  // ---- Keyboard (private) ----
  void HandleNavigationKey(uint16_t key, plat::TShiftState shift);
  void NavigateByKey(uint16_t key, plat::TShiftState shift, bool extend, PLazyNode lastFocused);
  void HandleOtherKey(uint16_t key, plat::TShiftState shift);
  // Columns take part in the navigation only while the header shows them.
  bool KeyColumnsShown() const;
  // The visible column after (before) `from` that allows the focus and that
  // OnFocusChanging lets `node` take; from the first (last) one when `from`
  // is no column. InvalidColumn when none.
  TColumnIndex FocusableColumn(PLazyNode node, TColumnIndex from, bool forward);
  void TabToColumn(bool forward);
  void PageColumns(bool left);
  PLazyNode PageTarget(bool down);
  void HomeOrEnd(bool home, plat::TShiftState shift);
  void NavigateLeft(plat::TShiftState shift, bool extend);
  void NavigateRight(plat::TShiftState shift, bool extend);
  void NavigateVertically(bool down, plat::TShiftState shift, bool extend, PLazyNode lastFocused);
  void PopupMenuForFocusedNode();
  // Shows a context menu found for the tree at a client point; a pending
  // edit must not start under the open menu.
  void ShowContextMenu(plat::TPopupMenu* menu, const plat::TPoint& clientPoint);

  // ---- Mouse (private) ----
  // The column of the last mouse-down in the client area: a column click
  // needs the release in the same column.
  TColumnIndex mouseDownColumn_ = NoColumn;
  TColumnIndex editColumn_ = NoColumn;
  // Moves the rubber band's end to a client point (clamped to the content);
  // false when it stayed.
  bool MoveSelectionRectEnd(int x, int y);
  // Applies the rubber band and repaints what it changed.
  void UpdateDrawSelection(const plat::TRect& oldRect);
  // Clears the selection for a click; `keep` stays selected alone.
  void ClearSelectionForClick(PLazyNode keep);

  // ---- Scrolling and panning (private) ----
  class TPanningWindow;
  struct TPanningWindowDeleter {
    void operator()(TPanningWindow* window) const;
  };
  void StopAutoScroll();
  // A panning, or a rubber band or drag with toAutoScroll, while the header is idle.
  bool CanAutoScroll() const;
  bool IsPanning() const {
    return HasState(TLazyTreeState::tsWheelPanning) || HasState(TLazyTreeState::tsWheelScrolling);
  }
  TScrollDirections scrollDirections_ = 0;
  plat::TPoint panningAnchor_;
  std::unique_ptr<TPanningWindow, TPanningWindowDeleter> panningWindow_;
  plat::UniqueHcursor panningCursor_;
  const wchar_t* panningCursorName_ = nullptr;

  // ---- Drag and drop (private) ----
  // The drag itself, from the armed or immediate start to the end.
  void StartOLEDrag();
  void PrepareDragImage(IDataObject* dataObject);
  // Timer 1: expands the drop target node.
  void DragExpandTimer();
  // Repaints `r` (client) under a source tree's visible drag image.
  void RepaintUnderDragImage(TBaseLazyTree* source, RECT r, bool includeNonClient, bool reshow);
  RECT RowRect(PLazyNode node);
  plat::TShiftState DragShiftState(DWORD keyState) const;
  std::unique_ptr<TClipboardFormats> clipboardFormats_;
  plat::ComPtr<ILTDragManager> dragManager_;
  std::unique_ptr<TLTDragImage> dragImage_;
  std::vector<PLazyNode> dragSelection_;
  int dragThreshold_ = 5;
  DWORD lastDragEffect_ = DROPEFFECT_NONE;
  // When the mouse of an OLE drag over the tree came near a border (0: not).
  uint32_t autoScrollStartTime_ = 0;

  // ---- Properties (private) ----
  plat::TAlignment alignment_ = plat::taLeftJustify;
  uint32_t autoExpandDelay_ = 1000;
  uint32_t autoScrollDelay_ = 1000;
  uint32_t autoScrollInterval_ = 1;
  plat::TBorderStyle borderStyle_ = plat::bsSingle;
  TLTNodeAttachMode defaultPasteMode_ = TLTNodeAttachMode::amAddChildLast;
  int dragHeight_ = 350;
  int dragWidth_ = 200;
  TLTDragImageKind dragImageKind_ = TLTDragImageKind::diComplete;
  TDragOperations dragOperations_{TDragOperation::doCopy, TDragOperation::doMove};
  TLTDragType dragType_ = TLTDragType::dtOLE;
  uint32_t editDelay_ = 1000;
  plat::TCursor hotCursor_ = plat::crDefault;
  TLTIncrementalSearch incrementalSearch_ = TLTIncrementalSearch::isNone;
  TLTSearchDirection searchDirection_ = TLTSearchDirection::sdForward;
  TLTSearchStart searchStart_ = TLTSearchStart::ssFocusedNode;
  uint32_t searchTimeout_ = 1000;
  std::u16string searchBuffer_;
  bool wantTabs_ = false;
  std::u16string accessibleName_;

  PLazyNode root_ = nullptr;
  int32_t nodeDataSize_ = -1;
  uint32_t totalInternalDataSize_ = 0;
  uint32_t defaultNodeHeight_ = 18;
  uint32_t visibleCount_ = 0;
  uint32_t animationDuration_ = 200;
  TLazyTreeStates states_;
  uint32_t savedRootCount_ = 0;  // RootNodeCount set while loading

  int32_t updateCount_ = 0;
  std::vector<PLazyNode> selection_;
  PLazyNode rangeAnchor_ = nullptr;
  int32_t lastSelectionLevel_ = -1;
  PLazyNode focusedNode_ = nullptr;
  TColumnIndex focusedColumn_ = NoColumn;
  PLazyNode lastSelected_ = nullptr;
  plat::TShiftState drawSelShiftState_ = 0;
  plat::TRect drawSelRect_;
  plat::TRect newSelRect_;

  uint32_t changeDelay_ = 0;
  // One bit per timer id set on the window and not yet stopped: stopping a
  // timer that is not set costs a system call and changes nothing.
  uint32_t setTimers_ = 0;
  // Counts node allocations and frees; the set of the tree's nodes that
  // handles from messages are checked against is rebuilt when it moved.
  uint64_t nodeGeneration_ = 0;
  uint64_t liveNodesGeneration_ = UINT64_MAX;
  std::unordered_set<PLazyNode> liveNodes_;
  PLazyNode lastChangedNode_ = nullptr;
  PLazyNode lastStructureChangeNode_ = nullptr;
  TChangeReason lastStructureChangeReason_ = TChangeReason::crIgnore;

  PLazyNode hotNode_ = nullptr;
  PLazyNode dropTargetNode_ = nullptr;
  PLazyNode checkNode_ = nullptr;
  PLazyNode lastDragTarget_ = nullptr;
  PLazyNode lastSearchNode_ = nullptr;

  int32_t offsetX_ = 0;
  int32_t offsetY_ = 0;
  int32_t effectiveOffsetX_ = 0;
  uint32_t rangeX_ = 0;
  uint32_t rangeY_ = 0;
  uint32_t bottomSpace_ = 0;
  uint32_t indent_ = 18;
  int margin_ = 4;
  int textMargin_ = 4;
  std::vector<TCacheEntry> positionCache_;
  uint32_t startIndex_ = 0;
  bool synchronousValidation_ = false;
  // Read by the worker while it builds the cache: the stop request and the
  // window it reports to (set on queueing, under the waiter list's lock).
  std::atomic<bool> stopValidation_{false};
  HWND validationWindow_ = nullptr;

  HIMAGELIST images_ = nullptr;
  HIMAGELIST stateImages_ = nullptr;
  HIMAGELIST checkImages_ = nullptr;

  std::unique_ptr<TCustomLazyTreeOptions> options_;
  std::unique_ptr<TScrollBarOptions> scrollBarOptions_;
  std::unique_ptr<TLTColors> colors_;
  std::unique_ptr<TLTHeader> header_;
  plat::ComPtr<IAccessible> accessible_;
  plat::ComPtr<IAccessible> accessibleItem_;

 public:
  // ---- In-place editing ------------------------------------------------------
  using TLTEditChangingEvent =
      std::function<void(TBaseLazyTree* sender, PLazyNode node, TColumnIndex column, bool& allowed)>;
  using TLTEditChangeEvent = std::function<void(TBaseLazyTree* sender, PLazyNode node, TColumnIndex column)>;
  using TLTEditCancelEvent = std::function<void(TBaseLazyTree* sender, TColumnIndex column)>;
  using TLTCreateEditorEvent = std::function<void(TBaseLazyTree* sender, PLazyNode node, TColumnIndex column,
                                                  plat::ComPtr<ILTEditLink>& editLink)>;
  TLTEditChangingEvent OnEditing;
  TLTEditChangeEvent OnEdited;
  TLTEditCancelEvent OnEditCancelled;
  TLTCreateEditorEvent OnCreateEditor;
  // Focuses the node and opens its editor in `column` when the cell may be
  // edited; true when an edit runs afterwards.
  virtual bool EditNode(PLazyNode node, TColumnIndex column);
  // Opens the editor of the focused node in the edit column.
  virtual void BeginCellEdit();
  virtual bool EndCellEdit();
  virtual bool CancelCellEdit();
  // Places the editor over the focused cell.
  virtual void UpdateEditorBounds();
  // The link for a cell: OnCreateEditor's (which must give one when it is
  // assigned); the base tree has no editor of its own.
  virtual plat::ComPtr<ILTEditLink> CreateCellEditor(PLazyNode node, TColumnIndex column);
  virtual void DoEdited(PLazyNode node, TColumnIndex column);
  virtual void DoEditCancelled(TColumnIndex column);
  ILTEditLink* EditLink() const { return editLink_.get(); }

  // ---- Incremental search ----------------------------------------------------
  using TLTIncrementalSearchEvent =
      std::function<void(TBaseLazyTree* sender, PLazyNode node, const std::u16string& searchText, int& result)>;
  // Compares a node with the search text: 0 is a match.
  TLTIncrementalSearchEvent OnIncrementalSearch;
  virtual int SearchCompare(PLazyNode node, const std::u16string& searchText);
  // One typed character (WM_CHAR's code; 0 only restarts the timeout).
  void IncrementalSearchStep(uint16_t charCode);
  const std::u16string& SearchBuffer() const { return searchBuffer_; }
  PLazyNode LastSearchNode() const { return lastSearchNode_; }

  // ---- Reading direction and layout -------------------------------------------
  TBiDiMode BiDiMode() const { return biDiMode_; }
  // Columns that follow the tree take the new mode; the header is repainted.
  void SetBiDiMode(TBiDiMode value);
  // Laid out right to left: the columns start at the right edge.
  bool UseRightToLeftAlignment() const { return biDiMode_ == TBiDiMode::bdRightToLeft; }
  // How far right of the client's left edge the columns start when laid out
  // right to left and narrower than the client area; 0 otherwise.
  int RightToLeftColumnOffset();

  // ---- Hints a tree paints itself ----
  // The size of the hint for a cell of a tree that paints its own hints
  // (PaintsOwnHints); the hint handling keeps it in the hint data.
  virtual plat::TRect NodeHintRect(PLazyNode node, TColumnIndex column) { return {}; }

 private:
  // Walks to the next (or previous) search candidate for the search mode,
  // wrapping at the ends.
  PLazyNode NextSearchCandidate(PLazyNode node, bool backward);
  PLazyNode FirstSearchCandidate(bool backward);
  plat::ComPtr<ILTEditLink> editLink_;
  TBiDiMode biDiMode_ = TBiDiMode::bdLeftToRight;
};

// The clipboard format of node records ("Lazy Tree Data").
UINT TreeDataClipboardFormat();

// The tree a node belongs to, by climbing to the hidden root.
TBaseLazyTree* TreeOfNode(PLazyNode node);

// Raises a tree's update count privately (no OnUpdating, no state change)
// for a scope, and lowers it again also when an event raises.
class TPrivateUpdate {
 public:
  explicit TPrivateUpdate(TBaseLazyTree& tree) : count_(tree.updateCount_) { ++count_; }
  ~TPrivateUpdate() { --count_; }
  TPrivateUpdate(const TPrivateUpdate&) = delete;
  TPrivateUpdate& operator=(const TPrivateUpdate&) = delete;

 private:
  int32_t& count_;
};

}  // namespace lazytree
