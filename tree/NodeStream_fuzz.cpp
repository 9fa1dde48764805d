// Feeds arbitrary bytes to the tree stream header and the node record reader
// as both record versions: they either read or raise the tree's error, and
// whatever they read stays inside the input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "tree/NodeStream.h"
#include "tree/TreeError.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

void ReadAs(std::span<const uint8_t> data, int version) {
  try {
    const lazytree::TNodeRecordSet set = lazytree::ReadNodeRecords(data, version);
    Check(set.BytesRead <= data.size());
    for (size_t i = 0; i < set.Records.size(); ++i) {
      Check(set.Records[i].Parent < static_cast<int32_t>(i));
    }
    for (const lazytree::TNodeChunk& chunk : set.Chunks) {
      Check(chunk.Offset <= data.size() && chunk.Size <= data.size() - chunk.Offset);
      Check(chunk.Record < set.Records.size());
    }
  } catch (const lazytree::ELazyTreeError&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  try {
    const lazytree::TTreeStreamHeader header = lazytree::ReadTreeStreamHeader(bytes);
    Check(header.Size <= size);
    lazytree::ReadNodeRecords(bytes.subspan(header.Size), header.Version, header.TopLevelCount);
  } catch (const lazytree::ELazyTreeError&) {
  }
  ReadAs(bytes, 1);
  ReadAs(bytes, 2);
  return 0;
}
