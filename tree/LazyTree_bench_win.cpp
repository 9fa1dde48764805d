// Benchmark: a tree of 1,000,000 nodes with 64 bytes of owner data each,
// built inside one update bracket and walked, and 100,000 nodes sorted by a
// text comparison, each beside a plain vector of the same records built in
// the same run. Prints times and the memory each node costs. Then a shown
// tree (one with a window) of 10,000 nodes rebuilt inside one update bracket,
// as a filtered list is, and emptied node by node inside one.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/classes/Component.h"
#include "platform/win/Application.h"
#include "platform/win/Form.h"
#include "tree/BaseLazyTree.h"

namespace {

using lazytree::PLazyNode;
using lazytree::TBaseLazyTree;
using Clock = std::chrono::steady_clock;

constexpr uint32_t kNodes = 1'000'000;
constexpr uint32_t kSorted = 100'000;
constexpr uint32_t kShown = 10'000;
constexpr int kShownRuns = 5;

struct Record {
  char text[48];
  uint64_t number;
  uint64_t spare;
};
static_assert(sizeof(Record) == 64);

double Seconds(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Committed private memory of the process, summed over its address space
// (the process counters are not kept by every Windows implementation).
size_t PrivateBytes() {
  size_t total = 0;
  MEMORY_BASIC_INFORMATION info{};
  for (auto* address = static_cast<const char*>(nullptr);
       VirtualQuery(address, &info, sizeof(info)) == sizeof(info);
       address = static_cast<const char*>(info.BaseAddress) + info.RegionSize) {
    if (info.State == MEM_COMMIT && info.Type == MEM_PRIVATE) total += info.RegionSize;
  }
  return total;
}

// A text that sorts in a scrambled order: the number's digits reversed.
void FillRecord(Record& record, uint64_t number) {
  char digits[24];
  const int length = std::snprintf(digits, sizeof(digits), "%07llu", static_cast<unsigned long long>(number));
  std::reverse(digits, digits + length);
  std::snprintf(record.text, sizeof(record.text), "user-%s", digits);
  record.number = number;
  record.spare = 0;
}

struct Times {
  double add = 0, firstWalk = 0, walk = 0, sort = 0;
  double bytesPerNode = 0;
};

Times MeasureTree() {
  Times times;
  plat::ComponentPtr<TBaseLazyTree> tree(new TBaseLazyTree(nullptr));
  tree->SetNodeDataSize(sizeof(Record));
  const size_t before = PrivateBytes();
  auto start = Clock::now();
  tree->BeginUpdate();
  for (uint32_t i = 0; i < kNodes; ++i) FillRecord(*tree->NodeData<Record>(tree->AddChildNode(nullptr)), i);
  tree->EndUpdate();
  times.add = Seconds(start);
  times.bytesPerNode = static_cast<double>(PrivateBytes() - before) / kNodes;

  // The first walk initialises every node (the owner's OnInitNode); later
  // walks only follow the links.
  for (double* figure : {&times.firstWalk, &times.walk}) {
    start = Clock::now();
    uint64_t sum = 0;
    for (PLazyNode node = tree->FirstNode(); node; node = tree->NextNode(node)) {
      sum += tree->NodeData<Record>(node)->number;
    }
    *figure = Seconds(start);
    if (sum != uint64_t{kNodes} * (kNodes - 1) / 2) std::printf("tree walk sum wrong\n");
  }
  tree.reset();

  plat::ComponentPtr<TBaseLazyTree> sorted(new TBaseLazyTree(nullptr));
  sorted->SetNodeDataSize(sizeof(Record));
  sorted->BeginUpdate();
  for (uint32_t i = 0; i < kSorted; ++i) FillRecord(*sorted->NodeData<Record>(sorted->AddChildNode(nullptr)), i);
  sorted->EndUpdate();
  TBaseLazyTree* raw = sorted.get();
  sorted->OnCompareNodes = [raw](TBaseLazyTree*, PLazyNode a, PLazyNode b, lazytree::TColumnIndex, int& result) {
    result = std::strcmp(raw->NodeData<Record>(a)->text, raw->NodeData<Record>(b)->text);
  };
  start = Clock::now();
  sorted->SortChildren(nullptr, lazytree::NoColumn, lazytree::TSortDirection::sdAscending, false);
  times.sort = Seconds(start);
  const Record* previous = nullptr;
  for (PLazyNode node = sorted->FirstNodeRaw(); node; node = node->NextSibling) {
    const Record* current = sorted->NodeData<Record>(node);
    if (previous && std::strcmp(previous->text, current->text) > 0) {
      std::printf("tree sort out of order\n");
      break;
    }
    previous = current;
  }
  return times;
}

Times MeasureVector() {
  Times times;
  const size_t before = PrivateBytes();
  auto start = Clock::now();
  std::vector<Record> records;
  for (uint32_t i = 0; i < kNodes; ++i) {
    records.emplace_back();
    FillRecord(records.back(), i);
  }
  times.add = Seconds(start);
  times.bytesPerNode = static_cast<double>(PrivateBytes() - before) / kNodes;

  start = Clock::now();
  uint64_t sum = 0;
  for (const Record& record : records) sum += record.number;
  times.walk = Seconds(start);
  if (sum == 0) std::printf("vector walk sum wrong\n");

  std::vector<Record> toSort(records.begin(), records.begin() + kSorted);
  start = Clock::now();
  std::stable_sort(toSort.begin(), toSort.end(),
                   [](const Record& a, const Record& b) { return std::strcmp(a.text, b.text) < 0; });
  times.sort = Seconds(start);
  return times;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

struct ShownTimes {
  double rebuild = 0;  // ms: every node deleted and kShown added, in one bracket
  double remove = 0;   // ms: kShown nodes deleted one by one, in one bracket
};

ShownTimes MeasureShownTree() {
  plat::ComponentPtr<plat::TForm> form(plat::NewForm<plat::TForm>(nullptr));
  form->SetBounds(0, 0, 400, 300);
  auto* tree = new TBaseLazyTree(form.get());
  tree->SetParent(form.get());
  tree->SetBounds(0, 0, 380, 260);
  form->Show();
  plat::Application().ProcessMessages();

  std::vector<double> rebuilds, removals;
  for (int run = 0; run < kShownRuns; ++run) {
    auto start = Clock::now();
    tree->BeginUpdate();
    tree->Clear();
    for (uint32_t i = 0; i < kShown; ++i) tree->AddChildNode(nullptr);
    tree->EndUpdate();
    rebuilds.push_back(Seconds(start) * 1000);

    start = Clock::now();
    tree->BeginUpdate();
    while (PLazyNode node = tree->FirstNodeRaw()) tree->RemoveNode(node);
    tree->EndUpdate();
    removals.push_back(Seconds(start) * 1000);
    plat::Application().ProcessMessages();
  }
  return ShownTimes{Median(rebuilds), Median(removals)};
}

}  // namespace

int main() {
  const Times tree = MeasureTree();
  const Times vector = MeasureVector();
  std::printf("node record %u bytes + 64 bytes of owner data (aim: at most %u bytes per node)\n",
              static_cast<unsigned>(sizeof(lazytree::TLazyNode)),
              static_cast<unsigned>(sizeof(lazytree::TLazyNode) + 64 + 16));
  std::printf("%-28s %12s %12s\n", "", "tree", "vector");
  std::printf("%-28s %12.1f %12.1f\n", "bytes per node", tree.bytesPerNode, vector.bytesPerNode);
  std::printf("%-28s %12.3f %12.3f  (x%.2f)\n", "add 1,000,000 (s)", tree.add, vector.add, tree.add / vector.add);
  std::printf("%-28s %12.3f\n", "first walk, initialising (s)", tree.firstWalk);
  std::printf("%-28s %12.3f %12.3f  (x%.2f)\n", "walk 1,000,000 (s)", tree.walk, vector.walk,
              tree.walk / vector.walk);
  std::printf("%-28s %12.3f %12.3f  (x%.2f)\n", "sort 100,000 by text (s)", tree.sort, vector.sort,
              tree.sort / vector.sort);
  const ShownTimes shown = MeasureShownTree();
  std::printf("shown tree, 10,000 nodes, median of %d: rebuilt in one update bracket %.1f ms, "
              "deleted one by one in one update bracket %.1f ms\n",
              kShownRuns, shown.rebuild, shown.remove);
  return 0;
}
