// Wrappers that paint the system's button windows from the skin: push
// buttons, buttons with a bitmap glyph, and check boxes and radio buttons.
// Each draws the whole window into its skin data's cache and copies the
// cache to the window; the window's own painting never runs.
#pragma once

#include <cstdint>

#include "skin/windows/zSBUtils.h"

namespace plat {
class TBitBtn;
class TCanvas;
}

namespace skin {

// The style of the check box being painted, stored before each paint; the
// glyph choice reads it.
extern uint32_t CheckBoxPaintStyle;

class TzBtnWnd : public TzMainWnd {
 public:
  using TzMainWnd::TzMainWnd;
  void WndProc(plat::TMessage& message) override;

  // 2 pushed, 1 focused, hot or default push button, 0 otherwise (and
  // always when disabled).
  int CurrentState();
  bool IsPushed() const;

  // Layout and painting steps.
  virtual void DrawCaption();
  virtual void DrawGlyph() {}
  virtual SIZE GlyphSize() { return SIZE{0, 0}; }
  virtual void DrawCaptionText(const plat::TRect& r, UINT flags);
  virtual plat::TRect CaptionRect();
  virtual int MaxCaptionWidth();
  virtual SIZE MeasureCaption();
  virtual void PrepareCache();
  void PaintWindow(plat::TMessage& message);

 protected:
  bool Multiline() const;
  // The cache canvas with the caption's font for the time of one step.
  plat::TCanvas& CacheCanvas();
  void SelectCaptionFont();
};

// A button with a bitmap glyph: a platform bit button supplies glyph,
// layout, spacing and margin; a raw window its BM_GETIMAGE bitmap.
class TzBitBtnWnd : public TzBtnWnd {
 public:
  using TzBtnWnd::TzBtnWnd;
  void DrawGlyph() override;
  SIZE GlyphSize() override;
  plat::TRect CaptionRect() override;
  int MaxCaptionWidth() override;
  plat::TRect GlyphRect();

 private:
  plat::TBitBtn* BitBtn() const;
};

class TzCheckBoxWnd : public TzMainWnd {
 public:
  using TzMainWnd::TzMainWnd;
  void WndProc(plat::TMessage& message) override;
  void PaintWindow(plat::TMessage& message);
  void PrepareCache();

  // 2 indeterminate, 1 checked, 0 clear.
  int CheckState() const;
  // The glyph column: 2 pushed, 1 focused or hot, 0 otherwise.
  int GlyphState() const;
  // The GLOBALINFO mask of the glyph for checkState; -1 when the skin has
  // none.
  int GlyphIndex(int checkState) const;
  // The glyph's place in the window (16 x 16 when the skin lacks the mask).
  plat::TRect GlyphRect(int maskIndex) const;

 private:
  void DrawCheckCaption();
};

// Mixes the parent's background into the cache of a disabled wrapper,
// 0.4 of the enabled image kept.
void FadeDisabledCache(TzMainWnd& wrapper);

}  // namespace skin
