/*
 * Maps a child window's class name and style bits to a wrapper kind and a skin section name. The
 * name is lowercased once and compared with the rows in order, and the first match wins. Statics
 * and buttons then go through a second step that tests their low style bits. A name not listed
 * gets the default rule, whose wrapper is None. RefusesDialogForTabControl is a separate check on
 * class name and exact size.
 */
#include "skin/windows/DialogChildRules.h"

namespace skin {

namespace {

using W = DialogChildWrapper;

DialogChildRule StaticRule(uint32_t style) {
  // Only the low bits count here and below: 0x50000002 has type 2, fails every test and gets
  // StaticWnd.
  const uint32_t type = style & 0x1F;
  // The simple text static keeps the system's painting: the icon wrapper,
  // which its low bits would otherwise pick, draws no text.
  if (type == 11) return {};
  // Order matters: 0xF also matches the 0xD mask below, but it is taken here as an icon.
  if ((style & 3) == 3 || (style & 0xE) == 0xE) return {W::IconWnd, "CHECKBOX"};
  if ((style & 0xD) == 0xD || type == 5 || type == 6) return {};
  return {W::StaticWnd, "CHECKBOX"};
}

DialogChildRule ButtonRule(uint32_t style) {
  const uint32_t type = style & 0xF;
  // An owner-drawn button is painted by its owner, not as a check box.
  if (type == 0xB) return {};
  // Tested before the check-box masks, since 7 also has bits of mask 6 set.
  if ((style & 7) == 7) return {W::GroupBoxWnd, "GROUPBOX"};
  if ((style & 6) != 0 || (style & 9) == 9) return {W::CheckBoxWnd, "CHECKBOX"};
  return {W::BtnWnd, "BUTTON"};
}

}  // namespace

// Only A to Z change; every other byte, ASCII or not, passes through as it is.
std::string LowerAscii(std::string_view text) {
  std::string lower(text);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return lower;
}

DialogChildRule RuleForDialogChild(std::string_view className, uint32_t style) {
  const std::string name = LowerAscii(className);
  if (name == "static") return StaticRule(style);
  if (name == "#32770") return {W::TransPanelWnd, "CHECKBOX"};
  if (name == "tpanel" || name == "tsilentpaintpanel") return {W::DlgPanelWnd, "PANEL"};
  if (name == "button") return ButtonRule(style);
  if (name == "combobox" || name == "comboboxex32") return {W::ComboBoxWnd, "COMBOBOX"};
  if (name == "combolbox") return {W::EditWnd, "COMBOBOX"};
  if (name == "scrollbar") return {W::SizerWnd, "CHECKBOX"};
  if (name == "systabcontrol32") {
    if ((style & 0x2000) == 0x2000) return {};  // owner-drawn tabs
    return {W::TabControlWnd, "PAGECONTROL"};
  }
  if (name == "syslistview32") return {W::ListViewWnd, "EDIT"};
  if (name == "msctls_updown32") return {W::SpinWnd, "SPEEDBUTTON_SMALL"};
  if (name == "listbox") return {W::EditWnd, "EDIT"};
  if (name == "link window" || name == "syslink") return {W::LinkWnd, "CHECKBOX"};
  if (name == "toolbarwindow32") return {W::ToolBarWnd, (style & 0x200) == 0x200 ? "BAR" : "CHECKBOX"};
  if (name == "edit") return {W::EditWnd, "EDIT"};
  if (name == "systreeview32") return {W::TreeViewWnd, "EDIT"};
  // The only row that matches by substring rather than by the whole name.
  if (name.find("shbrowseforfolder") != std::string::npos) return {W::TransPanelWnd, "CHECKBOX"};
  return {};
}

bool RefusesDialogForTabControl(std::string_view className, int width, int height) {
  return LowerAscii(className) == "systabcontrol32" && width == 470 && height == 349;
}

}  // namespace skin
