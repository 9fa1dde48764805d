// Benchmark: a tree of 100,000 nodes (10,000 top-level nodes with 9 children
// each, 16 bytes of owner data per node) built by adding the nodes directly,
// saved as a tree stream and loaded back from it; then a string tree of the
// same shape with two columns exported as CSV. Prints times and MB/s, and how
// loading compares with adding the same nodes.
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "platform/classes/Component.h"
#include "platform/io/Stream.h"
#include "tree/BaseLazyTree.h"
#include "tree/StringTree.h"

namespace {

using lazytree::PLazyNode;
using lazytree::TBaseLazyTree;
using Clock = std::chrono::steady_clock;

constexpr uint32_t kTopLevel = 10'000;
constexpr uint32_t kChildren = 9;
// 100,000 nodes: each top-level node counts once, plus its 9 children.
constexpr uint32_t kNodes = kTopLevel * (kChildren + 1);
constexpr int kRuns = 5;

// Two 64-bit fields make 16 bytes, the size SetNodeDataSize gives each node.
struct Record {
  uint64_t number;
  uint64_t balance;
};

double Seconds(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Both trees get the same size and handlers. The saving handler writes each node's Record as raw
// bytes, and the loading one reads back exactly sizeof(Record), so a loaded node holds what was
// saved.
void Prepare(TBaseLazyTree& tree) {
  tree.SetNodeDataSize(sizeof(Record));
  tree.OnSaveNode = [](TBaseLazyTree* sender, PLazyNode node, plat::TStream& stream) {
    stream.WriteBuffer(sender->NodeData<Record>(node), sizeof(Record));
  };
  tree.OnLoadNode = [](TBaseLazyTree* sender, PLazyNode node, plat::TStream& stream) {
    stream.ReadBuffer(sender->NodeData<Record>(node), sizeof(Record));
  };
}

void Fill(TBaseLazyTree& tree) {
  tree.BeginUpdate();
  uint64_t number = 0;
  for (uint32_t i = 0; i < kTopLevel; ++i) {
    PLazyNode parent = tree.AddChildNode(nullptr);
    *tree.NodeData<Record>(parent) = {number, number * 7};
    ++number;
    for (uint32_t k = 0; k < kChildren; ++k) {
      PLazyNode child = tree.AddChildNode(parent);
      *tree.NodeData<Record>(child) = {number, number * 7};
      ++number;
    }
  }
  tree.EndUpdate();
}

double Best(double a, double b) { return a < b ? a : b; }

}  // namespace

int main() {
  // Each time starts at 1e9 seconds so the first run replaces it; Best keeps the fastest of the
  // five runs.
  double add = 1e9, save = 1e9, load = 1e9, csv = 1e9;
  size_t streamBytes = 0, csvBytes = 0;
  for (int run = 0; run < kRuns; ++run) {
    plat::ComponentPtr<TBaseLazyTree> built(new TBaseLazyTree(nullptr));
    Prepare(*built);
    auto start = Clock::now();
    Fill(*built);
    add = Best(add, Seconds(start));

    plat::TMemoryStream stream;
    start = Clock::now();
    built->SaveToStream(stream);
    save = Best(save, Seconds(start));
    // Overwritten on each run; every run saves the same tree, so the size is the same each time.
    streamBytes = static_cast<size_t>(stream.Size());

    plat::ComponentPtr<TBaseLazyTree> loaded(new TBaseLazyTree(nullptr));
    Prepare(*loaded);
    // Saving left the position at the end; loading starts from the first byte.
    stream.SetPosition(0);
    start = Clock::now();
    loaded->LoadFromStream(stream);
    load = Best(load, Seconds(start));
    // A wrong count ends the benchmark with exit code 1 instead of printing times for a bad load.
    if (loaded->TotalCount() != kNodes) {
      std::fprintf(stderr, "loaded %u nodes, expected %u\n", loaded->TotalCount(), kNodes);
      return 1;
    }

    plat::ComponentPtr<lazytree::TLazyStringTree> strings(new lazytree::TLazyStringTree(nullptr));
    Prepare(*strings);
    strings->Header().Columns().Add()->SetText(u"Login");
    strings->Header().Columns().Add()->SetText(u"Balance");
    strings->OnGetText = [](TBaseLazyTree* sender, PLazyNode node, lazytree::TColumnIndex column,
                            lazytree::TVSTTextType, std::u16string& text) {
      const Record& r = *sender->NodeData<Record>(node);
      // Column 0 gives "user-" followed by the number, and any other column gives the balance with
      // ",00" appended; number 3 becomes "user-3" and "21,00".
      const std::string s = column == 0 ? "user-" + std::to_string(r.number) : std::to_string(r.balance) + ",00";
      // Each byte of the ASCII text is widened to one UTF-16 unit.
      text.assign(s.begin(), s.end());
    };
    Fill(*strings);
    start = Clock::now();
    const std::string text = strings->ExportText(lazytree::TCustomLazyStringTree::TVSTTextSourceType::txAll, ',');
    csv = Best(csv, Seconds(start));
    csvBytes = text.size();
  }
  const double mb = 1024.0 * 1024.0;
  std::printf("tree of %u nodes (%u top-level, %u children each), 16 bytes of owner data; best of %d runs\n",
              kNodes, kTopLevel, kChildren, kRuns);
  std::printf("  add nodes directly:   %8.1f ms\n", add * 1e3);
  std::printf("  save as node stream:  %8.1f ms  %8.1f MB/s  (%.2f MB)\n", save * 1e3, streamBytes / mb / save,
              streamBytes / mb);
  // Load time divided by add time: a value above 1 means loading is slower than adding the nodes
  // directly.
  std::printf("  load the node stream: %8.1f ms  %8.1f MB/s  (%.2fx adding)\n", load * 1e3, streamBytes / mb / load,
              load / add);
  std::printf("  export as CSV:        %8.1f ms  %8.1f MB/s  (%.2f MB)\n", csv * 1e3, csvBytes / mb / csv,
              csvBytes / mb);
  return 0;
}
