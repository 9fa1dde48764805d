// Which wrapper, and which skin section, each child window of a foreign
// dialog gets: decided from the window's class name and style alone, so
// the table is the same wherever the dialog came from.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace skin {

enum class DialogChildWrapper {
  None,
  IconWnd,
  StaticWnd,
  TransPanelWnd,
  DlgPanelWnd,
  GroupBoxWnd,
  CheckBoxWnd,
  BtnWnd,
  ComboBoxWnd,
  EditWnd,  // edits, list boxes and the drop-down lists of combo boxes
  SizerWnd,
  TabControlWnd,
  ListViewWnd,
  SpinWnd,  // made with two unpainted columns at the left
  LinkWnd,
  ToolBarWnd,
  TreeViewWnd,
};

struct DialogChildRule {
  DialogChildWrapper wrapper = DialogChildWrapper::None;
  const char* section = "";
  friend bool operator==(const DialogChildRule& a, const DialogChildRule& b) {
    return a.wrapper == b.wrapper && std::string_view(a.section) == b.section;
  }
};

// The rule for a child of class `className` (any case) with window style
// `style`; the first matching row of the table decides.
DialogChildRule RuleForDialogChild(std::string_view className, uint32_t style);

// A tab control of exactly this window size belongs to a dialog the skin
// leaves alone as a whole.
bool RefusesDialogForTabControl(std::string_view className, int width, int height);

std::string LowerAscii(std::string_view text);

}  // namespace skin
