// The lines of the system's list windows: a list box and a combo box's list
// keep their strings and item data alike, under messages of different
// names. Also the plain look of an owner-drawn item they share.
#pragma once

#include <string>
#include <vector>

#include "platform/gdi/Canvas.h"
#include "platform/win/WinApi.h"

namespace plat {

struct ListWindowMessages {
  UINT getTextLen;
  UINT getText;
  UINT addString;
  UINT insertString;
  UINT findStringExact;
  UINT setItemData;
};

inline constexpr ListWindowMessages kListBoxMessages{LB_GETTEXTLEN, LB_GETTEXT,         LB_ADDSTRING,
                                                     LB_INSERTSTRING, LB_FINDSTRINGEXACT, LB_SETITEMDATA};
inline constexpr ListWindowMessages kComboBoxMessages{CB_GETLBTEXTLEN, CB_GETLBTEXT,       CB_ADDSTRING,
                                                      CB_INSERTSTRING, CB_FINDSTRINGEXACT, CB_SETITEMDATA};

// EStringListError "List index out of bounds (index)".
[[noreturn]] void ThrowListIndexError(int index);

// Line `index`; a missing line raises the index error.
std::string ListWindowText(HWND window, const ListWindowMessages& messages, int index);
// Adds or inserts a line and gives back its index; a line the window
// refuses raises EOutOfResources. The caller checks `index`.
int AddListWindowText(HWND window, const ListWindowMessages& messages, const std::string& s);
void InsertListWindowText(HWND window, const ListWindowMessages& messages, int index, const std::string& s);
// The first line equal to `text` ignoring case, or -1.
int FindListWindowText(HWND window, const ListWindowMessages& messages, const std::u16string& text);
// Adds lines kept from an earlier window, each with its item data; a line
// the window refuses is skipped.
void AddListWindowLines(HWND window, const ListWindowMessages& messages, const std::vector<std::string>& texts,
                        const std::vector<LPARAM>& data);

// The canvas as an owner-drawn item finds it: the control's font on its
// colour, or the highlight colours for a selected item.
void SetListItemColours(TCanvas& canvas, const TFont& font, TColor color, bool selected);
// The item's text as the control draws it without a handler, centred
// vertically on `rect`.
void DrawListItemText(TCanvas& canvas, const TRect& rect, const std::string& text);

}  // namespace plat
