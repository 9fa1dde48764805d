// INTERIM, to be replaced when the node stream and clipboard transfer are
// merged in: the least of them that dragging needs to build and run. The
// node writer here writes the structure (anchor and base chunks) only: no
// user chunk and no caption chunk.
#include <cstdint>

#include "platform/io/Stream.h"
#include "tree/BaseLazyTree.h"

namespace lazytree {
namespace {

// Writes a chunk header whose size is filled in by the returned closer.
int64_t BeginChunk(plat::TStream& stream, int32_t type) {
  const int64_t start = stream.Position();
  const int32_t header[2] = {type, 0};
  stream.WriteBuffer(header, sizeof header);
  return start;
}

void EndChunk(plat::TStream& stream, int64_t start) {
  const int64_t end = stream.Position();
  const int32_t size = static_cast<int32_t>(end - start - 8);
  stream.SetPosition(start + 4);
  stream.WriteBuffer(&size, sizeof size);
  stream.SetPosition(end);
}

}  // namespace

void TBaseLazyTree::CancelClipboardFlags() {
  if (!HasState(TLazyTreeState::tsCopyPending) && !HasState(TLazyTreeState::tsCutPending)) return;
  for (PLazyNode node = root_->FirstChild; node; node = NextNodeRaw(node)) node->Exclude(vsInClipboard);
  DoStateChange({}, {TLazyTreeState::tsCopyPending, TLazyTreeState::tsCutPending});
}

void TBaseLazyTree::WriteNode(plat::TStream& stream, PLazyNode node) {
  const int64_t anchor = BeginChunk(stream, 1);
  const int64_t base = BeginChunk(stream, 2);
  const uint32_t childCount = node->ChildCount;
  const uint32_t height = node->NodeHeight;
  const uint16_t states = static_cast<uint16_t>(node->States & 0xDDE9);
  const uint8_t small[3] = {node->Align, static_cast<uint8_t>(node->CheckState), static_cast<uint8_t>(node->CheckType)};
  const uint32_t reserved = 0;
  stream.WriteBuffer(&childCount, 4);
  stream.WriteBuffer(&height, 4);
  stream.WriteBuffer(&states, 2);
  stream.WriteBuffer(small, 3);
  stream.WriteBuffer(&reserved, 4);
  if (node->Has(vsInitialized)) {
    for (PLazyNode child = node->FirstChild; child; child = child->NextSibling) WriteNode(stream, child);
  }
  EndChunk(stream, base);
  EndChunk(stream, anchor);
}

}  // namespace lazytree
