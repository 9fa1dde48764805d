// Benchmark: a string tree with a header and three columns, 1,000,000 rows
// beside 1,000 rows in the same run: the time to paint one full window of
// rows, and to scroll from the top to the end and paint there. Painting
// starts from the node at the window's top, so both figures should not
// depend on the row count. Needs a display (Xvfb will do).
#include <windows.h>

#include <chrono>
#include <climits>
#include <cstdio>
#include <string>

#include "platform/win/Application.h"
#include "platform/win/Form.h"
#include "tree/StringTree.h"

namespace {

using lazytree::PLazyNode;
using lazytree::TColumnIndex;
using Clock = std::chrono::steady_clock;

constexpr int kRepeats = 100;
constexpr int kWidth = 800;
constexpr int kHeight = 600;

double Milliseconds(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void PumpPending() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

struct Figures {
  double paint = 0;   // ms per full repaint of the window
  double scroll = 0;  // ms per jump between the top and the end, painted
  int rowsOnScreen = 0;
};

Figures Measure(uint32_t rows) {
  plat::TForm* form = plat::NewForm<plat::TForm>(nullptr);
  form->SetBounds(0, 0, kWidth + 40, kHeight + 60);
  auto* tree = new lazytree::TLazyStringTree(form);
  tree->SetParent(form);
  tree->SetBounds(0, 0, kWidth, kHeight);
  for (const int width : {300, 250, 200}) tree->Header().Columns().Add()->SetWidth(width);
  tree->Header().SetOptions(tree->Header().Options() + lazytree::TLTHeaderOptions{lazytree::TLTHeaderOption::hoVisible});
  tree->OnGetText = [](lazytree::TBaseLazyTree*, PLazyNode node, TColumnIndex column, lazytree::TVSTTextType,
                       std::u16string& text) {
    const std::string row = std::to_string(node->Index);
    text = column == 0 ? u"User " : column == 1 ? u"Login " : u"Balance ";
    text.append(row.begin(), row.end());
  };
  tree->SetRootNodeCount(rows);
  form->Show();
  PumpPending();
  HWND window = tree->Handle();

  Figures figures;
  figures.rowsOnScreen = tree->ClientHeight() / static_cast<int>(tree->DefaultNodeHeight()) + 1;
  // One round of each first: the rows on screen get initialised and the
  // end of the tree is found once.
  for (const int offset : {INT_MIN / 2, 0}) {
    tree->SetOffsetY(offset);
    UpdateWindow(window);
  }
  auto start = Clock::now();
  for (int i = 0; i < kRepeats; ++i) {
    InvalidateRect(window, nullptr, FALSE);
    UpdateWindow(window);
  }
  figures.paint = Milliseconds(start) / kRepeats;
  start = Clock::now();
  for (int i = 0; i < kRepeats; ++i) {
    tree->SetOffsetY(i % 2 == 0 ? INT_MIN / 2 : 0);
    UpdateWindow(window);
  }
  figures.scroll = Milliseconds(start) / kRepeats;
  plat::FreeComponent(form);
  PumpPending();
  return figures;
}

}  // namespace

int main() {
  plat::Application().Initialize();
  const Figures small = Measure(1'000);
  const Figures large = Measure(1'000'000);
  std::printf("string tree %d x %d, 3 columns, %d rows on screen, %d repeats\n", kWidth, kHeight,
              small.rowsOnScreen, kRepeats);
  std::printf("%-28s %12s %12s %8s\n", "", "1,000 rows", "1,000,000", "ratio");
  std::printf("%-28s %9.3f ms %9.3f ms %8.2f\n", "paint one window", small.paint, large.paint,
              large.paint / small.paint);
  std::printf("%-28s %9.3f ms %9.3f ms %8.2f\n", "scroll to the end and paint", small.scroll, large.scroll,
              large.scroll / small.scroll);
  std::printf("aim: each ratio at most 1.5\n");
  return 0;
}
