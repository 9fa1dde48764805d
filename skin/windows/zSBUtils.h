// Window wrappers: objects that take over an existing window's procedure
// and paint it in the current skin, with skinned scroll bars.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/classes/Component.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Geometry.h"
#include "platform/win/Form.h"
#include "platform/win/Messages.h"

namespace skin {

class TxCommonData;
class TxSkinManager;

// The window wrapper family: an object that takes over a window's
// procedure to skin it. None is attached to a window today.
class TzMainWnd {
 public:
  TzMainWnd(HWND wnd, TxCommonData* skinData);
  virtual ~TzMainWnd();
  TzMainWnd(const TzMainWnd&) = delete;
  TzMainWnd& operator=(const TzMainWnd&) = delete;

  HWND Handle() const { return handle_; }
  TxCommonData* SkinData() const { return skinData_; }
  // The window is gone; the owner frees the wrapper at the next chance.
  bool Destroyed = false;

  // The wrapper's window procedure: the window's own procedure handles
  // everything today.
  virtual void WndProc(plat::TMessage& message);

 protected:
  HWND handle_ = nullptr;
  TxCommonData* skinData_ = nullptr;
};

// One skinned scroll bar of a wrapped window.
struct TzScrollBar {
  bool Vertical = false;
  // The stored thickness; a negative value is that multiple of the system
  // scroll bar thickness.
  int Thickness = -1;
  bool Visible = false;  // set while the bar is shown
  SCROLLINFO Info{};
  int Position() const { return Info.nPos; }
};

enum class ScrollBarMetric : uint8_t { Thickness };

// The wrapper of a scrolling window (edits, lists).
class TzScrollWnd : public TzMainWnd {
 public:
  using TzMainWnd::TzMainWnd;
  int LeftEdgeWidth = 0;  // the frame width, used on both axes
  std::unique_ptr<TzScrollBar> HBar;
  std::unique_ptr<TzScrollBar> VBar;

  // Re-reads both bars' scroll information from the window and repaints
  // them when asked and no form-change animation runs. Nothing for a null
  // wrapper or a wrapper missing a bar.
  static void UpdateBarsInfo(TzScrollWnd* wrapper, bool repaint);
};

// The wrapper of a combo box's drop-down list; makes skin data of its own
// when none is given. The combo box keeps and frees it.
class TzComboListWnd : public TzScrollWnd {
 public:
  TzComboListWnd(HWND wnd, int mode, const std::string& skinSection, TxSkinManager* manager, TxCommonData* skinData);
  ~TzComboListWnd() override;
  bool SimpleStyle = false;

 private:
  std::unique_ptr<TxCommonData> ownData_;
};

// Keeps an edit's scroll wrapper in step with its skin data: not skinned,
// the wrapper is freed; skinned, a wrapper marked destroyed is freed. No
// wrapper is attached today, so the edit keeps its plain frame and bars.
void UpdateEditScrollWnd(TxCommonData* skinData, std::unique_ptr<TzScrollWnd>& wrapper);
// Gives a wrapped window its own procedure and colours back, drops the bar
// objects and repaints the frame of a visible window; with freeIt the
// wrapper is freed too.
void DetachScrollWnd(HWND wnd, bool freeIt, LPARAM param, std::unique_ptr<TzScrollWnd>& wrapper);
// A skinned bar's thickness in pixels.
int GetScrollBarMetric(const TzScrollBar& bar, ScrollBarMetric metric, bool useSkin);

}  // namespace skin
