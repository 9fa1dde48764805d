// Wrappers for container windows: nested dialog pages, group boxes, the
// platform's panels and the panels inside foreign dialogs. They paint the
// container's background and frame from the skin and let the child
// windows and the container's own content show through.
#pragma once

#include "skin/windows/zSBUtils.h"

namespace plat {
class TPanel;
class TWinControl;
}

namespace skin {

// A nested dialog page or folder-browser pane: its section over the parent
// background, child windows left out.
class TzTransPanelWnd : public TzMainWnd {
 public:
  using TzMainWnd::TzMainWnd;
  void WndProc(plat::TMessage& message) override;
  virtual void PaintWindow();
};

// A group box. A dialog's group box (DialogChild) gets only its frame and
// caption strip painted; a platform one its whole window.
class TzGroupBoxWnd : public TzMainWnd {
 public:
  using TzMainWnd::TzMainWnd;
  void WndProc(plat::TMessage& message) override;
  // The caption's rectangle in the window (empty height without caption).
  plat::TRect CaptionRect();
  // dc: a DC to paint into, or null for the window DC.
  void Paint(HDC dc);
  void PrepareCache();

 private:
  void SelectCaptionFont();
  // The parent's background behind r of the cache.
  void CopyParentBackground(const plat::TRect& r);
};

// A platform panel whose class the skin manager lists: the section follows
// its bevels; while it accepts controls its background and border come
// from the cache.
class TzPanelWnd : public TzMainWnd {
 public:
  TzPanelWnd(HWND handle, TxCommonData* skinData, TxSkinManager* skinManager = nullptr,
             const std::string& section = std::string(), bool repaint = false);
  void WndProc(plat::TMessage& message) override;
  virtual void PrepareCache();
  plat::TPanel* Panel() const;

 private:
  void PaintBackground(HDC given);
  void PaintBorder(HDC given);
  int BorderInset() const;
};

// A panel window inside a foreign dialog ("tpanel", "tsilentpaintpanel"):
// the platform control that owns the window, when this program has one,
// takes the skin's global colour.
class TzDlgPanelWnd : public TzMainWnd {
 public:
  TzDlgPanelWnd(HWND handle, TxCommonData* skinData, TxSkinManager* skinManager = nullptr,
                const std::string& section = std::string(), bool repaint = false);
  void ApplySkinColors() override;
  void WndProc(plat::TMessage& message) override;
  virtual void PrepareCache();

  plat::TWinControl* PanelControl = nullptr;

 private:
  void TakeGlobalColor();
  void PaintClient(HDC given);
  void PaintBorder(HDC given);
};

}  // namespace skin
