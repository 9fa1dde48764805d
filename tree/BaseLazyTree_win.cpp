// TBaseLazyTree: construction and destruction, and the window messages the
// tree's own bookkeeping needs (its timers and the worker's state changes).
#include "tree/BaseLazyTree.h"

#include <cstdlib>

#include "tree/SharedResources_win.h"
#include "tree/Worker_win.h"

namespace lazytree {

TBaseLazyTree::TBaseLazyTree(plat::TComponent* owner) : TCustomControl(owner) {
  EnsureTreeSetUp();
  options_ = std::make_unique<TCustomLazyTreeOptions>(this);
  scrollBarOptions_ = std::make_unique<TScrollBarOptions>(this);
  colors_ = std::make_unique<TLTColors>(this);
  header_ = std::make_unique<TLTHeader>(this);
  PrepareRootNode(0);
  checkImages_ = CheckImageListFor(checkImageKind_);
  SetBounds(Left(), Top(), 200, 100);
  SetTabStop(true);
  SetParentColor(false);
  SetColor(plat::clWindow);
  AcquireWorker();
}

TBaseLazyTree::~TBaseLazyTree() {
  // The worker must have left the tree before any node goes.
  ReleaseWorker(this);
  Destroying();
  Clear();
  if (root_) {
    std::free(root_);
    root_ = nullptr;
  }
}

void TBaseLazyTree::Loaded() {
  TCustomControl::Loaded();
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

void TBaseLazyTree::CreateWnd() {
  DoStateChange({TLazyTreeState::tsWindowCreating});
  TCustomControl::CreateWnd();
  DoStateChange({}, {TLazyTreeState::tsWindowCreating});
  UpdateScrollBars(true);
}

void TBaseLazyTree::WndProc(plat::TMessage& message) {
  // The header band lives in the non-client area and sees every message first.
  if (header_->HandleMessage(message)) return;
  switch (message.Msg) {
    case WM_CHANGESTATE:
      HandleChangeState(message.WParam, message.LParam);
      return;
    case WM_TIMER:
      if (message.WParam == kChangeTimer) {
        FireChange(lastChangedNode_);
        return;
      }
      if (message.WParam == kStructureChangeTimer) {
        FireStructureChange();
        return;
      }
      break;
    case WM_SIZE:
      TCustomControl::WndProc(message);
      UpdateScrollBars(true);
      return;
    default:
      break;
  }
  TCustomControl::WndProc(message);
}

void TBaseLazyTree::Paint() { PaintClientArea(Canvas()); }

}  // namespace lazytree
