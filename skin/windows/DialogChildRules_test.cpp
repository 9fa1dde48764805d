/*
 * Table tests for RuleForDialogChild and RefusesDialogForTabControl. Class names come in mixed
 * case to show the lowercasing. Each row names both the expected wrapper and the expected section,
 * and an empty rule stands for the default with wrapper None.
 */
#include "skin/windows/DialogChildRules.h"

#include <gtest/gtest.h>

namespace skin {
namespace {

using W = DialogChildWrapper;

// One row: the class name, the window style, and the rule they should produce.
struct Case {
  const char* className;
  uint32_t style;
  DialogChildRule expected;
};

TEST(DialogChildRules, ClassAndStyleChooseTheWrapperAndSection) {
  // The rows trace the masks. Static 0xB is caught by its type check before the icon mask. Static
  // 0xF takes the icon row ahead of the 0xD row. Button 0x10001 masks to type 1 and stays a plain
  // button. "SHBrowseForFolder ShellNameSpace Control" matches only through the substring row.
  const Case cases[] = {
      // Statics: text, icon, bitmap, rectangles, simple text, owner-drawn.
      {"Static", 0x0, {W::StaticWnd, "CHECKBOX"}},
      {"STATIC", 0x2 | 0x50000000, {W::StaticWnd, "CHECKBOX"}},
      {"static", 0x3, {W::IconWnd, "CHECKBOX"}},
      {"static", 0xE, {W::IconWnd, "CHECKBOX"}},
      {"static", 0x5, {}},
      {"static", 0x6, {}},
      {"static", 0xB, {}},
      {"static", 0xD, {}},
      {"static", 0x7, {W::IconWnd, "CHECKBOX"}},
      {"static", 0xF, {W::IconWnd, "CHECKBOX"}},
      {"static", 0x10, {W::StaticWnd, "CHECKBOX"}},
      // Buttons by type.
      {"Button", 0x0, {W::BtnWnd, "BUTTON"}},
      {"Button", 0x1, {W::BtnWnd, "BUTTON"}},
      {"button", 0x2, {W::CheckBoxWnd, "CHECKBOX"}},
      {"button", 0x3, {W::CheckBoxWnd, "CHECKBOX"}},
      {"button", 0x4, {W::CheckBoxWnd, "CHECKBOX"}},
      {"button", 0x5, {W::CheckBoxWnd, "CHECKBOX"}},
      {"button", 0x6, {W::CheckBoxWnd, "CHECKBOX"}},
      {"button", 0x7, {W::GroupBoxWnd, "GROUPBOX"}},
      {"button", 0x9, {W::CheckBoxWnd, "CHECKBOX"}},
      {"button", 0xB, {}},
      {"button", 0x10001, {W::BtnWnd, "BUTTON"}},
      // Containers.
      {"#32770", 0, {W::TransPanelWnd, "CHECKBOX"}},
      {"TPanel", 0, {W::DlgPanelWnd, "PANEL"}},
      {"TSilentPaintPanel", 0, {W::DlgPanelWnd, "PANEL"}},
      {"SHBrowseForFolder ShellNameSpace Control", 0, {W::TransPanelWnd, "CHECKBOX"}},
      // Lists, edits and the rest.
      {"ComboBox", 0x3, {W::ComboBoxWnd, "COMBOBOX"}},
      {"ComboBoxEx32", 0x2, {W::ComboBoxWnd, "COMBOBOX"}},
      {"ComboLBox", 0, {W::EditWnd, "COMBOBOX"}},
      {"ScrollBar", 0x10, {W::SizerWnd, "CHECKBOX"}},
      {"SysTabControl32", 0, {W::TabControlWnd, "PAGECONTROL"}},
      {"SysTabControl32", 0x2000, {}},
      {"SysListView32", 0x1, {W::ListViewWnd, "EDIT"}},
      {"msctls_updown32", 0, {W::SpinWnd, "SPEEDBUTTON_SMALL"}},
      {"ListBox", 0, {W::EditWnd, "EDIT"}},
      {"Link Window", 0, {W::LinkWnd, "CHECKBOX"}},
      {"SysLink", 0, {W::LinkWnd, "CHECKBOX"}},
      {"ToolbarWindow32", 0x200, {W::ToolBarWnd, "BAR"}},
      {"ToolbarWindow32", 0x800, {W::ToolBarWnd, "CHECKBOX"}},
      {"Edit", 0x80, {W::EditWnd, "EDIT"}},
      {"SysTreeView32", 0, {W::TreeViewWnd, "EDIT"}},
      {"msctls_progress32", 0, {}},
      {"", 0, {}},
  };
  // Every row runs even after a failure, since EXPECT does not stop the test; the streamed name
  // and style tell which row failed.
  for (const Case& c : cases) {
    const DialogChildRule rule = RuleForDialogChild(c.className, c.style);
    EXPECT_EQ(rule.wrapper, c.expected.wrapper) << c.className << " style " << c.style;
    // EXPECT_STREQ compares text, not pointers, so a section literal from the other file still
    // matches.
    EXPECT_STREQ(rule.section, c.expected.section) << c.className << " style " << c.style;
  }
}

// Both sizes must match exactly; one pixel off in either, or another class, gives false.
TEST(DialogChildRules, OnlyATabControlOfExactlyTheRefusedSizeRefusesTheDialog) {
  EXPECT_TRUE(RefusesDialogForTabControl("SysTabControl32", 470, 349));
  EXPECT_TRUE(RefusesDialogForTabControl("systabcontrol32", 470, 349));
  EXPECT_FALSE(RefusesDialogForTabControl("SysTabControl32", 471, 349));
  EXPECT_FALSE(RefusesDialogForTabControl("SysTabControl32", 470, 348));
  EXPECT_FALSE(RefusesDialogForTabControl("ListBox", 470, 349));
}

}  // namespace
}  // namespace skin
