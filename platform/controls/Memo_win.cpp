// The multi-line edit: its window styles and dialog codes, and its lines
// read from and written back to the window text.
#include "platform/controls/Memo.h"

#include <utility>

#include "platform/text/CodePage.h"

namespace plat {

TMemo::TMemo(TComponent* owner) : TCustomEdit(owner) { SetBounds(0, 0, 185, 89); }

// ES_AUTOHSCROLL is cleared so that lines wrap at the edge. The horizontal bar comes only without
// word wrap, so ssBoth with wrap gives just the vertical bar.
void TMemo::CreateParams(TCreateParams& params) {
  TCustomEdit::CreateParams(params);
  params.Style |= ES_MULTILINE | ES_AUTOVSCROLL;
  if (wordWrap_) params.Style &= ~static_cast<DWORD>(ES_AUTOHSCROLL);
  if (wantReturns_) params.Style |= ES_WANTRETURN;
  if (scrollBars_ == ssVertical || scrollBars_ == ssBoth) params.Style |= WS_VSCROLL;
  if (!wordWrap_ && (scrollBars_ == ssHorizontal || scrollBars_ == ssBoth)) params.Style |= WS_HSCROLL;
}

// The style bits are fixed when the window is made, so any real change needs a new window; the
// same value returns early without one.
void TMemo::SetScrollBars(TScrollStyle value) {
  if (scrollBars_ == value) return;
  scrollBars_ = value;
  RecreateWnd();
}

void TMemo::SetWordWrap(bool value) {
  if (wordWrap_ == value) return;
  wordWrap_ = value;
  RecreateWnd();
}

void TMemo::Dispatch(TMessage& message) {
  if (message.Msg != WM_GETDLGCODE) return TCustomEdit::Dispatch(message);
  // The system's multi-line edit asks for every key; the form decides on
  // Tab and Enter unless the memo wants them.
  TCustomEdit::Dispatch(message);
  if (!wantTabs_ && message.WParam == VK_TAB) message.Result &= ~(DLGC_WANTTAB | DLGC_WANTALLKEYS);
  if (!wantReturns_) message.Result &= ~DLGC_WANTALLKEYS;
}

bool TMemo::DoKeyPress(char16_t& key) {
  if (TCustomEdit::DoKeyPress(key)) return true;
  // Zeroing the key swallows the character, and true reports it as handled. A base handler that
  // already returned true ends the call first.
  if ((key == u'\r' && !wantReturns_) || (key == u'\t' && !wantTabs_)) key = 0;
  return key == 0;
}

namespace {

// A break is CR LF, a lone CR or a lone LF, and no empty line follows a final break. For example,
// "a\r\n\r\nb" gives "a", "" and "b", while "a\r\n" gives only "a".
std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  size_t pos = 0;
  while (pos < text.size()) {
    const size_t end = text.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) {
      lines.emplace_back(text.substr(pos));
      break;
    }
    lines.emplace_back(text.substr(pos, end - pos));
    // CR followed by LF is skipped as one break, not two.
    pos = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
  }
  return lines;
}

}  // namespace

std::vector<std::string> TMemoStrings::Read() const {
  // Inside a bracket the kept copy is read, so reads see the bracket's own changes.
  if (updating_) return pending_;
  return SplitLines(WideToAnsi(memo_.Text()));
}

void TMemoStrings::Write(const std::vector<std::string>& lines) {
  if (updating_) {
    pending_ = lines;
    return;
  }
  // Lines are joined with CR LF and no break after the last, so a last empty line reads back as no
  // line.
  std::string text;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) text += "\r\n";
    text += lines[i];
  }
  memo_.SetText(AnsiToWide(text));
}

template <class Change>
void TMemoStrings::Modify(Change change) {
  // Every edit reads all lines, changes the copy and writes it back: one SetText per edit outside
  // a bracket.
  std::vector<std::string> lines = Read();
  change(lines);
  Write(lines);
}

void TMemoStrings::CheckIndex(int index, int count) const {
  // Valid indexes are 0 to count - 1; callers pass count + 1 to allow the position just past the
  // end.
  if (index < 0 || index >= count)
    throw EStringListError("List index out of bounds (" + std::to_string(index) + ")");
}

// Each call splits the whole text again.
int TMemoStrings::Count() const { return static_cast<int>(Read().size()); }

std::string TMemoStrings::Get(int index) const {
  std::vector<std::string> lines = Read();
  CheckIndex(index, static_cast<int>(lines.size()));
  return lines[static_cast<size_t>(index)];
}

void TMemoStrings::Put(int index, const std::string& s) {
  Modify([&](std::vector<std::string>& lines) {
    CheckIndex(index, static_cast<int>(lines.size()));
    lines[static_cast<size_t>(index)] = s;
  });
}

void TMemoStrings::Insert(int index, const std::string& s) {
  Modify([&](std::vector<std::string>& lines) {
    CheckIndex(index, static_cast<int>(lines.size()) + 1);
    lines.insert(lines.begin() + index, s);
  });
}

void TMemoStrings::Delete(int index) {
  Modify([&](std::vector<std::string>& lines) {
    CheckIndex(index, static_cast<int>(lines.size()));
    lines.erase(lines.begin() + index);
  });
}

// Clear writes an empty list without reading first.
void TMemoStrings::Clear() { Write({}); }

void TMemoStrings::SetUpdateState(bool updating) {
  if (updating) {
    // The snapshot is taken while updating_ is still false, so it comes from the window text.
    pending_ = Read();
    updating_ = true;
    return;
  }
  // The flag is cleared before Write so the kept lines reach the memo; exchange leaves pending_
  // empty.
  updating_ = false;
  Write(std::exchange(pending_, {}));
}

}  // namespace plat
