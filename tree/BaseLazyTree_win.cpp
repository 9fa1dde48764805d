// TBaseLazyTree: construction and destruction, and the window messages the
// tree's own bookkeeping needs (its timers and the worker's state changes).
#include "tree/BaseLazyTree.h"

#include <cstdlib>

#include "tree/DataObject_win.h"
#include "tree/DragImage_win.h"
#include "tree/DragManager_win.h"
#include "tree/SharedResources_win.h"
#include "tree/Worker_win.h"

namespace lazytree {

TBaseLazyTree::TBaseLazyTree(plat::TComponent* owner) : TCustomControl(owner) {
  EnsureTreeSetUp();
  options_ = std::make_unique<TCustomLazyTreeOptions>(this);
  scrollBarOptions_ = std::make_unique<TScrollBarOptions>(this);
  colors_ = std::make_unique<TLTColors>(this);
  header_ = std::make_unique<TLTHeader>(this);
  clipboardFormats_ = std::make_unique<TClipboardFormats>(this);
  dragImage_ = std::make_unique<TLTDragImage>(this);
  RegisterLiveTree(this);
  PrepareRootNode(0);
  checkImages_ = CheckImageListFor(checkImageKind_);
  // The tree has no caption for its name to become; it paints every pixel
  // itself.
  SetControlStyle((ControlStyle() & ~plat::TControlStyle{plat::csSetCaption}) | plat::csCaptureMouse |
                  plat::csOpaque | plat::csReplicatable | plat::csDisplayDragImage | plat::csReflector);
  SetBounds(Left(), Top(), 200, 100);
  SetTabStop(true);
  SetParentColor(false);
  SetColor(plat::clWindow);
  AcquireWorker();
}

TBaseLazyTree::~TBaseLazyTree() {
  // The worker must have left the tree before any node goes.
  ReleaseWorker(this);
  // No data object or drag manager that outlives the tree may reach it.
  UnregisterLiveTree(this);
  if (auto* own = dynamic_cast<TLTDragManager*>(dragManager_.get())) own->ForgetTree();
  dragManager_.reset();
  Destroying();
  // Ends the panning's timer, capture and cursor while the window is there.
  StopWheelPanning();
  // An open editor goes first: it may still reach its node.
  CancelEditNode();
  editLink_ = nullptr;
  Clear();
  if (root_) {
    std::free(root_);
    root_ = nullptr;
  }
}

void TBaseLazyTree::Loaded() {
  TCustomControl::Loaded();
  // Columns made while loading kept their raw positions; now they get their
  // places and left edges. Also without columns: a load that removed its
  // columns again must not leave the order waiting to be fixed.
  header_->Columns().RebuildPositionArray();
  // A main column read before (or without) its columns was taken raw.
  header_->ClampMainColumn();
  if (HasState(TLazyTreeState::tsNeedRootCountUpdate)) {
    DoStateChange({}, {TLazyTreeState::tsNeedRootCountUpdate});
    const uint32_t count = root_->ChildCount;
    root_->ChildCount = 0;
    const TLTMiscOptions misc = options_->MiscOptions();
    BeginUpdate();
    try {
      // The stored count applies even to a read-only tree.
      options_->SetMiscOptions(misc - TLTMiscOptions{TLTMiscOption::toReadOnly});
      SetChildCount(nullptr, count);
      options_->SetMiscOptions(misc);
    } catch (...) {
      options_->SetMiscOptions(misc);
      EndUpdate();
      throw;
    }
    EndUpdate();
  }
}

void TBaseLazyTree::CreateParams(plat::TCreateParams& params) {
  TCustomControl::CreateParams(params);
  params.Style |= WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
  // The scroll bars are not styles of the new window: UpdateScrollBars
  // shows each one only when there is content to scroll.
  if (Has(TLTMiscOption::toFullRepaintOnResize))
    params.ClassStyle |= CS_HREDRAW | CS_VREDRAW;
  else
    params.ClassStyle &= ~static_cast<UINT>(CS_HREDRAW | CS_VREDRAW);
  // A single border is the sunken client edge (the platform is always 3-D).
  params.Style &= ~static_cast<DWORD>(WS_BORDER);
  params.ExStyle &= ~static_cast<DWORD>(WS_EX_CLIENTEDGE);
  if (borderStyle_ == plat::bsSingle) params.ExStyle |= WS_EX_CLIENTEDGE;
}

void TBaseLazyTree::CreateWnd() {
  DoStateChange({TLazyTreeState::tsWindowCreating});
  try {
    TCustomControl::CreateWnd();
  } catch (...) {
    DoStateChange({}, {TLazyTreeState::tsWindowCreating});
    throw;
  }
  DoStateChange({}, {TLazyTreeState::tsWindowCreating});
  ThemeAwareChanged();
  if (header_->Has(TLTHeaderOption::hoAutoResize)) header_->Columns().FitAutoSizeColumn(false);
  // The button bitmaps and the line brush are built on first use, after
  // the colours and styles a new window may still receive.
  if (Has(TLTMiscOption::toAcceptOLEDrop) && !(ComponentState() & plat::csDesigning)) {
    plat::ComPtr<IDropTarget> target = plat::ComPtr<ILTDragManager>(DragManager()).As<IDropTarget>();
    RegisterDragDrop(Handle(), target.get());
  }
  UpdateScrollBars(true);
}

void TBaseLazyTree::WndProc(plat::TMessage& message) {
  // The header band lives in the non-client area and sees every message
  // first; only the cursor stays with the panning that owns it.
  const bool panning = HasState(TLazyTreeState::tsWheelPanning) || HasState(TLazyTreeState::tsWheelScrolling);
  if (!(message.Msg == WM_SETCURSOR && panning) && header_->HandleMessage(message)) return;
  switch (message.Msg) {
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
    case WM_NCMBUTTONDOWN:
      if (!Focused() && CanFocus()) SetFocus();
      break;
    default: break;
  }
  if (HandleWindowMessage(message)) return;
  TCustomControl::WndProc(message);
}

void TBaseLazyTree::Paint() { PaintClientArea(Canvas()); }

}  // namespace lazytree
