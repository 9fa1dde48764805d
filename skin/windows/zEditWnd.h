// The wrappers of windows with editable or scrolling content on a
// window-coloured background: edits, list boxes, tree views, grids and
// lazy trees. Each keeps the window's scroll bars skinned, draws the
// window's border from its skin section into the cache and copies it into
// the non-client area, and gives the control the skin's colours while the
// skin lasts, keeping its own colours to give back when the skin goes.
#pragma once

#include <memory>
#include <string>

#include "skin/windows/zScrollWnd.h"

namespace lazytree {
class TBaseLazyTree;
}

namespace skin {

// A scroll wrapper that keeps its cache in step with the window's size and
// repaints its frame when the window is enabled or disabled.
class TzBaseWnd : public TzScrollWnd {
 public:
  using TzScrollWnd::TzScrollWnd;
  void WndProc(plat::TMessage& message) override;
};

class TzEditWnd : public TzBaseWnd {
 public:
  using TzBaseWnd::TzBaseWnd;
  ~TzEditWnd() override;

  void Start() override;
  void SaveOwnColors() override;
  void RestoreOwnColors() override;
  void ApplySkinColors() override;
  void WndProc(plat::TMessage& message) override;

  plat::TColor BrushColor = 0;
  plat::TColor OwnFocusColor = 0;
  plat::TColor ListFrameColor = 0;

 protected:
  // Gives the window back with this class's RestoreOwnColors; every class
  // that restores colours of its own calls it from its destructor.
  void ReleaseWindow();
  // Brings the frame's cache up to date for a non-client paint: colours
  // applied, cache repainted when invalid, and the mask corners given the
  // parent's pixels (after a repaint only, or on every paint). False while
  // painting is deferred.
  bool PrepareFrameCache(bool cornersOnEveryPaint);
  // The non-client frame: border strips of the cache, then the bars.
  LRESULT PaintFrame(HDC dc);
  // WM_PRINT's client part into dc, inside the frame.
  void PrintClient(HDC dc, UINT msg, WPARAM extra);
  bool Visible() const { return IsWindowVisible(Handle) != FALSE; }
};

// The platform's tree-view window: its background colour follows the skin.
class TzTreeViewWnd : public TzEditWnd {
 public:
  using TzEditWnd::TzEditWnd;
  ~TzTreeViewWnd() override { ReleaseWindow(); }
  void RestoreOwnColors() override;
  void ApplySkinColors() override;
  void WndProc(plat::TMessage& message) override;
};

// Grids of other libraries, reached through the names they publish; a
// name the grid lacks is skipped.
class TzGridWnd : public TzEditWnd {
 public:
  using TzEditWnd::TzEditWnd;
  ~TzGridWnd() override { ReleaseWindow(); }
  void SaveOwnColors() override;
  void RestoreOwnColors() override;
  void ApplySkinColors() override;
  void WndProc(plat::TMessage& message) override;

  plat::TColor FixedColor = 0, FooterColor = 0, FooterCellColor = 0, TitleFontColor = 0, TitleColor = 0;
  plat::TColor IndicatorIconColor = 0, SelectionColor = 0, SelectionTextColor = 0;
  plat::TColor GridLineColor = 0, GridFixedLineColor = 0, FixedGradientFrom = 0, FixedGradientTo = 0;
};

class TzGridEhWnd : public TzGridWnd {
 public:
  using TzGridWnd::TzGridWnd;
};

// The lazy tree lists of the console. The tree is reached through its own
// class (its colours, header options and header events are typed members,
// not published names); the three explorer-list colours are looked up by
// name and are skipped on the plain string tree, which has none.
class TzLazyTreeViewWnd : public TzEditWnd {
 public:
  using TzEditWnd::TzEditWnd;
  ~TzLazyTreeViewWnd() override;
  void SaveOwnColors() override;
  void RestoreOwnColors() override;
  void ApplySkinColors() override;
  void WndProc(plat::TMessage& message) override;

  plat::TColor CompressedTextColor = 0, FileTextColor = 0, FolderTextColor = 0;
  bool OwnHeaderOwnerDraw = false;

  lazytree::TBaseLazyTree* Tree() const;
  // Whether the tree's header events are the wrapper's own handlers.
  bool OwnsHeaderDraw() const;
  bool OwnsHeaderQuery() const;

 private:
  LRESULT PaintTreeFrame(HDC dc);
};

}  // namespace skin
