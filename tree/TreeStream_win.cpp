// Node records and tree streams: writing nodes with their subtrees, and
// reading them back. Reading first checks the whole run of records (the
// reader in NodeStream.cpp), then builds the new nodes apart from the tree and
// links them in only when every one of them was made, so that damaged input
// changes nothing.
#include <algorithm>
#include <cstring>

#include "platform/core/Assert.h"
#include "platform/io/ReadOnlyStream.h"
#include "tree/BaseLazyTree.h"
#include "tree/TreeError.h"
#include "tree/TreeUpdateScope.h"

namespace lazytree {

namespace {

// Nodes nested deeper than this are refused: the tree's own walks recurse
// over the levels, and a stream from outside must not exhaust the stack.
constexpr uint32_t kMaxLoadedDepth = 2000;
constexpr TTreeError kStreamNestedTooDeep{kStreamDataAfterEnd.code, "Stream data corrupt. Nodes are nested too deeply."};

// A stream that appends to a record buffer from a given start: the owner's
// bytes of a node go straight into the record.
class TRecordAppendStream final : public plat::TStream {
 public:
  explicit TRecordAppendStream(std::vector<uint8_t>& buffer) : buffer_(buffer), start_(buffer.size()) {}
  size_t Read(void* buffer, size_t count) override {
    const size_t available = buffer_.size() - start_ - position_;
    count = std::min(count, available);
    if (count) std::memcpy(buffer, buffer_.data() + start_ + position_, count);
    position_ += count;
    return count;
  }
  size_t Write(const void* buffer, size_t count) override {
    const size_t end = start_ + position_ + count;
    if (end > buffer_.size()) buffer_.resize(end);
    if (count) std::memcpy(buffer_.data() + start_ + position_, buffer, count);
    position_ += count;
    return count;
  }
  int64_t Seek(int64_t offset, plat::SeekOrigin origin) override {
    const auto size = static_cast<int64_t>(buffer_.size() - start_);
    int64_t base = 0;
    if (origin == plat::SeekOrigin::Current) base = static_cast<int64_t>(position_);
    if (origin == plat::SeekOrigin::End) base = size;
    position_ = static_cast<size_t>(std::clamp<int64_t>(base + offset, 0, size));
    return static_cast<int64_t>(position_);
  }
  int64_t Size() override { return static_cast<int64_t>(buffer_.size() - start_); }

 private:
  std::vector<uint8_t>& buffer_;
  size_t start_;
  size_t position_ = 0;
};

// The rest of a stream from its position.
std::vector<uint8_t> ReadRest(plat::TStream& stream) {
  const int64_t left = stream.Size() - stream.Position();
  std::vector<uint8_t> bytes(left > 0 ? static_cast<size_t>(left) : 0);
  if (!bytes.empty()) bytes.resize(stream.Read(bytes.data(), bytes.size()));
  return bytes;
}

}  // namespace

// Builds nodes from a checked run of records.
class TBaseLazyTree::TRecordBuilder {
 public:
  TRecordBuilder(TBaseLazyTree& tree, std::span<const uint8_t> data, int version)
      : tree_(tree), data_(data), version_(version) {}

  void Parse(size_t maxTopLevel) {
    set_ = ReadNodeRecords(data_, version_, maxTopLevel);
    std::vector<uint32_t> depth(set_.Records.size());
    size_t chunk = 0;
    for (size_t i = 0; i < set_.Records.size(); ++i) {
      const int32_t parent = set_.Records[i].Parent;
      if (parent < 0) {
        tops_.push_back(i);
        while (chunk < set_.Chunks.size() && set_.Chunks[chunk].Record < i) ++chunk;
        chunkStarts_.push_back(chunk);
        continue;
      }
      depth[i] = depth[static_cast<size_t>(parent)] + 1;
      if (depth[i] > kMaxLoadedDepth) RaiseTreeError(kStreamNestedTooDeep);
    }
  }

  size_t TopLevelCount() const { return tops_.size(); }
  size_t BytesRead() const { return set_.BytesRead; }

  // Reads top-level record `top` into `into`; its children are appended to
  // those it has. The subtree's own aggregates are set; linking `into` (or
  // repairing its ancestors) is the caller's.
  void BuildInto(size_t top, PLazyNode into) {
    const size_t first = tops_[top];
    const size_t end = top + 1 < tops_.size() ? tops_[top + 1] : set_.Records.size();
    nodes_.assign(end - first, nullptr);
    nodes_[0] = into;
    PLazyNode const olderLast = into->LastChild;
    for (size_t i = first; i < end; ++i) {
      const TNodeRecord& record = set_.Records[i];
      PLazyNode node = into;
      if (i != first) {
        node = tree_.AllocateNode();
        Append(nodes_[static_cast<size_t>(record.Parent) - first], node);
      }
      nodes_[i - first] = node;
      if (record.HasBase) ApplyBase(node, record.Base);
    }
    // The subtree's counts and heights, children before their parents.
    into->TotalCount = 1;
    into->TotalHeight = into->NodeHeight;
    for (size_t i = end; i-- > first + 1;) {
      PLazyNode node = nodes_[i - first];
      if (!node->FirstChild) {
        node->TotalCount = 1;
        node->TotalHeight = node->NodeHeight;
      }
      AddToParentTotals(node);
      tree_.DetermineHiddenChildrenFlag(node);
    }
    for (PLazyNode child = olderLast ? into->FirstChild : nullptr; child; child = child->NextSibling) {
      AddToParentTotals(child);
      if (child == olderLast) break;
    }
    if (into->FirstChild) into->Include(vsHasChildren);
    tree_.DetermineHiddenChildrenFlag(into);
    for (size_t c = chunkStarts_[top]; c < set_.Chunks.size() && set_.Chunks[c].Record < end; ++c) {
      const TNodeChunk& chunk = set_.Chunks[c];
      tree_.ReadNodeChunk(nodes_[chunk.Record - first], version_, chunk.Type, data_.subspan(chunk.Offset, chunk.Size));
    }
  }

  // Every top-level record in a node of its own, not linked into the tree;
  // on a failure every node made is freed again.
  std::vector<PLazyNode> BuildAllDetached() {
    std::vector<PLazyNode> result;
    result.reserve(tops_.size());
    try {
      for (size_t top = 0; top < tops_.size(); ++top) {
        result.push_back(tree_.AllocateNode());
        BuildInto(top, result.back());
      }
    } catch (...) {
      for (PLazyNode node : result) tree_.FreeDetachedSubtree(node);
      throw;
    }
    return result;
  }

 private:
  static void Append(PLazyNode parent, PLazyNode node) {
    node->Parent = parent;
    LinkAsLastChild(parent, node);
    ++parent->ChildCount;
    parent->Include(vsHasChildren);
  }

  static void AddToParentTotals(PLazyNode node) {
    PLazyNode parent = node->Parent;
    parent->TotalCount += node->TotalCount;
    if (parent->Has(vsExpanded) && node->Has(vsVisible)) parent->TotalHeight += node->TotalHeight;
  }

  static void ApplyBase(PLazyNode node, const TNodeBaseData& base) {
    node->States = static_cast<TLazyNodeStates>((node->States & ~kPersistentStatesMask) | base.States);
    // States a node can only have by what the tree does to it now.
    node->Exclude(vsClearingChildren | vsToggling | vsAllChildrenHidden);
    node->NodeHeight = static_cast<uint16_t>(base.NodeHeight);
    node->TotalHeight = node->NodeHeight;
    node->Align = std::min<uint8_t>(base.Align, 100);
    node->CheckState = base.CheckState <= static_cast<uint8_t>(TCheckState::csMixedPressed)
                           ? static_cast<TCheckState>(base.CheckState)
                           : TCheckState::csUncheckedNormal;
    node->CheckType = base.CheckType <= static_cast<uint8_t>(TNodeCheckType::ctButton)
                          ? static_cast<TNodeCheckType>(base.CheckType)
                          : TNodeCheckType::ctNone;
  }

  TBaseLazyTree& tree_;
  std::span<const uint8_t> data_;
  int version_;
  TNodeRecordSet set_;
  std::vector<size_t> tops_;
  std::vector<size_t> chunkStarts_;
  std::vector<PLazyNode> nodes_;
};

void TBaseLazyTree::WriteNodeRecord(TNodeRecordWriter& writer, PLazyNode node) {
  struct Frame {
    PLazyNode node;
    size_t anchor;
    size_t base;
    PLazyNode nextChild;
  };
  std::vector<Frame> frames;
  const auto open = [&](PLazyNode n) {
    if (Has(TLTMiscOption::toInitOnSave)) {
      if (!n->Has(vsInitialized)) InitializeNode(n);
      if (n->Has(vsHasChildren) && n->ChildCount == 0) InitializeChildren(n);
    }
    const bool initialized = n->Has(vsInitialized);
    const size_t anchor = writer.BeginChunk(kAnchorChunk);
    const size_t base = writer.BeginChunk(kBaseChunk);
    TNodeBaseData data;
    // Children are written only for an initialised node, and the count says
    // how many records follow.
    data.ChildCount = initialized ? n->ChildCount : 0;
    data.NodeHeight = n->NodeHeight;
    data.States = n->States;
    data.Align = n->Align;
    data.CheckState = static_cast<uint8_t>(n->CheckState);
    data.CheckType = static_cast<uint8_t>(n->CheckType);
    writer.WriteBaseBody(data);
    frames.push_back({n, anchor, base, initialized ? n->FirstChild : nullptr});
  };
  open(node);
  while (!frames.empty()) {
    if (PLazyNode child = frames.back().nextChild) {
      frames.back().nextChild = child->NextSibling;
      open(child);
      continue;
    }
    const Frame done = frames.back();
    frames.pop_back();
    writer.EndChunk(done.base);
    WriteNodeChunks(writer, done.node);
    writer.EndChunk(done.anchor);
  }
}

void TBaseLazyTree::WriteNodeChunks(TNodeRecordWriter& writer, PLazyNode node) {
  if (!OnSaveNode) return;
  std::vector<uint8_t>& buffer = writer.Buffer();
  const size_t start = writer.BeginChunk(kUserChunk);
  {
    TRecordAppendStream stream(buffer);
    OnSaveNode(this, node == root_ ? nullptr : node, stream);
  }
  // A handler that wrote nothing leaves no chunk at all.
  if (buffer.size() == start + kChunkHeaderSize) {
    buffer.resize(start);
  } else {
    writer.EndChunk(start);
  }
}

bool TBaseLazyTree::ReadNodeChunk(PLazyNode node, int version, int32_t type, std::span<const uint8_t> body) {
  if (type != kUserChunk) return false;
  if (body.empty()) return true;
  if (!OnLoadNode) return false;
  // The handler sees only its chunk: it can neither read into the next one
  // nor leave the reader off its place.
  plat::ReadOnlyMemoryStream stream(body.data(), body.size());
  OnLoadNode(this, node == root_ ? nullptr : node, stream);
  const int64_t read = stream.Position();
  return read > 0 && read == static_cast<int64_t>(body.size());
}

void TBaseLazyTree::FreeDetachedSubtree(PLazyNode node) {
  std::vector<PLazyNode> order{node};
  for (size_t i = 0; i < order.size(); ++i) {
    for (PLazyNode child = order[i]->FirstChild; child; child = child->NextSibling) order.push_back(child);
  }
  for (auto it = order.rbegin(); it != order.rend(); ++it) FreeNode(*it);
}

std::vector<PLazyNode> TBaseLazyTree::BuildDetachedNodes(std::span<const uint8_t> records, int version) {
  TRecordBuilder builder(*this, records, version);
  builder.Parse(SIZE_MAX);
  return builder.BuildAllDetached();
}

std::vector<uint8_t> TBaseLazyTree::NodeRecordsOf(const std::vector<PLazyNode>& nodes) {
  std::vector<uint8_t> bytes;
  TNodeRecordWriter writer(bytes);
  for (PLazyNode node : nodes) WriteNodeRecord(writer, node);
  return bytes;
}

void TBaseLazyTree::WriteNode(plat::TStream& stream, PLazyNode node) {
  const std::vector<uint8_t> bytes = NodeRecordsOf({node});
  if (!bytes.empty()) stream.WriteBuffer(bytes.data(), bytes.size());
}

void TBaseLazyTree::SaveToStream(plat::TStream& stream, PLazyNode node) {
  std::vector<uint8_t> bytes;
  TNodeRecordWriter writer(bytes);
  if (node) {
    WriteTreeStreamHeader(writer, 1);
    WriteNodeRecord(writer, node);
  } else {
    WriteTreeStreamHeader(writer, root_->ChildCount);
    for (PLazyNode child = root_->FirstChild; child; child = child->NextSibling) WriteNodeRecord(writer, child);
  }
  stream.WriteBuffer(bytes.data(), bytes.size());
}

void TBaseLazyTree::SaveToFile(const std::string& fileName) {
  plat::WriteFileAtomically(fileName, [&](plat::TStream& stream) { SaveToStream(stream); });
}

void TBaseLazyTree::LoadFromFile(const std::string& fileName) {
  plat::TFileStream stream(fileName, plat::FileMode::OpenRead, plat::FileShare::DenyWrite);
  LoadFromStream(stream);
}

void TBaseLazyTree::ApplyLoadedSelection(PLazyNode node) {
  // Loaded nodes carry their selected state but are in no selection yet:
  // they join it with multi-selection and lose the state without.
  std::vector<PLazyNode> selected;
  std::vector<PLazyNode> pending{node};
  while (!pending.empty()) {
    PLazyNode n = pending.back();
    pending.pop_back();
    if (n->Has(vsSelected)) {
      n->Exclude(vsSelected);
      selected.push_back(n);
    }
    for (PLazyNode child = n->FirstChild; child; child = child->NextSibling) pending.push_back(child);
  }
  if (Has(TLTSelectionOption::toMultiSelect) && !selected.empty()) AddNodesToSelection(selected, true);
}

void TBaseLazyTree::AddNodeFromStream(plat::TStream& stream, int version, PLazyNode node) {
  QV_ASSERT_IN(kTreeUnit, node != root_, "The root node cannot be loaded from stream.");
  const int64_t start = stream.Position();
  const std::vector<uint8_t> bytes = ReadRest(stream);
  TRecordBuilder builder(*this, bytes, version);
  builder.Parse(1);
  if (builder.TopLevelCount() == 0) RaiseTreeError(kStreamAnchorMissing);

  const uint32_t oldCount = node->TotalCount;
  const uint32_t oldHeight = node->TotalHeight;
  const bool wasVisible = node->Has(vsVisible);
  const uint32_t oldVisible = IsFullyVisible(node) ? 1 + CountVisibleChildren(node) : 0;
  PLazyNode oldLast = node->LastChild;
  try {
    builder.BuildInto(0, node);
  } catch (...) {
    // The children made so far go again; the node keeps its counts.
    while (node->LastChild != oldLast) {
      PLazyNode child = node->LastChild;
      node->LastChild = child->PrevSibling;
      if (node->LastChild) node->LastChild->NextSibling = nullptr; else node->FirstChild = nullptr;
      --node->ChildCount;
      FreeDetachedSubtree(child);
    }
    node->TotalCount = oldCount;
    node->TotalHeight = oldHeight;
    throw;
  }
  stream.SetPosition(start + static_cast<int64_t>(builder.BytesRead()));

  PLazyNode parent = node->Parent;
  PropagateTotalCount(parent, static_cast<int64_t>(node->TotalCount) - oldCount, true);
  if (parent->Has(vsExpanded)) {
    const int64_t before = wasVisible ? oldHeight : 0;
    const int64_t after = node->Has(vsVisible) ? node->TotalHeight : 0;
    PropagateTotalHeight(parent, after - before, true);
  }
  const uint32_t newVisible = IsFullyVisible(node) ? 1 + CountVisibleChildren(node) : 0;
  visibleCount_ = visibleCount_ + newVisible - oldVisible;
  ApplyLoadedSelection(node);
  InvalidatePositionCache();
}

void TBaseLazyTree::LoadFromStream(plat::TStream& stream) {
  if (Has(TLTMiscOption::toReadOnly)) return;
  const int64_t start = stream.Position();
  const std::vector<uint8_t> bytes = ReadRest(stream);
  const TTreeStreamHeader header = ReadTreeStreamHeader(bytes);
  TRecordBuilder builder(*this, std::span<const uint8_t>(bytes).subspan(header.Size), header.Version);
  builder.Parse(header.TopLevelCount);
  const std::vector<PLazyNode> nodes = builder.BuildAllDetached();
  stream.SetPosition(start + static_cast<int64_t>(header.Size + builder.BytesRead()));

  Clear();
  TreeUpdateScope update(*this);
  for (PLazyNode node : nodes) {
    ConnectNode(node, root_, TLTNodeAttachMode::amAddChildLast);
    ApplyLoadedSelection(node);
  }
  InvalidatePositionCache();
  DoNodeCopied(nullptr);
}

}  // namespace lazytree
