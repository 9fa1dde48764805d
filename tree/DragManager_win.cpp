// TLTDragManager: forwards every OLE drag call to the tree and keeps what
// belongs to the drag over the window.
#include "tree/DragManager_win.h"

#include "tree/BaseLazyTree.h"
#include "tree/DataObject_win.h"

namespace lazytree {

TLTDragManager::TLTDragManager(TBaseLazyTree* tree) : tree_(tree) {
  // Without the shell's service drags work all the same, with no shell image.
  if (FAILED(CoCreateInstance(CLSID_DragDropHelper, nullptr, CLSCTX_INPROC_SERVER, IID_IDropTargetHelper,
                              dropTargetHelper_.put_void())))
    dropTargetHelper_.reset();
}

TLTDragManager::~TLTDragManager() = default;

// IUnknown gets the ILTDragManager pointer, so every query for it yields the same identity; each
// success adds one reference.
HRESULT TLTDragManager::QueryInterface(REFIID iid, void** object) {
  if (!object) return E_POINTER;
  if (iid == IID_IUnknown || iid == IID_ILTDragManager) {
    *object = static_cast<ILTDragManager*>(this);
  } else if (iid == IID_IDropTarget) {
    *object = static_cast<IDropTarget*>(this);
  } else if (iid == IID_IDropSource) {
    *object = static_cast<IDropSource*>(this);
  } else {
    *object = nullptr;
    return E_NOINTERFACE;
  }
  AddRef();
  return S_OK;
}

ULONG TLTDragManager::AddRef() { return ++refs_; }

ULONG TLTDragManager::Release() {
  const ULONG left = --refs_;
  // The destructor is private, so the last Release is the only way the object is deleted.
  if (left == 0) delete this;
  return left;
}

void TLTDragManager::CancelDropTargetHelper() {
  if (UsesHelper()) dropTargetHelper_->DragLeave();
}

plat::ComPtr<IDataObject> TLTDragManager::DataObject() {
  // The drag's own data object comes first; otherwise the tree's, then a new TLTDataObject. A
  // newly made object is not stored.
  if (dataObject_) return dataObject_;
  if (!tree_) return nullptr;
  plat::ComPtr<IDataObject> created = tree_->DoCreateDataObject();
  if (created) return created;
  return plat::ComPtr<IDataObject>::Attach(new TLTDataObject(tree_, false));
}

HRESULT TLTDragManager::DragEnter(IDataObject* dataObject, DWORD keyState, POINTL point, DWORD* effect) {
  if (!effect) return E_INVALIDARG;
  // Keeps a reference until DragLeave or Drop.
  dataObject_ = plat::ComPtr<IDataObject>(dataObject);
  isDropTarget_ = true;
  BOOL full = FALSE;
  SystemParametersInfoW(SPI_GETDRAGFULLWINDOWS, 0, &full, 0);
  // The shell's service is used only with full-window dragging, as UsesHelper requires.
  fullDragging_ = full != FALSE;
  // Lifts a window-update lock so that the tree can paint its drop feedback.
  if (!fullDragging_) LockWindowUpdate(nullptr);
  POINT screen{point.x, point.y};
  if (UsesHelper() && tree_) dropTargetHelper_->DragEnter(tree_->Handle(), dataObject, &screen, *effect);
  dragSource_ = TreeFromDataObject(dataObject);
  // Without a tree the drop is refused.
  if (!tree_) {
    *effect = DROPEFFECT_NONE;
    return S_OK;
  }
  return tree_->DragEnter(keyState, screen, *effect);
}

HRESULT TLTDragManager::DragOver(DWORD keyState, POINTL point, DWORD* effect) {
  if (!effect) return E_INVALIDARG;
  POINT screen{point.x, point.y};
  if (UsesHelper()) dropTargetHelper_->DragOver(&screen, *effect);
  if (!tree_) {
    *effect = DROPEFFECT_NONE;
    return S_OK;
  }
  // Each DragOver reports the source tree found in DragEnter.
  return tree_->DragOver(dragSource_, keyState, TBaseLazyTree::TDragState::dsDragMove, screen, *effect);
}

HRESULT TLTDragManager::DragLeave() {
  // The service, the tree and the stored drag state are all cleared, so the next DragEnter starts
  // fresh.
  if (UsesHelper()) dropTargetHelper_->DragLeave();
  if (tree_) tree_->DragLeave();
  isDropTarget_ = false;
  dragSource_ = nullptr;
  dataObject_.reset();
  return S_OK;
}

HRESULT TLTDragManager::Drop(IDataObject* dataObject, DWORD keyState, POINTL point, DWORD* effect) {
  if (!effect) return E_INVALIDARG;
  POINT screen{point.x, point.y};
  // The shell's service hears of the drop before the tree handles it.
  if (UsesHelper()) dropTargetHelper_->Drop(dataObject, &screen, *effect);
  HRESULT result = S_OK;
  try {
    result = tree_ ? tree_->DragDrop(dataObject, keyState, screen, *effect) : E_FAIL;
  } catch (...) {
    // The drop ends here: OLE cannot carry an exception back.
    result = E_UNEXPECTED;
  }
  // The drag state is cleared even when the tree failed or threw.
  isDropTarget_ = false;
  dragSource_ = nullptr;
  dataObject_.reset();
  return result;
}

HRESULT TLTDragManager::QueryContinueDrag(BOOL escapePressed, DWORD keyState) {
  const bool left = (keyState & MK_LBUTTON) != 0;
  const bool right = (keyState & MK_RBUTTON) != 0;
  // Escape or both buttons held cancels; both buttons released drops; one button held keeps
  // dragging.
  if (escapePressed || (left && right)) return DRAGDROP_S_CANCEL;
  if (!left && !right) return DRAGDROP_S_DROP;
  return S_OK;
}

// The system cursors show the effect.
HRESULT TLTDragManager::GiveFeedback(DWORD) { return DRAGDROP_S_USEDEFAULTCURSORS; }

}  // namespace lazytree
