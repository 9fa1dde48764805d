// Wheel panning's indicator: a small popup at the anchor, shaped by the
// pixels of its bitmap that are not clFuchsia, and the names of the bitmaps
// and cursors that show which ways the view can move.
#pragma once

#include <windows.h>

#include "platform/gdi/GdiHandles.h"
#include "tree/BaseLazyTree.h"

namespace lazytree {

// The region covered by the pixels of `bitmap` that are not clFuchsia, made
// of one rectangle per run of such pixels in each row. An empty bitmap (or
// none) raises "Invalid wheel panning image.".
plat::UniqueHrgn RegionFromOpaquePixels(HBITMAP bitmap);

// The indicator's bitmap resource: all ways, east-west or north-south.
const wchar_t* PanningImageName(bool canScrollX, bool canScrollY);
// The cursor resource for the mouse at (dx, dy) from the anchor: a
// directional one beyond 7 pixels, else the one of the indicator.
const wchar_t* PanningCursorName(int dx, int dy, bool canScrollX, bool canScrollY);

class TBaseLazyTree::TPanningWindow {
 public:
  static constexpr int kSize = 32;
  // Shown without activation, centred on `screenAnchor` and owned by
  // `owner`'s window.
  TPanningWindow(HWND owner, POINT screenAnchor, const wchar_t* imageName);
  ~TPanningWindow();
  TPanningWindow(const TPanningWindow&) = delete;
  TPanningWindow& operator=(const TPanningWindow&) = delete;
  HWND Handle() const { return window_; }

 private:
  plat::UniqueHbitmap bitmap_;
  HWND window_ = nullptr;
};

}  // namespace lazytree
