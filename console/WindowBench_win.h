// What the window benchmarks share: the clock, the median of several runs,
// and a window brought to rest (painted, its queue empty) before the clock
// stops, so that a figure includes the drawing the operator waits for.
#pragma once

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

#include "platform/win/Application.h"

namespace console::bench {

using Clock = std::chrono::steady_clock;

inline double Milliseconds(Clock::time_point since) {
  return std::chrono::duration<double, std::milli>(Clock::now() - since).count();
}

inline double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

// Paints what `window` and its children have to paint and handles every
// message queued meanwhile.
inline void Settle(HWND window) {
  RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  plat::Application().ProcessMessages();
}

// The sizes named on the command line, or `defaults` without any.
inline std::vector<int> Sizes(int argc, char** argv, std::vector<int> defaults) {
  if (argc <= 1) return defaults;
  std::vector<int> sizes;
  for (int i = 1; i < argc; ++i) sizes.push_back(std::atoi(argv[i]));
  return sizes;
}

// Several runs of a small case, one of a large one.
inline int RunsFor(int size) { return size <= 5000 ? 5 : 1; }

}  // namespace console::bench
