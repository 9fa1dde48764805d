// TreeUpdateScope: a tree's BeginUpdate / EndUpdate bracket that is closed
// also when the work inside it raises; TRedrawOn: a window's redraw switched
// back on the same way.
#pragma once

#include "tree/BaseLazyTree.h"

namespace lazytree {

class TreeUpdateScope {
 public:
  explicit TreeUpdateScope(TBaseLazyTree& tree) : tree_(tree) { tree_.BeginUpdate(); }
  ~TreeUpdateScope() { tree_.EndUpdate(); }
  TreeUpdateScope(const TreeUpdateScope&) = delete;
  TreeUpdateScope& operator=(const TreeUpdateScope&) = delete;

 private:
  TBaseLazyTree& tree_;
};

// WM_SETREDRAW false hides the window's drawing (and its WS_VISIBLE bit), so
// it is sent only to a window that is shown, and switched back on whatever
// the work in between raises.
class TRedrawOn {
 public:
  explicit TRedrawOn(HWND window) : window_(window) {}
  ~TRedrawOn() {
    if (window_) SendMessageW(window_, WM_SETREDRAW, TRUE, 0);
  }
  TRedrawOn(const TRedrawOn&) = delete;
  TRedrawOn& operator=(const TRedrawOn&) = delete;

 private:
  HWND window_;
};

}  // namespace lazytree
