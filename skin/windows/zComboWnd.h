// The wrappers of combo boxes and of their drop-down lists. The combo box
// wrapper paints the edit part's frame from the skin, draws the drop-down
// button and, for drop-down lists, the selected text itself; the list is
// wrapped the first time it asks for its colours. The list wrapper gives
// the list a plain frame in the skin's colours and skinned scroll bars and
// leaves the items to the list's own painting.
#pragma once

#include <memory>
#include <string>

#include "skin/windows/zEditWnd.h"

namespace skin {

// The drop-down (or always visible) list of a combo box.
class TzComboListWnd : public TzEditWnd {
 public:
  // Callers pass no skin data (the wrapper then keeps its own), section
  // "EDIT" and repaint as they see fit (the skinned combo box: true; the
  // combo box wrapper: whether the list has items).
  TzComboListWnd(HWND handle, TxCommonData* skinData, TxSkinManager* manager, const std::string& section,
                 bool repaint);
  ~TzComboListWnd() override { ReleaseWindow(); }
  void WndProc(plat::TMessage& message) override;

  // Whether the wrapper was made to refresh the list's frame at once.
  bool MadeWithRepaint() const { return repaint_; }

  bool ListShown = false;    // between the combo's start and end of tracking
  bool SimpleStyle = false;  // the combo box is CBS_SIMPLE: the list always shows

 private:
  // The colours and the plain frame of the list in the cache.
  void PrepareListCache();
  // A simple combo's list that is shorter than the combo: the strip below
  // it shows the parent's skin.
  void PaintStripBelowSimpleList();
  int NonClientHitTest(LPARAM screenPoint);
};

class TzComboBoxWnd : public TzEditWnd {
 public:
  TzComboBoxWnd(HWND handle, TxCommonData* skinData, TxSkinManager* manager, const std::string& section,
                bool repaint)
      : TzEditWnd(handle, skinData, manager, section, repaint) {}
  ~TzComboBoxWnd() override;
  void WndProc(plat::TMessage& message) override;

  // The drop-down button in window coordinates (empty width: no button).
  virtual void GetButtonRect(RECT& r);

  HWND ListHandle = nullptr;
  std::unique_ptr<TzComboListWnd> ListWnd;

  // The brush handed to the list for its background (null before the list
  // asked with a skin colour); one per wrapper, remade only when the
  // colour changes.
  HBRUSH ListBrush() const { return listBrush_; }

 protected:
  // The button from the skin over a copy of the cache, into dc.
  void PaintButton(HDC dc);
  void PaintButtonOnWindow();
  // The selected item's (or the window's) text into the cache.
  void PaintText();
  // A simple combo's edit part into the cache.
  void PaintSimpleBackground();
  int ButtonState() const;
  int Style() const { return static_cast<int>(GetWindowLongPtrW(Handle, GWL_STYLE)); }
  bool IsSimple() const { return (Style() & 3) == CBS_SIMPLE; }
  bool IsDropDownList() const { return (Style() & 3) == CBS_DROPDOWNLIST; }

 private:
  void ListAskedColours(plat::TMessage& message);
  HBRUSH BrushOf(COLORREF color);

  HBRUSH listBrush_ = nullptr;
  COLORREF listBrushColor_ = 0;
};

// The combo box wrapper for the combo controls of other libraries named in
// the manager's lists: it is made from the control and knows from it
// whether the control shows a drop-down button at all.
class TzWWComboBoxWnd : public TzComboBoxWnd {
 public:
  TzWWComboBoxWnd(plat::TWinControl* control, TxCommonData* skinData, TxSkinManager* manager,
                  const std::string& section, bool repaint);
  ~TzWWComboBoxWnd() override { ReleaseWindow(); }
  // Made and attached, like TzMainWnd::Wrap.
  static std::unique_ptr<TzWWComboBoxWnd> Wrap(plat::TWinControl* control, TxCommonData* skinData,
                                               TxSkinManager* manager, const std::string& section, bool repaint);
  // Any control but the platform's combo box has a button; the platform's
  // only in its drop-down styles.
  static bool ControlHasButton(plat::TWinControl* control);
  void GetButtonRect(RECT& r) override;

  bool HasButton = true;
};

// The button's place for a window of the given size and styles; buttonWidth
// 0 gives an empty rectangle at the same place.
RECT ComboButtonRect(int windowWidth, int windowHeight, LONG_PTR exStyle, int buttonWidth);

}  // namespace skin
