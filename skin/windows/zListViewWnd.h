// The wrapper of list view windows: the edit-like frame and skinned bars,
// the skin's colours through the list view's own colour messages, thumb
// positions turned into list-view scrolling, and in report view the column
// header painted from the skin (its window procedure taken over while the
// skin lasts).
#pragma once

#include <string>

#include "platform/controls/ListView.h"
#include "skin/windows/zEditWnd.h"

namespace skin {

// Column indexes of the header's hot and pressed state.
inline constexpr int kNoColumn = -1;
inline constexpr int kEmptyHeaderArea = -2;  // right of the last column

class TzListViewWnd : public TzEditWnd {
 public:
  TzListViewWnd(HWND handle, TxCommonData* skinData, TxSkinManager* manager, const std::string& section, bool repaint);
  ~TzListViewWnd() override;

  void Start() override;
  void SaveOwnColors() override;
  void RestoreOwnColors() override;
  void ApplySkinColors() override;
  void WndProc(plat::TMessage& message) override;

  plat::TViewStyle ViewStyle() const;
  // The header's messages while it is taken over.
  void HeaderWndProc(plat::TMessage& message);
  // Paints every header item (and the empty area right of them) into dc,
  // or through the header's own paint cycle when dc is null.
  void PaintHeader(HDC dc);

  HWND HeaderWnd = nullptr;
  WNDPROC HeaderOldProc = nullptr;
  int HotColumn = kNoColumn;
  int PressedColumn = kNoColumn;
  int HeaderLineHeight = 0;
  // Header items painted since the wrapper was made (each paint of one
  // item counts once).
  int HeaderItemPaints = 0;

 private:
  void TakeOverHeader(HWND header);
  void ReleaseHeader();
  LRESULT CallHeaderOld(plat::TMessage& message);
  void PaintHeaderItem(const RECT& r, int index, HDC dc);
  int ColumnAt(POINT screen) const;
  void RepaintHeader() { PaintHeader(nullptr); }

  bool headerHooked_ = false;  // the header procedure may be installed
  COLORREF ownBk_ = 0, ownTextBk_ = 0, ownText_ = 0;  // the window's colours before the skin
};

// The place of a header item's text and sort glyph inside the item
// rectangle [left, right) for the text width (with its margin), the glyph
// width (with its margin, 0 for none) and the image width; format is the
// item's HDF_ alignment.
struct HeaderTextPlace {
  int left = 0, right = 0;
};
HeaderTextPlace PlaceHeaderText(int left, int right, int format, int textWidth, int glyphWidth, int imageWidth);

}  // namespace skin
