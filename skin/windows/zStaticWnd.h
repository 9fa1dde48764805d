// Wrappers for the small static windows of foreign dialogs: texts, icons,
// link windows and size grips. Each paints its window from the skin into
// its skin data's cache and copies the result to the window.
#pragma once

#include "skin/windows/zSBUtils.h"

namespace skin {

// The system's message font; null when the system cannot say. The caller
// owns the handle.
HFONT CreateMessageFont();

// A static text. A static with WS_TABSTOP or WS_EX_STATICEDGE keeps its
// own look: every message goes to its own procedure.
class TzStaticWnd : public TzMainWnd {
 public:
  using TzMainWnd::TzMainWnd;
  void WndProc(plat::TMessage& message) override;
  // Draws the window's content into the prepared cache.
  virtual void PaintContent();
  void PaintWindow(HDC given);
  bool KeepsOwnLook() const;

 protected:
  // The text drawn in the message font over the section's background.
  void PaintText(const std::u16string& text);
};

// An icon static: the icon in its own size, no text.
class TzIconWnd : public TzStaticWnd {
 public:
  using TzStaticWnd::TzStaticWnd;
  void PaintContent() override;
};

// A link window: its text without the anchor tags.
class TzLinkWnd : public TzStaticWnd {
 public:
  using TzStaticWnd::TzStaticWnd;
  void PaintContent() override;
};

// The size box at a dialog's corner: the skin's grip over the parent's
// background; it always sizes from the bottom-right corner.
class TzSizerWnd : public TzMainWnd {
 public:
  using TzMainWnd::TzMainWnd;
  void WndProc(plat::TMessage& message) override;
  void PaintGrip();
};

}  // namespace skin
