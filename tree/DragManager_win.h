// The tree's partner in OLE drag and drop: the drop target registered for the
// tree window, the drop source of drags started from the tree, and the
// feeder of the shell's drag image service.
#pragma once

#include <windows.h>

#include <ole2.h>
#include <shlobj.h>

#include <atomic>

#include "platform/com/ComPtr.h"

namespace lazytree {

class TBaseLazyTree;

// {C4B25559-14DA-446B-8901-0C879000EB16}
inline constexpr IID IID_ILTDragManager = {
    0xC4B25559, 0x14DA, 0x446B, {0x89, 0x01, 0x0C, 0x87, 0x90, 0x00, 0xEB, 0x16}};

// What the tree asks of its drag manager. Never marshalled: the tree and
// the manager always share a process and a thread.
class ILTDragManager : public IUnknown {
 public:
  virtual void CancelDropTargetHelper() = 0;
  // The data object of the drag over the window, or a new one of the tree.
  virtual plat::ComPtr<IDataObject> DataObject() = 0;
  // The tree the dragged data came from, when it is one of this process.
  virtual TBaseLazyTree* SourceTree() = 0;
  virtual bool HasDropTargetHelper() = 0;
  virtual bool IsDropTarget() = 0;
};

class TLTDragManager final : public ILTDragManager, public IDropTarget, public IDropSource {
 public:
  // One reference for the caller.
  explicit TLTDragManager(TBaseLazyTree* tree);

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;

  void CancelDropTargetHelper() override;
  plat::ComPtr<IDataObject> DataObject() override;
  TBaseLazyTree* SourceTree() override { return dragSource_; }
  bool HasDropTargetHelper() override { return dropTargetHelper_ != nullptr; }
  bool IsDropTarget() override { return isDropTarget_; }
  // The data object drags from the tree carry.
  void SetDataObject(IDataObject* dataObject) { dataObject_ = plat::ComPtr<IDataObject>(dataObject); }
  // The tree holds its manager until it goes; the manager may outlive it in
  // OLE's hands.
  void ForgetTree() { tree_ = nullptr; }

  HRESULT STDMETHODCALLTYPE DragEnter(IDataObject* dataObject, DWORD keyState, POINTL point,
                                      DWORD* effect) override;
  HRESULT STDMETHODCALLTYPE DragOver(DWORD keyState, POINTL point, DWORD* effect) override;
  HRESULT STDMETHODCALLTYPE DragLeave() override;
  HRESULT STDMETHODCALLTYPE Drop(IDataObject* dataObject, DWORD keyState, POINTL point, DWORD* effect) override;

  HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL escapePressed, DWORD keyState) override;
  HRESULT STDMETHODCALLTYPE GiveFeedback(DWORD effect) override;

  // Switches the shell's drop-target service off (as when it cannot be made).
  void DropTargetHelperUnavailable() { dropTargetHelper_.reset(); }

 private:
  ~TLTDragManager();
  bool UsesHelper() const { return dropTargetHelper_ && fullDragging_; }

  std::atomic<ULONG> refs_{1};
  TBaseLazyTree* tree_;
  TBaseLazyTree* dragSource_ = nullptr;
  bool isDropTarget_ = false;
  plat::ComPtr<IDataObject> dataObject_;
  plat::ComPtr<IDropTargetHelper> dropTargetHelper_;
  bool fullDragging_ = false;
};

}  // namespace lazytree
