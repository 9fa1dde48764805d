// TBaseLazyTree as an OLE drag source and drop target: starting a drag,
// answering drag enter, over, leave and drop, the suggested drop effect,
// expanding and scrolling under a drag, and rendering the tree's formats.
#include <windows.h>

#include <mmsystem.h>
#include <ole2.h>

#include <algorithm>
#include <cstring>

#include "platform/io/Stream.h"
#include "platform/win/Screen.h"
#include "tree/BaseLazyTree.h"
#include "tree/DataObject_win.h"
#include "tree/DragImage_win.h"
#include "tree/DragManager_win.h"

namespace lazytree {

using S = TLazyTreeState;

namespace {

constexpr DWORD kAllEffects = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK;

// Maps the tree's drag operations to OLE drop effects. An empty set allows all three effects:
// {doCopy} gives DROPEFFECT_COPY, and {} gives COPY|MOVE|LINK.
DWORD EffectsOf(TDragOperations operations) {
  DWORD effects = 0;
  if (operations.Contains(TDragOperation::doCopy)) effects |= DROPEFFECT_COPY;
  if (operations.Contains(TDragOperation::doMove)) effects |= DROPEFFECT_MOVE;
  if (operations.Contains(TDragOperation::doLink)) effects |= DROPEFFECT_LINK;
  return effects == 0 ? kAllEffects : effects;
}

// True when the hit shares at least one position bit with the given set, not only when it has all
// of them.
bool HitOn(const THitTestInfo& hit, THitPositions positions) { return (hit.HitPositions & positions) != 0; }


}  // namespace

// ---- Events -------------------------------------------------------------------------

plat::ComPtr<IDataObject> TBaseLazyTree::DoCreateDataObject() {
  // Stays null unless the handler fills it in.
  plat::ComPtr<IDataObject> result;
  if (OnCreateDataObject) OnCreateDataObject(this, result);
  return result;
}

plat::ComPtr<ILTDragManager> TBaseLazyTree::DoCreateDragManager() {
  // A null result here makes DragManager fall back to the built-in TLTDragManager.
  plat::ComPtr<ILTDragManager> result;
  if (OnCreateDragManager) OnCreateDragManager(this, result);
  return result;
}

bool TBaseLazyTree::DoDragOver(TBaseLazyTree* source, plat::TShiftState shift, TDragState state, plat::TPoint pt,
                               TDropMode mode, DWORD& effect) {
  // Refused by default: without a handler, DragEnter and DragOver both turn the effect into
  // DROPEFFECT_NONE. The handler may also change the effect in place.
  bool accept = false;
  if (OnDragOver) OnDragOver(this, source, shift, state, pt, mode, effect, accept);
  return accept;
}

void TBaseLazyTree::DoDragDrop(TBaseLazyTree* source, IDataObject* dataObject, const TFormatArray& formats,
                               plat::TShiftState shift, plat::TPoint pt, DWORD& effect, TDropMode mode) {
  // The handler may change effect, and DragDrop passes that value back to OLE as the final drop
  // effect.
  if (OnDragDrop) OnDragDrop(this, source, dataObject, formats, shift, pt, effect, mode);
}

void TBaseLazyTree::DoGetUserClipboardFormats(std::vector<FORMATETC>& formats) {
  // Runs after the tree's own formats have been added, so user formats follow them in the list.
  if (OnGetUserClipboardFormats) OnGetUserClipboardFormats(this, formats);
}

HRESULT TBaseLazyTree::DoRenderOLEData(const FORMATETC& format, STGMEDIUM& medium, bool forClipboard) {
  // E_FAIL is what any format gets that neither the tree nor a handler renders.
  HRESULT result = E_FAIL;
  if (OnRenderOLEData) OnRenderOLEData(this, format, medium, forClipboard, result);
  return result;
}

// ---- Formats and rendering ----------------------------------------------------------

void TBaseLazyTree::SetClipboardFormats(const TClipboardFormats& value) {
  // Replaces the whole list rather than merging with it.
  clipboardFormats_->Clear();
  for (int i = 0; i < value.Count(); ++i) clipboardFormats_->Add(value.Strings(i));
}

void TBaseLazyTree::NativeClipboardFormats(std::vector<FORMATETC>& formats) {
  EnumerateTreeFormats(this, formats, clipboardFormats_.get());
  DoGetUserClipboardFormats(formats);
}

HRESULT TBaseLazyTree::RenderOLEData(const FORMATETC& format, STGMEDIUM& medium, bool forClipboard) {
  // A format id of 0 never counts as tree data, even when TreeDataClipboardFormat() returns 0.
  const bool treeData = format.cfFormat == TreeDataClipboardFormat() && format.cfFormat != 0;
  // Other formats, and tree data asked for in media other than HGLOBAL or IStream, go to the
  // handler.
  if (!treeData || (format.tymed & (TYMED_HGLOBAL | TYMED_ISTREAM)) == 0)
    return DoRenderOLEData(format, medium, forClipboard);

  // A clipboard render uses the clipboard set; a drag uses the current selection.
  const std::vector<PLazyNode> nodes = forClipboard ? SortedClipboardSet(true) : SortedSelection(true);
  const std::vector<uint8_t> bytes = NodeRecordsOf(nodes);

  // When both media bits are set, the stream is chosen.
  if (format.tymed & TYMED_ISTREAM) {
    plat::ComPtr<IStream> stream;
    // With a null HGLOBAL the stream allocates its own memory, and TRUE frees it when the stream
    // is released.
    if (FAILED(CreateStreamOnHGlobal(nullptr, TRUE, stream.put()))) return E_OUTOFMEMORY;
    ULONG written = 0;
    // Empty data writes nothing but still succeeds with an empty stream, unlike the HGLOBAL path
    // below.
    if (!bytes.empty() && (FAILED(stream->Write(bytes.data(), static_cast<ULONG>(bytes.size()), &written)) ||
                           written != bytes.size()))
      return E_OUTOFMEMORY;
    // The stream is rewound so the receiver reads from the first byte.
    const LARGE_INTEGER start{};
    stream->Seek(start, STREAM_SEEK_SET, nullptr);
    medium.tymed = TYMED_ISTREAM;
    // Ownership of the stream moves to the medium. A null pUnkForRelease means the receiver
    // releases it.
    medium.pstm = stream.release();
    medium.pUnkForRelease = nullptr;
    return S_OK;
  }

  // For HGLOBAL, no nodes means no data and a failure.
  if (bytes.empty()) return E_FAIL;
  HGLOBAL memory = NewTreeDataBlock(bytes);
  if (!memory) return E_OUTOFMEMORY;
  medium.tymed = TYMED_HGLOBAL;
  medium.hGlobal = memory;
  medium.pUnkForRelease = nullptr;
  return S_OK;
}

// ---- Drag manager and image -----------------------------------------------------------

ILTDragManager* TBaseLazyTree::DragManager() {
  // Created once on first use: the handler's manager first, otherwise the default one.
  if (!dragManager_) {
    dragManager_ = DoCreateDragManager();
    // Attach takes over the reference from new without adding another.
    if (!dragManager_) dragManager_ = plat::ComPtr<ILTDragManager>::Attach(new TLTDragManager(this));
  }
  return dragManager_.get();
}

TLTDragImage& TBaseLazyTree::DragImage() { return *dragImage_; }

// Reports false before any manager exists, and does not create one.
bool TBaseLazyTree::IsOLEDropTarget() { return dragManager_ && dragManager_->IsDropTarget(); }

plat::TShiftState TBaseLazyTree::DragShiftState(DWORD keyState) const {
  // Combines the OLE key state with the buttons the tree itself tracks as down, because OLE passes
  // MK_ALT separately from the modifier flags.
  plat::TShiftState shift = plat::MouseShiftState(keyState);
  if (keyState & MK_ALT) shift |= plat::ssAlt;
  if (HasState(S::tsLeftButtonDown)) shift |= plat::ssLeft;
  if (HasState(S::tsMiddleButtonDown)) shift |= plat::ssMiddle;
  if (HasState(S::tsRightButtonDown)) shift |= plat::ssRight;
  return shift;
}

// ---- Drag source ------------------------------------------------------------------------

void TBaseLazyTree::ArmDrag(bool immediate, int threshold) {
  // The platform has no drag of its own: only OLE drags start here.
  if (dragType_ != TLTDragType::dtOLE) return;
  // Prevents arming again while a drag is pending or already running.
  if (HasState(S::tsOLEDragPending) || HasState(S::tsOLEDragging)) return;
  // A negative threshold selects the system's drag threshold.
  dragThreshold_ = threshold < 0 ? plat::Mouse().DragThreshold() : threshold;
  if (immediate) {
    StartOLEDrag();
  } else {
    // Only the pending state is set here; the drag starts later through StartOLEDrag.
    DoStateChange({S::tsOLEDragPending});
  }
}

void TBaseLazyTree::PrepareDragImage(IDataObject* dataObject) {
  // The drag start point, in client coordinates.
  const plat::TPoint start = panningAnchor_;
  // The area around the drag start, in tree coordinates.
  const int left = std::max(0, start.X + effectiveOffsetX_ - dragWidth_ / 2);
  const int top = std::max(0, start.Y - offsetY_ - dragHeight_ / 2);
  const plat::TRect area = plat::Rect(left, top, left + dragWidth_, top + dragHeight_);

  plat::TBitmap picture;
  picture.SetPixelFormat(plat::pf32bit);
  picture.SetSize(dragWidth_, dragHeight_);
  // Filled with the tree's colour so unpainted parts match the tree background.
  picture.Canvas().Brush().SetColor(Color());
  picture.Canvas().FillRect(plat::Rect(0, 0, dragWidth_, dragHeight_));
  TLTPaintPasses passes{TLTPaintPass::ppSelection, TLTPaintPass::ppSelectedOnly};
  // A main-column-only image adds its pass to the selected-only passes.
  if (dragImageKind_ == TLTDragImageKind::diMainColumnOnly) passes = passes + TLTPaintPasses{TLTPaintPass::ppMainColumnOnly};
  PaintTree(picture.Canvas(), area, plat::Point(0, 0), passes, plat::pf32bit);

  // Turns the area's tree coordinates back into client coordinates, then into screen coordinates
  // below.
  POINT imagePosition{area.Left - effectiveOffsetX_, area.Top + offsetY_};
  ::ClientToScreen(Handle(), &imagePosition);
  POINT hotSpot{start.X, start.Y};
  ::ClientToScreen(Handle(), &hotSpot);
  dragImage_->PrepareDrag(picture.Handle(), imagePosition, hotSpot, dataObject);
}

void TBaseLazyTree::StartOLEDrag() {
  // An open editor is cancelled before the modal OLE loop starts.
  if (HasState(S::tsEditing)) CancelEditNode();
  if (hotNode_) {
    InvalidateNode(hotNode_);
    hotNode_ = nullptr;
  }
  // A focused but unselected node joins the selection, so it is dragged and rendered too.
  if (focusedNode_ && !focusedNode_->Has(vsSelected)) {
    AddNodeToSelection(focusedNode_);
    InvalidateNode(focusedNode_);
  }
  // Pending paints are flushed before DoDragDrop blocks the message loop.
  if (HandleAllocated()) UpdateWindow(Handle());

  // A snapshot of the dragged nodes, kept for removal after a move.
  dragSelection_ = SortedSelection(true);
  // Sets dragging and clears the pending state in one step.
  DoStateChange({S::tsOLEDragging}, {S::tsClearPending, S::tsOLEDragPending});
  lastDragEffect_ = DROPEFFECT_NONE;
  try {
    // Held for the whole drag: OLE has its own references.
    plat::ComPtr<ILTDragManager> manager(DragManager());
    plat::ComPtr<IDataObject> dataObject = manager->DataObject();
    // The default manager is told the data object so that it can also serve as drop target for the
    // same drag.
    if (auto* own = dynamic_cast<TLTDragManager*>(manager.get())) own->SetDataObject(dataObject.get());
    if (dragImageKind_ != TLTDragImageKind::diNoImage && HandleAllocated()) PrepareDragImage(dataObject.get());
    dropMode_ = TDropMode::dmOnNode;

    plat::ComPtr<IDropSource> source = manager.As<IDropSource>();
    DWORD effect = DROPEFFECT_NONE;
    // Blocks until the drop or cancel; the allowed effects come from dragOperations_.
    const HRESULT result = ::DoDragDrop(dataObject.get(), source.get(), EffectsOf(dragOperations_), &effect);
    // Only a completed drop keeps its effect; a cancel or error counts as none.
    lastDragEffect_ = result == DRAGDROP_S_DROP ? effect : DROPEFFECT_NONE;

    // The drag is over for the manager too, wherever it ended.
    if (auto* own = dynamic_cast<TLTDragManager*>(manager.get())) {
      if (own->IsDropTarget()) own->DragLeave();
      own->SetDataObject(nullptr);
    }
    // Sends a synthetic button-up, because the modal loop swallowed the real one.
    DragFinished();
    dragImage_->EndDrag();

    // Only a move with the auto-delete option removes the dragged nodes. EndUpdate runs on both
    // the normal and the throwing path.
    if (lastDragEffect_ == DROPEFFECT_MOVE && Has(TLTAutoOption::toAutoDeleteMovedNodes)) {
      BeginUpdate();
      try {
        for (PLazyNode node : dragSelection_) RemoveNode(node);
      } catch (...) {
        EndUpdate();
        throw;
      }
      EndUpdate();
    }
  } catch (...) {
    // State and snapshot are cleared even when the drag throws, then the exception is passed on.
    DoStateChange({}, {S::tsOLEDragging});
    dragSelection_.clear();
    throw;
  }
  DoStateChange({}, {S::tsOLEDragging});
  dragSelection_.clear();
}

void TBaseLazyTree::DragFinished() {
  DoStateChange({}, {S::tsVCLDragging, S::tsVCLDragPending, S::tsUserDragObject});
  if (!HandleAllocated()) return;
  POINT p{};
  GetCursorPos(&p);
  ::ScreenToClient(Handle(), &p);
  // Picks right over middle over left, following the tracked button states.
  const UINT message = HasState(S::tsRightButtonDown)    ? WM_RBUTTONUP
                       : HasState(S::tsMiddleButtonDown) ? WM_MBUTTONUP
                                                         : WM_LBUTTONUP;
  // Sent synchronously, so button-up handling completes before DragFinished returns.
  SendMessageW(Handle(), message, 0, MAKELPARAM(p.x, p.y));
}

// ---- Drop target ------------------------------------------------------------------------

DWORD TBaseLazyTree::SuggestDropEffect(TBaseLazyTree* source, plat::TShiftState shift, plat::TPoint,
                                       DWORD allowedEffects) {
  // Starts from the allowed set: a drag within this tree prefers move, one from elsewhere prefers
  // copy. If neither is allowed, the whole allowed set is returned.
  DWORD result = allowedEffects;
  if (source == this && (allowedEffects & DROPEFFECT_MOVE)) {
    result = DROPEFFECT_MOVE;
  } else if (source != this && (allowedEffects & DROPEFFECT_COPY)) {
    result = DROPEFFECT_COPY;
  }
  const bool ctrl = (shift & plat::ssCtrl) != 0;
  const bool shiftKey = (shift & plat::ssShift) != 0;
  const bool alt = (shift & plat::ssAlt) != 0;
  DWORD wanted = 0;
  // Ctrl+Shift or Alt asks for link, Ctrl alone for copy and Shift alone for move. For example,
  // with source==this, COPY|MOVE allowed and Ctrl held, the result is COPY; with Ctrl+Shift and no
  // LINK allowed, it stays MOVE.
  if (ctrl && shiftKey) {
    wanted = DROPEFFECT_LINK;
  } else if (ctrl) {
    wanted = DROPEFFECT_COPY;
  } else if (shiftKey) {
    wanted = DROPEFFECT_MOVE;
  } else if (alt) {
    wanted = DROPEFFECT_LINK;
  }
  // A key request wins only if the source allows that effect.
  if (wanted && (allowedEffects & wanted)) result = wanted;
  return result;
}

HRESULT TBaseLazyTree::DragEnter(DWORD keyState, POINT pt, DWORD& effect) {
  try {
    // Restarts the auto-scroll wait for each drag that enters.
    autoScrollStartTime_ = 0;
    const plat::TShiftState shift = DragShiftState(keyState);
    POINT client = pt;
    ::ScreenToClient(Handle(), &client);
    TBaseLazyTree* source = DragManager()->SourceTree();
    // On entry, effect holds the allowed effects; on return, it holds the suggested one.
    effect = SuggestDropEffect(source, shift, plat::Point(client.x, client.y), effect);
    if (DoDragOver(source, shift, TDragState::dsDragEnter, plat::Point(client.x, client.y), dropMode_, effect)) {
      THitTestInfo hit;
      HitTest(client.x, client.y, true, hit);
      if (hit.HitNode) {
        dropTargetNode_ = hit.HitNode;
        if (HitOn(hit, htOnItemLabel)) {
          dropMode_ = TDropMode::dmOnNode;
        } else {
          const plat::TRect r = DisplayRect(hit.HitNode, header_->MainColumn(), false);
          // Off the label, the middle of the main-column rect decides. For example, Top=40 and
          // Bottom=58 give 49, so y=45 is dmAbove.
          dropMode_ = client.y < (r.Top + r.Bottom) / 2 ? TDropMode::dmAbove : TDropMode::dmBelow;
        }
      } else {
        dropMode_ = TDropMode::dmNowhere;
      }
    } else {
      effect = DROPEFFECT_NONE;
    }
    // The tree shows its own image only when no system drop-target helper draws one.
    if (!DragManager()->HasDropTargetHelper() && source) source->DragImage().ShowDragImage();
    return S_OK;
  } catch (...) {
    // Exceptions are turned into an HRESULT instead of leaving through the OLE callback.
    return E_UNEXPECTED;
  }
}

RECT TBaseLazyTree::RowRect(PLazyNode node) {
  // Not invalidated here: the repaint must leave out what lies under a
  // drag image, which is painted into the image's saved screen instead.
  const plat::TRect r = DisplayRect(node, NoColumn, false);
  // Spans the whole row (NoColumn), not a single cell.
  return {r.Left, r.Top, r.Right, r.Bottom};
}

void TBaseLazyTree::RepaintUnderDragImage(TBaseLazyTree* source, RECT r, bool includeNonClient, bool reshow) {
  if (!HandleAllocated()) return;
  RECT client{};
  GetClientRect(Handle(), &client);
  // Nothing to do if the rect lies outside the client area; otherwise r is clipped to it.
  if (!IntersectRect(&r, &r, &client)) return;
  const bool imageShown = source && source->DragImage().Visible();
  if (imageShown) {
    plat::UniqueHrgn visible(CreateRectRgn(0, 0, 0, 0));
    HDC windowDc = GetDCEx(Handle(), nullptr, DCX_WINDOW | DCX_CACHE | DCX_CLIPCHILDREN | DCX_CLIPSIBLINGS);
    // SYSRGN gives the window's visible region in screen coordinates, which RecaptureBackground
    // uses for its saved screen.
    GetRandomRgn(windowDc, visible.get(), SYSRGN);
    ReleaseDC(Handle(), windowDc);
    source->DragImage().RecaptureBackground(this, r, visible.get(), includeNonClient, reshow);
  }
  // What is not under the image is painted normally.
  plat::UniqueHrgn area(CreateRectRgnIndirect(&r));
  if (imageShown) {
    RECT image = source->DragImage().DragImageRect();
    // The image rect is converted from screen to client coordinates to match the area.
    MapWindowPoints(nullptr, Handle(), reinterpret_cast<POINT*>(&image), 2);
    const plat::UniqueHrgn imageRegion(CreateRectRgnIndirect(&image));
    CombineRgn(area.get(), area.get(), imageRegion.get(), RGN_DIFF);
  }
  if (includeNonClient) {
    RedrawWindow(Handle(), nullptr, nullptr,
                 RDW_INVALIDATE | RDW_VALIDATE | RDW_NOERASE | RDW_NOCHILDREN | RDW_UPDATENOW | RDW_FRAME);
  }
  // RDW_UPDATENOW paints at once, before the image is moved again.
  RedrawWindow(Handle(), nullptr, area.get(), RDW_INVALIDATE | RDW_VALIDATE | RDW_NOERASE | RDW_NOCHILDREN | RDW_UPDATENOW);
}

HRESULT TBaseLazyTree::DragOver(TBaseLazyTree* source, DWORD keyState, TDragState state, POINT pt, DWORD& effect) {
  try {
    // Kept because effect is overwritten before the final suggestion is made.
    const DWORD allowed = effect;
    const plat::TShiftState shift = DragShiftState(keyState);
    POINT client = pt;
    ::ScreenToClient(Handle(), &client);

    // Auto-scroll: the view moves while the mouse is near a border.
    bool scrolled = false;
    TScrollDirections directions = ScrollDirectionsAt(client.x, client.y);
    // Near a border the view waits AutoScrollDelay before it moves.
    if (!directions) {
      autoScrollStartTime_ = 0;
    } else if (autoScrollStartTime_ == 0) {
      // Kept at least 1, because 0 means no wait is running.
      autoScrollStartTime_ = std::max<uint32_t>(timeGetTime(), 1);
    }
    // Unsigned subtraction stays correct across a timeGetTime wrap. For example, with a delay of
    // 300, a start of 1000 and now 1200, 200 < 300, so there is no scroll yet.
    if (directions && timeGetTime() - autoScrollStartTime_ < autoScrollDelay_) directions = 0;
    if (directions) {
      int dx = 0;
      int dy = 0;
      // The vertical step is capped at one client height.
      const int vertical = std::min<int>(scrollBarOptions_->VerticalIncrement(), ClientHeight());
      const int horizontal = scrollBarOptions_->HorizontalIncrement();
      // Scrolling up raises the offset and scrolling down lowers it.
      if (directions & sdUp) dy += vertical;
      if (directions & sdDown) dy -= vertical;
      if (directions & sdLeft) dx += horizontal;
      if (directions & sdRight) dx -= horizontal;
      // While the tree draws its own image, only the non-client area is updated here; the client
      // repaint goes through RepaintUnderDragImage.
      const TScrollUpdateOptions options =
          (DragManager()->HasDropTargetHelper() || !source) ? kDefaultScrollUpdateFlags
                                                            : TScrollUpdateOptions{suoUpdateNCArea};
      const int32_t oldX = offsetX_;
      const int32_t oldY = offsetY_;
      SetOffsets(plat::Point(offsetX_ + dx, offsetY_ + dy), options);
      // Counts as scrolled only if SetOffsets actually moved, which it does not at a scroll limit.
      scrolled = oldX != offsetX_ || oldY != offsetY_;
    }

    THitTestInfo hit;
    HitTest(client.x, client.y, true, hit);
    // In report mode, only the label or normal icon in the main column counts as a hit.
    if (Has(TLTMiscOption::toReportMode) &&
        !(HitOn(hit, htOnItemLabel | htOnNormalIcon) && hit.HitColumn == header_->MainColumn()))
      hit.HitNode = nullptr;
    TDropMode newMode = TDropMode::dmNowhere;
    if (hit.HitNode) {
      newMode = TDropMode::dmOnNode;
      // Above and below are used only off the label and icons, and only with the drop mark option.
      if (!HitOn(hit, htOnItemLabel | htOnNormalIcon | htOnStateIcon) && Has(TLTPaintOption::toShowDropmark)) {
        const plat::TRect row = DisplayRect(hit.HitNode, NoColumn, false);
        newMode = client.y < (row.Top + row.Bottom) / 2 ? TDropMode::dmAbove : TDropMode::dmBelow;
      }
    }

    if (hit.HitNode != dropTargetNode_ || newMode != dropMode_) {
      dropMode_ = newMode;
      if (hit.HitNode != dropTargetNode_) {
        // The expand delay starts over for each new target node.
        StopTimer(kExpandTimer);
        const PLazyNode old = dropTargetNode_;
        dropTargetNode_ = hit.HitNode;
        // Makes sure focusedColumn_ is set before the target rows are repainted.
        if (focusedColumn_ <= NoColumn) focusedColumn_ = header_->MainColumn();
        if (old) RepaintUnderDragImage(source, RowRect(old), false, false);
        if (dropTargetNode_) {
          RepaintUnderDragImage(source, RowRect(dropTargetNode_), false, false);
          if (Has(TLTAutoOption::toAutoDropExpand) && dropTargetNode_->Has(vsHasChildren))
            StartTimer(kExpandTimer, autoExpandDelay_);
        }
      } else if (dropTargetNode_) {
        RepaintUnderDragImage(source, RowRect(dropTargetNode_), false, false);
      }
    } else if (scrolled && HandleAllocated()) {
      RECT clientRect{};
      GetClientRect(Handle(), &clientRect);
      RepaintUnderDragImage(source, clientRect, true, false);
    }
    if (HandleAllocated()) UpdateWindow(Handle());
    // Moves the source tree's own image only if it is visible.
    if (source && source->DragImage().Visible()) source->DragImage().DragTo(pt, false);

    effect = SuggestDropEffect(source, shift, plat::Point(client.x, client.y), allowed);
    // The handler sees the suggested effect and may veto the drop.
    if (!DoDragOver(source, shift, state, plat::Point(client.x, client.y), dropMode_, effect))
      effect = DROPEFFECT_NONE;
    // Tells OLE the view scrolled, whatever the drop effect is.
    if (scrolled) effect |= DROPEFFECT_SCROLL;
    return S_OK;
  } catch (...) {
    return E_UNEXPECTED;
  }
}

void TBaseLazyTree::DragExpandTimer() {
  StopTimer(kExpandTimer);
  PLazyNode node = dropTargetNode_;
  // Only a collapsed node with children is expanded.
  if (!node || !node->Has(vsHasChildren) || node->Has(vsExpanded)) return;
  TBaseLazyTree* source = DragManager()->SourceTree();
  const bool ownImage = !DragManager()->HasDropTargetHelper() && source;
  // The own image is hidden while expanding and repainting, then shown again.
  if (ownImage) source->DragImage().HideDragImage();
  ToggleExpansion(node);
  if (HandleAllocated()) UpdateWindow(Handle());
  if (ownImage) source->DragImage().ShowDragImage();
}

void TBaseLazyTree::DragLeave() {
  StopTimer(kExpandTimer);
  TBaseLazyTree* source = DragManager()->SourceTree();
  if (!DragManager()->HasDropTargetHelper() && source) source->DragImage().HideDragImage();
  if (dropTargetNode_) {
    InvalidateNode(dropTargetNode_);
    dropTargetNode_ = nullptr;
  }
  if (HandleAllocated()) UpdateWindow(Handle());
  DWORD effect = DROPEFFECT_NONE;
  // The handler learns of the leave with a null source, no keys and point (0, 0).
  DoDragOver(nullptr, 0, TDragState::dsDragLeave, plat::Point(0, 0), dropMode_, effect);
}

HRESULT TBaseLazyTree::DragDrop(IDataObject* dataObject, DWORD keyState, POINT pt, DWORD& effect) {
  StopTimer(kExpandTimer);
  StopTimer(kScrollTimer);
  // Auto-scroll state ends with the drop.
  DoStateChange({}, {S::tsScrolling, S::tsScrollPending});
  HRESULT result = S_OK;
  try {
    TBaseLazyTree* source = DragManager()->SourceTree();
    // Reuses DragOver to settle the target, mode and effect at the drop point. A failure there
    // turns into E_FAIL.
    if (FAILED(DragOver(source, keyState, TDragState::dsDragMove, pt, effect))) result = E_FAIL;
    // Only non-scroll bits decide whether anything is dropped.
    if (SUCCEEDED(result) && (effect & ~DROPEFFECT_SCROLL) != DROPEFFECT_NONE) {
      effect &= ~DROPEFFECT_SCROLL;
      const plat::TShiftState shift = DragShiftState(keyState);
      POINT client = pt;
      ::ScreenToClient(Handle(), &client);
      plat::ComPtr<IEnumFORMATETC> enumerator;
      TFormatArray formats;
      bool listed = SUCCEEDED(dataObject->EnumFormatEtc(DATADIR_GET, enumerator.put())) && enumerator &&
                    SUCCEEDED(enumerator->Reset());
      if (listed) {
        FORMATETC format{};
        ULONG fetched = 0;
        while (enumerator->Next(1, &format, &fetched) == S_OK && fetched == 1) {
          formats.push_back(format.cfFormat);
          // Each fetched FORMATETC owns its ptd, which must be freed here.
          if (format.ptd) CoTaskMemFree(format.ptd);
        }
        // If enumeration fails, the handler is not called and the result stays S_OK.
        DoDragDrop(source, dataObject, formats, shift, plat::Point(client.x, client.y), effect, dropMode_);
      }
    } else {
      result = E_FAIL;
    }
  } catch (...) {
    // The drop target mark is cleared whether the drop succeeds or throws.
    if (dropTargetNode_) InvalidateNode(dropTargetNode_);
    dropTargetNode_ = nullptr;
    throw;
  }
  if (dropTargetNode_) InvalidateNode(dropTargetNode_);
  dropTargetNode_ = nullptr;
  return result;
}

}  // namespace lazytree
