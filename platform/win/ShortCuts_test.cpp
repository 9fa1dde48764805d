// Shortcut texts both ways: the names the menus show and how texts are read.
#include "platform/win/ShortCuts.h"

#include <gtest/gtest.h>

namespace plat {
namespace {

// Virtual-key codes written out as numbers.
constexpr uint16_t kVkF2 = 0x71, kVkF3 = 0x72, kVkF5 = 0x74, kVkF12 = 0x7B, kVkReturn = 0x0D, kVkDelete = 0x2E,
                   kVkInsert = 0x2D, kVkBack = 0x08, kVkEscape = 0x1B, kVkPrior = 0x21, kVkNext = 0x22,
                   kVkF4 = 0x73, kVkSpace = 0x20, kVkTab = 0x09, kVkLeft = 0x25, kVkDown = 0x28, kVkHome = 0x24;

// A shortcut and the one text that reads and writes as it.
struct Case {
  TShortCut shortCut;
  const char* text;
};

// Each pair is checked in both directions, so every text must use the Shift, Ctrl, Alt order and
// exact letter case; 0x87 is the last function key, F24.
const Case kCases[] = {
    {kVkF2, "F2"},
    {kVkF3, "F3"},
    {kVkF5, "F5"},
    {kVkF12, "F12"},
    {kVkReturn, "Enter"},
    {'C' | scCtrl, "Ctrl+C"},
    {'C' | scCtrl | scShift, "Shift+Ctrl+C"},
    {kVkDelete | scCtrl, "Ctrl+Del"},
    {kVkInsert | scShift, "Shift+Ins"},
    {kVkF4 | scAlt, "Alt+F4"},
    {'7' | scShift | scCtrl | scAlt, "Shift+Ctrl+Alt+7"},
    {kVkBack | scAlt, "Alt+BkSp"},
    {kVkEscape, "Esc"},
    {kVkPrior, "PgUp"},
    {kVkNext | scCtrl, "Ctrl+PgDn"},
    {kVkSpace, "Space"},
    {kVkTab | scCtrl, "Ctrl+Tab"},
    {kVkLeft, "Left"},
    {kVkDown | scShift, "Shift+Down"},
    {kVkHome, "Home"},
    {0x87, "F24"},
};

TEST(ShortCuts, TextsAreTheEnglishNamesWithModifiersInShiftCtrlAltOrder) {
  for (const Case& c : kCases) {
    EXPECT_EQ(ShortCutToText(c.shortCut), c.text) << c.text;
    // The shortcut printed on failure is the text, which names the case.
    EXPECT_EQ(TextToShortCut(c.text), c.shortCut) << c.text;
  }
}

TEST(ShortCuts, ReadingIgnoresLetterCaseAndModifierOrder) {
  // Reading accepts other orders and cases, though writing only ever gives the canonical form.
  EXPECT_EQ(TextToShortCut("Ctrl+Shift+C"), 'C' | scCtrl | scShift);
  EXPECT_EQ(TextToShortCut("ctrl+shift+c"), 'C' | scCtrl | scShift);
  EXPECT_EQ(TextToShortCut("ALT+f4"), kVkF4 | scAlt);
  EXPECT_EQ(TextToShortCut("enter"), kVkReturn);
  EXPECT_EQ(TextToShortCut("cTrL+dEl"), kVkDelete | scCtrl);
}

TEST(ShortCuts, KeysWithoutANameAndUnknownTextsGiveNothing) {
  EXPECT_EQ(ShortCutToText(scNone), "");
  EXPECT_EQ(ShortCutToText(scCtrl), "");        // modifiers without a key
  EXPECT_EQ(ShortCutToText(0x10 | scCtrl), ""); // VK_SHIFT has no menu name
  EXPECT_EQ(TextToShortCut(""), scNone);
  // "Ctrl+" loses its modifier and leaves an empty key; "Ctrl C" has no "Ctrl+" prefix and is no
  // key name; spaces are never trimmed, so " F2" fails.
  EXPECT_EQ(TextToShortCut("Ctrl+"), scNone);
  EXPECT_EQ(TextToShortCut("Ctrl+Foo"), scNone);
  EXPECT_EQ(TextToShortCut("F25"), scNone);
  EXPECT_EQ(TextToShortCut("Ctrl C"), scNone);
  EXPECT_EQ(TextToShortCut(" F2"), scNone);
}

}  // namespace
}  // namespace plat
