// Moving nodes within and between trees, and copy, cut and paste through
// the clipboard: the tree data format carries node records, the reference
// format names the tree of this process they came from.
#include <algorithm>
#include <cstring>

#include "platform/com/ComPtr.h"
#include "platform/core/Assert.h"
#include "platform/io/GlobalMemoryStream.h"
#include "tree/BaseLazyTree.h"
#include "tree/DataObject_win.h"
#include "tree/TreeError.h"
#include "tree/TreeUpdateScope.h"


namespace lazytree {

namespace {

// Climbs by the links only, so it also works across trees.
bool IsInSubtreeOf(PLazyNode node, PLazyNode ancestor) {
  // The walk starts at `node` itself, so a node counts as in its own subtree. It stops before the
  // root, so passing a root as `ancestor` always gives false.
  for (PLazyNode n = node; n && !n->IsRoot(); n = n->Parent) {
    if (n == ancestor) return true;
  }
  return false;
}

// The zeroed medium has tymed TYMED_NULL, so a guard whose GetData failed or never ran releases
// nothing. A filled medium is released when the guard's scope ends.
struct MediumGuard {
  STGMEDIUM medium{};
  ~MediumGuard() {
    if (medium.tymed != TYMED_NULL) ReleaseStgMedium(&medium);
  }
};

// The node records a tree data medium holds. Global memory starts with the
// byte count of the records, which must fit the block.
std::vector<uint8_t> ReadTreeDataMedium(const STGMEDIUM& medium) {
  std::vector<uint8_t> bytes;
  if (medium.tymed == TYMED_HGLOBAL) {
    plat::GlobalMemoryStream stream(medium.hGlobal);
    const auto size = static_cast<size_t>(stream.Size());
    // A block of under 4 bytes cannot even hold the record count.
    if (size < 4) RaiseTreeError(kStreamAnchorMissing);
    const size_t count = ReadUInt32LE(stream.Memory());
    // The count is checked against `size - 4` instead of adding 4 to it, so a very large count
    // cannot wrap. For a 10-byte block, a count of 7 raises and a count of 6 copies bytes 4 to 9.
    if (count > size - 4) RaiseTreeError(kStreamDataAfterEnd);
    bytes.assign(stream.Memory() + 4, stream.Memory() + 4 + count);
  } else if (medium.tymed == TYMED_ISTREAM && medium.pstm) {
    LARGE_INTEGER zero{};
    // The stream is rewound because its position may be anywhere. The result of the seek is not
    // checked.
    medium.pstm->Seek(zero, STREAM_SEEK_SET, nullptr);
    uint8_t buffer[65536];
    for (;;) {
      ULONG read = 0;
      // Reads 64 KiB at a time until a read fails or returns nothing. A failed read ends the loop
      // and keeps the bytes gathered so far, without raising.
      if (FAILED(medium.pstm->Read(buffer, sizeof(buffer), &read)) || read == 0) break;
      bytes.insert(bytes.end(), buffer, buffer + read);
    }
  } else {
    // Only global memory and stream media are read; any other medium raises.
    RaiseTreeError(kClipboardFailed);
  }
  return bytes;
}

}  // namespace

// The reference is a 4-byte process id followed by the raw tree pointer. A pointer is only
// meaningful inside the process that wrote it, so data from another process gives null. IsLiveTree
// then rejects a tree that is no longer live.
TBaseLazyTree* TBaseLazyTree::TreeFromReference(const uint8_t* data, size_t size) {
  if (!data || size < 4 + sizeof(TBaseLazyTree*)) return nullptr;
  if (ReadUInt32LE(data) != GetCurrentProcessId()) return nullptr;
  TBaseLazyTree* tree = nullptr;
  std::memcpy(&tree, data + 4, sizeof(tree));
  return IsLiveTree(tree) ? tree : nullptr;
}

// Without a handler the copy is allowed. A handler refuses it by setting `allowed` to false.
bool TBaseLazyTree::DoNodeCopying(PLazyNode node, PLazyNode target) {
  bool allowed = true;
  if (OnNodeCopying) OnNodeCopying(this, node, target, allowed);
  return allowed;
}

void TBaseLazyTree::DoNodeCopied(PLazyNode node) {
  if (OnNodeCopied) OnNodeCopied(this, node);
}

// Like DoNodeCopying: without a handler the move is allowed, and a handler refuses it by setting
// `allowed` to false.
bool TBaseLazyTree::DoNodeMoving(PLazyNode node, PLazyNode target) {
  bool allowed = true;
  if (OnNodeMoving) OnNodeMoving(this, node, target, allowed);
  return allowed;
}

void TBaseLazyTree::DoNodeMoved(PLazyNode node) {
  if (OnNodeMoved) OnNodeMoved(this, node);
}

// Moves `source`, or with `childrenOnly` just its children, next to or under `target`. `target`
// may be in this tree or another one. Nothing happens for amNoWhere, a null source, the root or a
// read-only tree.
void TBaseLazyTree::MoveNode(PLazyNode source, PLazyNode target, TLTNodeAttachMode mode, bool childrenOnly) {
  using M = TLTNodeAttachMode;
  QV_ASSERT_IN(kTreeUnit, !source || TreeOfNode(source) == this, "The source tree must contain the source node.");
  if (mode == M::amNoWhere || !source || source == root_ || Has(TLTMiscOption::toReadOnly)) return;
  // A node cannot go next to or under itself. The one exception is moving its own children before
  // or after it.
  if (target == source && !(childrenOnly && (mode == M::amInsertBefore || mode == M::amInsertAfter))) return;
  // A null target means the first place under this tree's root.
  if (!target) {
    target = root_;
    mode = M::amAddChildFirst;
  }
  TBaseLazyTree* targetTree = TreeOfNode(target);
  const bool rootTarget = target == targetTree->root_;
  // The root has no siblings, so insert-before becomes first child and insert-after becomes last
  // child.
  if (rootTarget) {
    if (mode == M::amInsertBefore) mode = M::amAddChildFirst;
    if (mode == M::amInsertAfter) mode = M::amAddChildLast;
  } else if (!target->Has(vsInitialized)) {
    targetTree->InitializeNode(target);
  } else if (target->Has(vsHasChildren) && target->ChildCount == 0) {
    targetTree->InitializeChildren(target);
  }

  bool sourceGone = false;
  // For a root target the handler is given null.
  const bool allowed = DoNodeMoving(source, rootTarget ? nullptr : target);
  if (allowed) {
    std::vector<PLazyNode> moving;
    if (childrenOnly) {
      for (PLazyNode child = source->FirstChild; child; child = child->NextSibling) moving.push_back(child);
      // With amAddChildFirst, each child goes to the front. Reversing keeps their order: for A,B,C
      // the loop connects C, then B before it, then A.
      if (mode == M::amAddChildFirst) std::reverse(moving.begin(), moving.end());
    } else {
      moving.push_back(source);
    }
    if (targetTree == this) {
      // Moving a node into its own subtree would cut it off from the tree. The self-target case
      // that got past the earlier check is allowed here.
      if (IsInSubtreeOf(target, source) && target != source) RaiseTreeError(kMoveIntoOwnChild);
      for (PLazyNode node : moving) {
        DisconnectNode(node, true, !childrenOnly);
        ConnectNode(node, target, mode);
        DoNodeMoved(node);
      }
    } else {
      // Across trees the nodes are not relinked. They are written to records, rebuilt in the
      // target tree, and the originals are removed afterwards.
      const std::vector<uint8_t> records = NodeRecordsOf(moving);
      {
        TreeUpdateScope update(*targetTree);
        for (PLazyNode node : targetTree->BuildDetachedNodes(records, kNodeStreamVersion)) {
          targetTree->ConnectNode(node, target, mode);
          targetTree->ApplyLoadedSelection(node);
          DoNodeMoved(node);
        }
        // The target tree's update scope closes here, before the source tree's removal begins.
        targetTree->InvalidatePositionCache();
      }
      // This scope covers the removal and lasts to the end of the method.
      TreeUpdateScope update(*this);
      if (childrenOnly) {
        RemoveChildren(source, true);
      } else {
        RemoveNode(source, true);
        sourceGone = true;
      }
    }
  }

  // The position cache is invalidated even when the handler refused the move.
  InvalidatePositionCache();
  // The repaint is left to the outer update when one is still open.
  if (allowed && updateCount_ == 0) {
    ValidatePositionCache();
    UpdateScrollBars(true);
    if (HandleAllocated()) Invalidate();
    if (targetTree != this && targetTree->HandleAllocated()) targetTree->Invalidate();
  }
  // A node that went with the move is not handed to the event.
  NotifyStructureChange(sourceGone ? nullptr : source, TChangeReason::crNodeMoved);
}

// Clears the clipboard mark from every marked node and drops both pending states. It does nothing
// when neither copy nor cut is pending.
void TBaseLazyTree::CancelClipboardFlags() {
  if (!HasState(TLazyTreeState::tsCopyPending) && !HasState(TLazyTreeState::tsCutPending)) return;
  for (PLazyNode node : SortedClipboardSet(false)) node->Exclude(vsInClipboard);
  DoStateChange({}, {TLazyTreeState::tsCopyPending, TLazyTreeState::tsCutPending});
  if (HandleAllocated()) Invalidate();
}

// Removes every node still marked for the clipboard, then clears the cut state. It does nothing
// unless a cut is pending.
void TBaseLazyTree::FinishCut() {
  if (!HasState(TLazyTreeState::tsCutPending)) return;
  // Found before any goes; a flagged node below another goes with it.
  const std::vector<PLazyNode> nodes = SortedClipboardSet(true);
  {
    TreeUpdateScope update(*this);
    for (PLazyNode node : nodes) RemoveNode(node, true);
  }
  DoStateChange({}, {TLazyTreeState::tsCutPending});
}

// Appends up to two global blocks to `formats`, and the caller owns them. The tree data block is
// only added when there are records and the block could be allocated. The reference is always
// attempted; with 8-byte pointers it is 12 bytes.
void TBaseLazyTree::RenderClipboardFormats(const std::vector<PLazyNode>& nodes,
                                           std::vector<std::pair<UINT, HGLOBAL>>& formats) {
  const std::vector<uint8_t> records = NodeRecordsOf(nodes);
  if (!records.empty()) {
    if (HGLOBAL memory = NewTreeDataBlock(records)) formats.emplace_back(TreeDataClipboardFormat(), memory);
  }
  uint8_t reference[4 + sizeof(TBaseLazyTree*)];
  const uint32_t process = GetCurrentProcessId();
  TBaseLazyTree* self = this;
  std::memcpy(reference, &process, 4);
  std::memcpy(reference + 4, &self, sizeof(self));
  if (HGLOBAL memory = GlobalCopyOf(reference, sizeof(reference))) {
    formats.emplace_back(ReferenceClipboardFormat(), memory);
  }
}

// Renders the marked nodes and places them on the clipboard. It gives false when the clipboard
// cannot be opened, emptied or given every format.
bool TBaseLazyTree::PlaceOnClipboard() {
  std::vector<std::pair<UINT, HGLOBAL>> formats;
  RenderClipboardFormats(SortedClipboardSet(true), formats);
  // Another program may hold the clipboard open for a moment.
  bool opened = false;
  // Tries up to 10 times, 10 ms apart, which is about 100 ms in all.
  for (int attempt = 0; attempt < 10 && !opened; ++attempt) {
    opened = OpenClipboard(HandleAllocated() ? Handle() : nullptr) != 0;
    if (!opened) Sleep(10);
  }
  if (!opened) {
    // The clipboard never took these blocks, so they are freed here.
    for (auto& [format, memory] : formats) GlobalFree(memory);
    return false;
  }
  bool placed = EmptyClipboard() != 0;
  // A block accepted by SetClipboardData belongs to the clipboard. Once emptying or any placement
  // fails, that block and every later one are freed here instead.
  for (auto& [format, memory] : formats) {
    if (placed && SetClipboardData(format, memory)) continue;
    GlobalFree(memory);
    placed = false;
  }
  CloseClipboard();
  return placed;
}

// Only enabled, selected nodes are marked. With none, the earlier marks and state stay as they
// were.
void TBaseLazyTree::MarkForClipboard(TLazyTreeState pending) {
  std::vector<PLazyNode> marked;
  for (PLazyNode node : selection_) {
    if (node && !node->Has(vsDisabled)) marked.push_back(node);
  }
  if (marked.empty()) return;
  const std::vector<PLazyNode> previous = SortedClipboardSet(false);
  for (PLazyNode node : previous) node->Exclude(vsInClipboard);
  // The marks are set before placing because PlaceOnClipboard renders the marked set.
  for (PLazyNode node : marked) node->Include(vsInClipboard);
  bool placed = false;
  // Emptying the clipboard reports a change to this tree. While this flag is set,
  // ClipboardEmptiedByOther ignores that report and does not cancel the new marks.
  placingOnClipboard_ = true;
  try {
    placed = PlaceOnClipboard();
  } catch (...) {
    placingOnClipboard_ = false;
    // On an exception, or when placing fails, the previous marks are restored in place of the new
    // ones.
    for (PLazyNode node : marked) node->Exclude(vsInClipboard);
    for (PLazyNode node : previous) node->Include(vsInClipboard);
    throw;
  }
  placingOnClipboard_ = false;
  if (!placed) {
    for (PLazyNode node : marked) node->Exclude(vsInClipboard);
    for (PLazyNode node : previous) node->Include(vsInClipboard);
    return;
  }
  const TLazyTreeState other =
      pending == TLazyTreeState::tsCopyPending ? TLazyTreeState::tsCutPending : TLazyTreeState::tsCopyPending;
  // Copy and cut pending exclude each other.
  DoStateChange({pending}, {other});
  if (HandleAllocated()) Invalidate();
}

void TBaseLazyTree::CopyToClipboard() { MarkForClipboard(TLazyTreeState::tsCopyPending); }

// A read-only tree can copy but not cut.
void TBaseLazyTree::CutToClipboard() {
  if (Has(TLTMiscOption::toReadOnly)) return;
  MarkForClipboard(TLazyTreeState::tsCutPending);
}

void TBaseLazyTree::ClipboardEmptiedByOther() {
  if (!placingOnClipboard_) CancelClipboardFlags();
}

// A read-only tree gives false without touching the clipboard.
bool TBaseLazyTree::PasteFromClipboard() {
  if (Has(TLTMiscOption::toReadOnly)) return false;
  plat::ComPtr<IDataObject> data;
  if (FAILED(OleGetClipboard(data.put())) || !data) RaiseTreeError(kClipboardFailed);

  // The reference format tells whether the data came from a tree in this process. Only then can a
  // pending cut be done as a move rather than a copy.
  TBaseLazyTree* source = nullptr;
  {
    FORMATETC format{static_cast<CLIPFORMAT>(ReferenceClipboardFormat()), nullptr, DVASPECT_CONTENT, -1,
                     TYMED_HGLOBAL};
    MediumGuard guard;
    if (SUCCEEDED(data->GetData(&format, &guard.medium)) && guard.medium.tymed == TYMED_HGLOBAL) {
      plat::GlobalMemoryStream stream(guard.medium.hGlobal);
      source = TreeFromReference(stream.Memory(), static_cast<size_t>(stream.Size()));
    }
  }
  const bool result = InsertNodeData(source, data.get(), focusedNode_, defaultPasteMode_,
                                     source && source->HasState(TLazyTreeState::tsCutPending));
  // For a paste into its own tree only the cut state is cleared. A source tree whose cut was
  // copied here removes its marked nodes, and one with only a copy pending is left as it is.
  if (source == this) {
    DoStateChange({}, {TLazyTreeState::tsCutPending});
  } else if (source) {
    source->FinishCut();
  }
  return result;
}

// Gives whether the data object offers the tree data format in either medium. A read-only tree
// only reports that, and adds nothing.
bool TBaseLazyTree::InsertNodeData(TBaseLazyTree* source, IDataObject* dataObject, PLazyNode target,
                                   TLTNodeAttachMode mode, bool optimized) {
  using M = TLTNodeAttachMode;
  const auto format = static_cast<CLIPFORMAT>(TreeDataClipboardFormat());
  FORMATETC global{format, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  FORMATETC stream{format, nullptr, DVASPECT_CONTENT, -1, TYMED_ISTREAM};
  const bool offered =
      dataObject && (dataObject->QueryGetData(&global) == S_OK || dataObject->QueryGetData(&stream) == S_OK);
  if (!offered || Has(TLTMiscOption::toReadOnly)) return offered;

  if (!target) target = root_;
  if (target == root_) {
    if (mode == M::amInsertBefore) mode = M::amAddChildFirst;
    if (mode == M::amInsertAfter) mode = M::amAddChildLast;
  }
  TreeUpdateScope update(*this);
  // The optimized path moves the source tree's nodes rather than copying them. It moves the
  // selection during a drag and the marked set otherwise.
  if (optimized && source) {
    std::vector<PLazyNode> nodes = source->HasState(TLazyTreeState::tsOLEDragging) ? source->SortedSelection(true)
                                                                                   : source->SortedClipboardSet(true);
    // For amAddChildFirst and amInsertAfter, each node lands right beside the target. Feeding them
    // reversed keeps their order; amInsertBefore and amAddChildLast keep it as given.
    if (mode != M::amInsertBefore && mode != M::amAddChildLast) std::reverse(nodes.begin(), nodes.end());
    for (PLazyNode node : nodes) {
      // A node that is the target or one of its ancestors is skipped, because moving it would put
      // it into its own subtree.
      if (!IsInSubtreeOf(target, node)) source->MoveNode(node, target, mode, false);
    }
    return true;
  }

  std::vector<uint8_t> records;
  {
    MediumGuard guard;
    FORMATETC either{format, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL | TYMED_ISTREAM};
    if (FAILED(dataObject->GetData(&either, &guard.medium))) RaiseTreeError(kClipboardFailed);
    records = ReadTreeDataMedium(guard.medium);
  }
  const std::vector<PLazyNode> nodes = BuildDetachedNodes(records, kNodeStreamVersion);
  // Data from this tree is reported as a copy, and data from anywhere else as an addition.
  const TChangeReason reason = source == this ? TChangeReason::crNodeCopied : TChangeReason::crNodeAdded;
  size_t next = 0;
  try {
    for (; next < nodes.size(); ++next) {
      PLazyNode node = nodes[next];
      // The node is linked before the handler is asked, so a refused node is removed again. The
      // change is then reported with null.
      ConnectNode(node, target, mode);
      ApplyLoadedSelection(node);
      InvalidatePositionCache();
      if (DoNodeCopying(node, target == root_ ? nullptr : target)) {
        DoNodeCopied(node);
      } else {
        RemoveNode(node, true);
        node = nullptr;
      }
      NotifyStructureChange(node, reason);
      // With amInsertAfter the next node follows the last one placed. For A and B after T, the
      // order becomes T, A, B.
      if (mode == M::amInsertAfter && node) target = node;
    }
  } catch (...) {
    // The nodes not linked yet are not the tree's.
    for (size_t i = next + 1; i < nodes.size(); ++i) FreeDetachedSubtree(nodes[i]);
    throw;
  }
  return true;
}

}  // namespace lazytree
