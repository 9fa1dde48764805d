// The tab and page control wrappers. A tab control's body is painted from
// the skin's page-control section for its tab position and its tabs from
// the tab sections (button sections for button-style controls), rows
// farther from the body first and the selected tab last; left and right
// tabs get rotated captions, and the control's scroll arrows a spin
// wrapper. A page control's pages paint themselves from its background.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "skin/windows/BarGeometry.h"
#include "skin/windows/zSBUtils.h"
#include "skin/windows/zSpinWnd.h"

namespace skin {

struct TSkinCacheInfo;

class TzTabControlWnd : public TzMainWnd {
 public:
  using TzMainWnd::TzMainWnd;
  ~TzTabControlWnd() override;

  void WndProc(plat::TMessage& message) override;
  // The system's client area (less 2 at the top) and the page body, in
  // window coordinates.
  virtual void GetDisplayRect(plat::TRect& r);
  virtual void GetBodyRect(plat::TRect& r);

  // Wraps the first up-down child anew, or frees the wrapper when there
  // is none.
  void UpdateUpDown();

  int TabCount() const;
  int SelectedTab() const;
  TabPosition Position() const;
  int TabStyle() const;
  // The painted rectangle of tab `index`; empty when out of range, with no
  // tabs or no selection.
  plat::TRect TabRect(int index, bool active) const;
  // The section the body is painted from.
  std::string BodySection() const;
  // The section a tab is painted from (empty: the skin has no tab sections).
  std::string TabSection() const;

  // The wrapper of the control's scroll arrows.
  std::unique_ptr<TzSpinWnd> UpDownWnd;

 protected:
  // Paints the whole control into `given` (else its own DC).
  void PaintControl(HDC given);
  bool Skinned() const;

 private:
  void PaintStrip(const TSkinCacheInfo& parentBg, const plat::TRect& strip);
  // Tab `index` in state 0 (normal) or 2 (selected) into `target`, whose
  // origin lies at `offset` from the control's.
  void PaintTab(int index, int state, plat::TBitmap& target, plat::TPoint offset);
  void PaintTabContent(int index, int state, plat::TBitmap& target, const plat::TRect& box, int sectionIndex);
};

class TzPageControlWnd : public TzTabControlWnd {
 public:
  using TzTabControlWnd::TzTabControlWnd;
  void WndProc(plat::TMessage& message) override;
  void GetDisplayRect(plat::TRect& r) override { TzTabControlWnd::GetDisplayRect(r); }
  void GetBodyRect(plat::TRect& r) override { TzTabControlWnd::GetBodyRect(r); }
  // Gives every page (child window) without a wrapper a page wrapper.
  void WrapPages();
};

class TzPageWnd : public TzMainWnd {
 public:
  using TzMainWnd::TzMainWnd;
  void WndProc(plat::TMessage& message) override;

 private:
  void PaintBackground(HDC dc);
};

// Every page wrapper made; created on first use.
extern std::vector<std::unique_ptr<TzPageWnd>>* PageWnds;

// The wrapper unit's shut-down: frees the page wrappers (first to last)
// and their list. Called by the manager when it removes its hook or by the
// program at its end, while the windows still exist.
void ReleasePageWrappers();

}  // namespace skin
