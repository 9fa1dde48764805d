// The strings of the system's list windows read and written through their
// messages, and the plain look of their owner-drawn items.
#include "platform/controls/ListWindowLines.h"

#include <algorithm>

#include "platform/classes/IdentMaps.h"
#include "platform/gdi/GraphicsErrors.h"
#include "platform/lists/Strings.h"
#include "platform/text/CodePage.h"

namespace plat {

namespace {

LPARAM WideParam(const std::u16string& text) { return reinterpret_cast<LPARAM>(text.c_str()); }

}  // namespace

// The message carries the index, so index 7 gives "List index out of bounds (7)"; this is the same
// text as the string lists' own bounds errors.
void ThrowListIndexError(int index) {
  throw EStringListError("List index out of bounds (" + std::to_string(index) + ")");
}

std::string ListWindowText(HWND window, const ListWindowMessages& messages, int index) {
  // The length is asked for first because it sizes the buffer. A negative index or an error reply
  // from the window raises before any text is read.
  const LRESULT length = SendMessageW(window, messages.getTextLen, static_cast<WPARAM>(index), 0);
  // LB_ERR and CB_ERR are the same value.
  if (index < 0 || length == LB_ERR) ThrowListIndexError(index);
  // One more character than the reported length leaves room for the terminating null that the
  // get-text message writes.
  std::u16string text(static_cast<size_t>(length) + 1, u'\0');
  const LRESULT got =
      SendMessageW(window, messages.getText, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
  // The string is cut to the count the window says it copied, which drops the spare null. A
  // negative reply leaves it empty instead of resizing to a huge size.
  text.resize(static_cast<size_t>(std::max<LRESULT>(got, 0)));
  return WideToAnsi(text);
}

int AddListWindowText(HWND window, const ListWindowMessages& messages, const std::string& s) {
  const std::u16string text = AnsiToWide(s);
  // In a sorted list the new line need not land at the end, so the index the window returns is
  // passed back.
  const LRESULT index = SendMessageW(window, messages.addString, 0, WideParam(text));
  if (index < 0) throw EOutOfResources("Unable to insert a line");
  return static_cast<int>(index);
}

void InsertListWindowText(HWND window, const ListWindowMessages& messages, int index, const std::string& s) {
  const std::u16string text = AnsiToWide(s);
  if (SendMessageW(window, messages.insertString, static_cast<WPARAM>(index), WideParam(text)) < 0)
    throw EOutOfResources("Unable to insert a line");
}

int FindListWindowText(HWND window, const ListWindowMessages& messages, const std::u16string& text) {
  // A start of -1 searches the whole list from its first item; the error reply becomes -1.
  const LRESULT index = SendMessageW(window, messages.findStringExact, static_cast<WPARAM>(-1), WideParam(text));
  return index == LB_ERR ? -1 : static_cast<int>(index);
}

void AddListWindowLines(HWND window, const ListWindowMessages& messages, const std::vector<std::string>& texts,
                        const std::vector<LPARAM>& data) {
  // `data` must hold at least as many entries as `texts`. Each item's data goes to the index that
  // the add returned, so it stays paired in a sorted list. A line the window refuses is skipped
  // without an error.
  for (size_t i = 0; i < texts.size(); ++i) {
    const std::u16string text = AnsiToWide(texts[i]);
    const LRESULT index = SendMessageW(window, messages.addString, 0, WideParam(text));
    if (index >= 0) SendMessageW(window, messages.setItemData, static_cast<WPARAM>(index), data[i]);
  }
}

// The font is set first, so the highlight text colour changes the canvas's font and not `font`.
// For a selected item the highlight brush replaces `color`.
void SetListItemColours(TCanvas& canvas, const TFont& font, TColor color, bool selected) {
  canvas.SetFont(font);
  canvas.Brush().SetColor(color);
  if (selected) {
    canvas.Brush().SetColor(clHighlight);
    canvas.Font().SetColor(clHighlightText);
  }
}

void DrawListItemText(TCanvas& canvas, const TRect& rect, const std::string& text) {
  // The text starts 2 pixels from the left and is centred vertically: a rect 20 high with text 14
  // high draws at Top + 3.
  canvas.TextOut(rect.Left + 2, rect.Top + (rect.Height() - canvas.TextHeight(text)) / 2, text);
}

}  // namespace plat
