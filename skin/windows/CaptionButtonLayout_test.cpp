/*
 * Checks the skinned caption's rules against fixed, hand-worked numbers. It covers which system
 * buttons show and act for each border, icon and window state, and which skin glyphs they take. It
 * also covers where PlaceCaptionButtons and PlaceMDIButtons put the buttons, and how
 * CaptionButtonTracker turns points and mouse messages into hit codes, button states, repaints and
 * commands. Normal and Tool supply metrics, Form builds forms, and Lay sizes glyphs and then lays
 * out a fresh button set. The tracker works on that same set, so tests read its effects from the
 * buttons' State fields. Expected rectangles are derived from the metrics by the arithmetic noted
 * beside each group, so changing one metric shifts many rows.
 */
#include "skin/windows/CaptionButtonLayout.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace skin {
namespace {

using plat::Point;
using plat::Rect;
using plat::TRect;

// A 400 x 300 sizeable form: 22-pixel caption, 4-pixel frame, 16-pixel icon,
// 18-pixel large glyphs of four different widths so a swapped slot shows.
CaptionMetrics Normal() {
  // Every value here feeds the arithmetic below: with the right edge at 391, CloseWidth 24,
  // MaxWidth 20, MinWidth 19 and HelpWidth 17 give close 367..391, maximize 345..365, minimize
  // 324..343 and help 305..322, each 2 apart.
  CaptionMetrics m;
  m.FormWidth = 400;
  m.Height = 300;
  m.CaptionHeight = 22;
  m.FrameWidth = 4;
  m.FrameHeight = 4;
  m.IconWidth = 16;
  m.IconHeight = 16;
  m.ButtonHeight = 18;
  m.CloseWidth = 24;
  m.MaxWidth = 20;
  m.MinWidth = 19;
  m.HelpWidth = 17;
  m.BISpace = 2;
  m.BIRight = 3;
  m.BIVAlign = 0;
  return m;
}

// A tool window's small caption: 16 high, 3-pixel frame, 14-pixel glyphs.
CaptionMetrics Tool() {
  // Starts from Normal, so FormWidth 400, Height 300, MaxWidth 20, MinWidth 19 and the BI values
  // carry over; with FrameWidth 3 and BIRight 3 the rightmost button ends at 400 - 3 - 3 = 394.
  CaptionMetrics m = Normal();
  m.CaptionHeight = 16;
  m.FrameWidth = 3;
  m.FrameHeight = 3;
  m.IconWidth = 0;
  m.IconHeight = 0;
  m.ButtonHeight = 14;
  m.CloseWidth = 16;
  m.HelpWidth = 15;
  return m;
}

// By default this gives a form in the normal state with minimize and maximize icons and no help;
// SysMenuTaken and MDIChild stay at CaptionForm's own defaults, and callers that need other values
// set them afterwards.
CaptionForm Form(FormBorder border, bool min = true, bool max = true, bool help = false,
                 FormWindowState state = FormWindowState::Normal) {
  CaptionForm f;
  f.BorderStyle = border;
  f.BiMinimize = min;
  f.BiMaximize = max;
  f.BiHelp = help;
  f.WindowState = state;
  return f;
}

// Large glyphs for forms with a normal border, small ones otherwise, as the
// glyph choice gives them with a full skin.
void SetGlyphSizes(CaptionButtonSet& b, bool big) {
  // Only Min, Max, Close and Help are set; the MDI and title buttons keep whatever BigGlyph they
  // already had.
  for (TxCaptionButton* x : {&b.Min, &b.Max, &b.Close, &b.Help}) x->BigGlyph = big;
}

// Holds the laid-out button set together with copies of the form and metrics it was laid out for,
// so hit and mouse tests can hand the same values back to the tracker.
struct Layout {
  CaptionButtonSet buttons;
  CaptionForm form;
  CaptionMetrics metrics;
};

// Sizes the glyphs as a full skin would, then lays out; the 7 is the image index that title
// buttons with a glyph are expected to carry, as Title[1].ImageIndex shows.
Layout Lay(const CaptionForm& f, const CaptionMetrics& m, const std::vector<TitleButtonInfo>& titles = {}) {
  Layout l{{}, f, m};
  SetGlyphSizes(l.buttons, HasNormalBorder(f));
  PlaceCaptionButtons(l.buttons, f, m, titles, 7);
  return l;
}

TEST(CaptionButtonRules, VisibilityAndEnablingByBorderIconsAndState) {
  struct Case {
    const char* name;
    CaptionForm form;
    // Three visibility flags (close, maximize, minimize), then three enabling flags (maximize,
    // minimize, restore), all checked independently, so a hidden button can still report enabled.
    bool close, max, min, maxEnabled, minEnabled, restoreEnabled;
  };
  // An MDI child dialog without biMaximize is expected to show all three buttons, with maximize
  // disabled.
  CaptionForm mdiDialog = Form(FormBorder::Dialog, true, false);
  mdiDialog.MDIChild = true;
  // With the system menu not taken, no button shows, yet maximize and minimize still report
  // enabled.
  CaptionForm untaken = Form(FormBorder::Sizeable);
  untaken.SysMenuTaken = false;
  const Case cases[] = {
      {"sizeable", Form(FormBorder::Sizeable), true, true, true, true, true, false},
      {"single without maximize", Form(FormBorder::Single, true, false), true, false, true, false, true, false},
      {"single without minimize", Form(FormBorder::Single, false, true), true, true, false, true, false, false},
      {"maximized", Form(FormBorder::Sizeable, true, true, false, FormWindowState::Maximized), true, true, true,
       false, true, true},
      {"minimized", Form(FormBorder::Sizeable, true, true, false, FormWindowState::Minimized), true, true, true,
       true, false, true},
      {"dialog", Form(FormBorder::Dialog), true, false, false, false, true, false},
      {"tool window", Form(FormBorder::ToolWindow), true, false, false, false, true, false},
      {"iconic dialog shows both", Form(FormBorder::Dialog, true, true, false, FormWindowState::Minimized), true,
       true, true, false, false, true},
      {"MDI child dialog", mdiDialog, true, true, true, false, true, false},
      {"system menu not taken", untaken, false, false, false, true, true, false},
  };
  for (const Case& c : cases) {
    // All rows share one loop, so SCOPED_TRACE tags each failure with its case name.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CloseVisible(c.form), c.close);
    EXPECT_EQ(MaxVisible(c.form), c.max);
    EXPECT_EQ(MinVisible(c.form), c.min);
    EXPECT_EQ(MaximizeEnabled(c.form), c.maxEnabled);
    EXPECT_EQ(MinimizeEnabled(c.form), c.minEnabled);
    EXPECT_EQ(RestoreEnabled(c.form), c.restoreEnabled);
  }
}

// Maximize and minimize each switch to the restore glyph only in the state they would undo; the
// other button keeps its own glyph.
TEST(CaptionButtonRules, RestoreGlyphReplacesMaximizeOrMinimize) {
  const CaptionForm normal = Form(FormBorder::Sizeable);
  const CaptionForm maximized = Form(FormBorder::Sizeable, true, true, false, FormWindowState::Maximized);
  const CaptionForm minimized = Form(FormBorder::Sizeable, true, false, false, FormWindowState::Minimized);
  EXPECT_EQ(MaximizeButtonLook(normal).Glyph, CaptionGlyph::Maximize);
  EXPECT_TRUE(MaximizeButtonLook(normal).Enabled);
  EXPECT_EQ(MaximizeButtonLook(maximized).Glyph, CaptionGlyph::Restore);
  EXPECT_TRUE(MaximizeButtonLook(maximized).Enabled);
  EXPECT_EQ(MinimizeButtonLook(maximized).Glyph, CaptionGlyph::Minimize);
  EXPECT_EQ(MinimizeButtonLook(minimized).Glyph, CaptionGlyph::Restore);
  EXPECT_TRUE(MinimizeButtonLook(minimized).Enabled);  // restoring an icon is always open
  // A minimized form without biMaximize still shows maximize, disabled.
  EXPECT_EQ(MaximizeButtonLook(minimized).Glyph, CaptionGlyph::Maximize);
  EXPECT_FALSE(MaximizeButtonLook(minimized).Enabled);
}

// Mode 1 is the opaque one in both functions. A full paint needs both flags true. A single repaint
// with a true first argument gets 1 in state 1 or 2, or in state 0 with the third argument true. A
// false first argument gives 2 even in state 1.
TEST(CaptionButtonRules, DrawModes) {
  // Full paint: only enabled buttons of an active form are opaque.
  EXPECT_EQ(FullPaintDrawMode(true, true), 1);
  EXPECT_EQ(FullPaintDrawMode(false, true), 2);
  EXPECT_EQ(FullPaintDrawMode(true, false), 2);
  // One button repainted: hot or pressed on an inactive form is opaque.
  EXPECT_EQ(SingleRepaintDrawMode(true, 1, false), 1);
  EXPECT_EQ(SingleRepaintDrawMode(true, 2, false), 1);
  EXPECT_EQ(SingleRepaintDrawMode(true, 0, false), 2);
  EXPECT_EQ(SingleRepaintDrawMode(true, 0, true), 1);
  EXPECT_EQ(SingleRepaintDrawMode(false, 1, true), 2);
}

// The lookup maps skin element names to image indices and returns -1 for a missing name, which is
// how PrepareCaptionGlyphs learns that a glyph is absent.
TEST(CaptionGlyphChoice, LargeSmallAndFallbacks) {
  const std::map<std::string, int> fullSkin = {
      {"BICONMIN", 1},  {"BICONMAX", 2},  {"BICONCLOSE", 3}, {"BICONHELP", 4},
      {"SICONMIN", 11}, {"SICONMAX", 12}, {"SICONCLOSE", 13}};
  // Captures the map by value, so each call can pass an edited copy without touching fullSkin.
  auto lookupIn = [](std::map<std::string, int> skin) {
    return [skin](std::string_view name) {
      auto it = skin.find(std::string(name));
      return it == skin.end() ? -1 : it->second;
    };
  };

  CaptionButtonSet normal;
  // A normal border takes the large BICON indices 1..4 and marks the glyphs big.
  PrepareCaptionGlyphs(normal, Form(FormBorder::Sizeable), false, lookupIn(fullSkin));
  EXPECT_EQ(normal.Min.ImageIndex, 1);
  EXPECT_EQ(normal.Max.ImageIndex, 2);
  EXPECT_EQ(normal.Close.ImageIndex, 3);
  EXPECT_EQ(normal.Help.ImageIndex, 4);
  EXPECT_TRUE(normal.Close.BigGlyph);

  CaptionButtonSet tool;
  // A tool window takes the small SICON indices; the skin has no small help glyph, so help alone
  // falls back to the large index 4.
  PrepareCaptionGlyphs(tool, Form(FormBorder::ToolWindow), false, lookupIn(fullSkin));
  EXPECT_EQ(tool.Min.ImageIndex, 11);
  EXPECT_EQ(tool.Max.ImageIndex, 12);
  EXPECT_EQ(tool.Close.ImageIndex, 13);
  EXPECT_EQ(tool.Help.ImageIndex, 4);  // no small help glyph: the large one
  EXPECT_FALSE(tool.Close.BigGlyph);

  auto noSmallClose = fullSkin;
  noSmallClose.erase("SICONCLOSE");
  CaptionButtonSet fallback;
  // With only SICONCLOSE removed, Min also takes its large index 1 although SICONMIN exists; Min,
  // Close and MDIClose all end up large with BigGlyph set.
  PrepareCaptionGlyphs(fallback, Form(FormBorder::ToolWindow), true, lookupIn(noSmallClose));
  EXPECT_EQ(fallback.Min.ImageIndex, 1);
  EXPECT_EQ(fallback.Close.ImageIndex, 3);
  EXPECT_TRUE(fallback.Min.BigGlyph);
  EXPECT_EQ(fallback.MDIClose.ImageIndex, 3);
  EXPECT_TRUE(fallback.MDIClose.BigGlyph);

  CaptionButtonSet frame;
  // With the third argument true, the MDI buttons of a sizeable form take the small indices 11..13
  // and are not big, while the form's own buttons stay large.
  PrepareCaptionGlyphs(frame, Form(FormBorder::Sizeable), true, lookupIn(fullSkin));
  EXPECT_EQ(frame.MDIMin.ImageIndex, 11);
  EXPECT_EQ(frame.MDIMax.ImageIndex, 12);
  EXPECT_EQ(frame.MDIClose.ImageIndex, 13);
  EXPECT_FALSE(frame.MDIMin.BigGlyph);

  auto noSmallMin = fullSkin;
  noSmallMin.erase("SICONMIN");
  CaptionButtonSet frame2;
  // Removing SICONMIN alone moves MDIMax and MDIClose to large indices as well, not only MDIMin.
  PrepareCaptionGlyphs(frame2, Form(FormBorder::Sizeable), true, lookupIn(noSmallMin));
  EXPECT_EQ(frame2.MDIMin.ImageIndex, 1);  // the three take the form's own
  EXPECT_EQ(frame2.MDIMax.ImageIndex, 2);
  EXPECT_EQ(frame2.MDIClose.ImageIndex, 3);
  EXPECT_TRUE(frame2.MDIMin.BigGlyph);
}

// Rectangles worked out from the right edge: 400 - frame 4 - BISPACE 2 -
// BIRIGHT 3 = 391, each button's width, then BISPACE between buttons. Large
// glyphs 18 high centred in caption + frame (26): top 4.
TEST(CaptionButtonPlacement, BorderStyleAndIconCombinations) {
  // A default TRect is empty and marks a button expected to be hidden, which is checked through
  // State -1 rather than its rectangle.
  const TRect off{};
  struct Case {
    const char* name;
    CaptionForm form;
    CaptionMetrics metrics;
    TRect close, max, min, help;  // empty = not shown
  };
  // Help with the system menu not taken: help is expected alone at the right edge, 391 - 17 = 374,
  // while close, maximize and minimize hide.
  CaptionForm untakenHelp = Form(FormBorder::Sizeable, true, true, true);
  untakenHelp.SysMenuTaken = false;
  CaptionForm mdiDialog = Form(FormBorder::Dialog, true, true);
  mdiDialog.MDIChild = true;
  // A missing button lets the next one move right. Minimize after close alone sits at 367 - 2 - 19
  // = 346, and help beside close at 367 - 2 - 17 = 348.
  const Case cases[] = {
      {"sizeable: close, maximize, minimize", Form(FormBorder::Sizeable), Normal(), Rect(367, 4, 391, 22),
       Rect(345, 4, 365, 22), Rect(324, 4, 343, 22), off},
      {"with help", Form(FormBorder::Sizeable, true, true, true), Normal(), Rect(367, 4, 391, 22),
       Rect(345, 4, 365, 22), Rect(324, 4, 343, 22), Rect(305, 4, 322, 22)},
      {"no maximize icon", Form(FormBorder::Single, true, false), Normal(), Rect(367, 4, 391, 22), off,
       Rect(346, 4, 365, 22), off},
      {"no minimize icon", Form(FormBorder::Single, false, true), Normal(), Rect(367, 4, 391, 22),
       Rect(345, 4, 365, 22), off, off},
      {"help only beside close", Form(FormBorder::Single, false, false, true), Normal(), Rect(367, 4, 391, 22), off,
       off, Rect(348, 4, 365, 22)},
      {"system menu not taken: help alone", untakenHelp, Normal(), off, off, off, Rect(374, 4, 391, 22)},
      // Small glyphs, no BISPACE anywhere: 400 - 3 - 3 = 394; 14 high,
      // centred in 19: top 2 (no +2 without a normal border).
      {"tool window", Form(FormBorder::ToolWindow), Tool(), Rect(378, 2, 394, 16), off, off, off},
      {"tool window with help", Form(FormBorder::ToolWindow, true, true, true), Tool(), Rect(378, 2, 394, 16), off,
       off, Rect(363, 2, 378, 16)},
      {"dialog", Form(FormBorder::Dialog), Tool(), Rect(378, 2, 394, 16), off, off, off},
      {"MDI child dialog shows all three", mdiDialog, Tool(), Rect(378, 2, 394, 16), Rect(358, 2, 378, 16),
       Rect(339, 2, 358, 16), off},
      {"no border", Form(FormBorder::None), Normal(), off, off, off, off},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Layout l = Lay(c.form, c.metrics);
    // A shown button must be in state 0 with the exact rectangle; for a hidden one only State -1
    // is checked and its rectangle is ignored.
    auto expect = [](const TxCaptionButton& b, const TRect& r) {
      if (r.IsEmpty()) {
        EXPECT_EQ(b.State, -1);
      } else {
        EXPECT_EQ(b.State, 0);
        EXPECT_EQ(b.Rect, r);
      }
    };
    expect(l.buttons.Close, c.close);
    expect(l.buttons.Max, c.max);
    expect(l.buttons.Min, c.min);
    expect(l.buttons.Help, c.help);
  }
}

// A zero caption height hides close. An invalid close glyph hides close only, and maximize moves
// into its slot: 391 - 20 = 371.
TEST(CaptionButtonPlacement, NoCaptionOrNoCloseGlyph) {
  CaptionMetrics noCaption = Normal();
  noCaption.CaptionHeight = 0;
  EXPECT_EQ(Lay(Form(FormBorder::Sizeable), noCaption).buttons.Close.State, -1);

  CaptionMetrics noClose = Normal();
  noClose.CloseGlyphValid = false;
  const Layout l = Lay(Form(FormBorder::Sizeable), noClose);
  EXPECT_EQ(l.buttons.Close.State, -1);
  EXPECT_EQ(l.buttons.Max.Rect, Rect(371, 4, 391, 22));  // maximize takes the rightmost place
}

// Each case seeds Close.Rect.Top with previousTop, so the rows show which alignments overwrite the
// top and which keep it; in every row the bottom is the top plus the button height.
TEST(CaptionButtonPlacement, VerticalAlignmentOfLargeAndSmallGlyphs) {
  const CaptionForm normal = Form(FormBorder::Sizeable);
  const CaptionForm maximized = Form(FormBorder::Sizeable, true, true, false, FormWindowState::Maximized);
  struct Case {
    const char* name;
    CaptionForm form;
    int vAlign, buttonHeight, previousTop;
    int top;
  };
  // Centring puts an 18-high glyph at (26 - 18) / 2 = 4 in the 26 rows of caption plus frame.
  // BIVAlign 1 pins the top to 0, or to 3 when maximized. The value 5 matches neither rule, so the
  // seeded top 7 survives.
  const Case cases[] = {
      {"centred", normal, 0, 18, 0, 4},
      {"-1 centres too", normal, -1, 18, 0, 4},
      {"short glyph two lower", normal, 0, 14, 0, 8},  // (26 - 14) / 2 + 2
      {"top aligned", normal, 1, 18, 9, 0},
      {"top aligned, maximized", maximized, 1, 18, 9, 3},  // frame height - 1
      {"other values keep the top", normal, 5, 18, 7, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CaptionMetrics m = Normal();
    m.BIVAlign = c.vAlign;
    m.ButtonHeight = c.buttonHeight;
    // PlaceCaptionButtons is called directly here, not through Lay, so large glyphs are set by
    // hand; no title buttons are passed and the last argument is -1 instead of 7.
    CaptionButtonSet b;
    SetGlyphSizes(b, true);
    b.Close.Rect.Top = c.previousTop;
    PlaceCaptionButtons(b, c.form, m, {}, -1);
    EXPECT_EQ(b.Close.Rect.Top, c.top);
    EXPECT_EQ(b.Close.Rect.Bottom, c.top + c.buttonHeight);
  }
  // Small glyphs ignore the alignment; on a normal border a short one sits
  // two lower, on a tool window not.
  CaptionMetrics m = Normal();
  // BIVAlign 1 would top-align a large glyph, but this small one still centres: (26 - 14) / 2 + 2
  // = 8.
  m.BIVAlign = 1;
  m.ButtonHeight = 14;
  CaptionButtonSet small;
  SetGlyphSizes(small, false);
  PlaceCaptionButtons(small, normal, m, {}, -1);
  EXPECT_EQ(small.Close.Rect.Top, 8);
  CaptionButtonSet tool;
  // Tool metrics centre 14 rows in 19 with integer division, (19 - 14) / 2 = 2, and add nothing on
  // top.
  PlaceCaptionButtons(tool, Form(FormBorder::ToolWindow), Tool(), {}, -1);
  EXPECT_EQ(tool.Close.Rect.Top, 2);
}

// All four cases fit the larger of glyph width plus two and the skin glyph's width, with 21 used
// when the skin width is 0: 16 gives 21, 24 gives 26, 16 with 25 gives 25, and 30 with 25 gives
// 32.
TEST(TitleButtons, WidthIsGlyphPlusTwoOrTheSkinGlyph) {
  EXPECT_EQ(TitleButtonWidth(16, 0), 21);  // no skin glyph: 21
  EXPECT_EQ(TitleButtonWidth(24, 0), 26);
  EXPECT_EQ(TitleButtonWidth(16, 25), 25);
  EXPECT_EQ(TitleButtonWidth(30, 25), 32);
}

TEST(TitleButtons, PlacedRightToLeftEightPixelsLeftOfTheSystemButtons) {
  // The main window's four: an inert slot, then three with glyphs.
  const std::vector<TitleButtonInfo> titles = {{21, false, false}, {21, true, true}, {30, true, true}, {26, true, true}};
  const Layout l = Lay(Form(FormBorder::Sizeable), Normal(), titles);
  // Minimize ends at 324; 324 - 2 - 8 = 314, then BISPACE between them.
  ASSERT_EQ(l.buttons.Title.size(), 4u);
  // Widths 21, 21, 30 and 26 are laid leftward from 314 with BISPACE 2 between them: 293..314,
  // 270..291, 238..268 and 210..236.
  EXPECT_EQ(l.buttons.Title[0].Rect, Rect(293, 4, 314, 22));
  EXPECT_EQ(l.buttons.Title[1].Rect, Rect(270, 4, 291, 22));
  EXPECT_EQ(l.buttons.Title[2].Rect, Rect(238, 4, 268, 22));
  EXPECT_EQ(l.buttons.Title[3].Rect, Rect(210, 4, 236, 22));
  EXPECT_EQ(l.buttons.Title[0].ImageIndex, -1);  // drawn without the skin's frame
  EXPECT_EQ(l.buttons.Title[1].ImageIndex, 7);
  EXPECT_FALSE(l.buttons.Title[1].BigGlyph);

  // On a tool window there is no BISPACE: they touch.
  const Layout t = Lay(Form(FormBorder::ToolWindow), Tool(), {{21}, {21}});
  EXPECT_EQ(t.buttons.Title[0].Rect, Rect(349, 2, 370, 16));  // 378 - 8 = 370
  EXPECT_EQ(t.buttons.Title[1].Rect, Rect(328, 2, 349, 16));

  // Without system buttons they start 8 left of the right edge.
  CaptionForm untaken = Form(FormBorder::Sizeable);
  untaken.SysMenuTaken = false;
  // With no system button to pass, the first title button ends at 391 - 8 = 383 and starts 21
  // further left at 362.
  const Layout u = Lay(untaken, Normal(), {{21}});
  EXPECT_EQ(u.buttons.Title[0].Rect, Rect(362, 4, 383, 22));

  // A borderless form shows none.
  EXPECT_EQ(Lay(Form(FormBorder::None), Normal(), {{21}}).buttons.Title[0].State, -1);
}

// The rectangle 238..268 is 30 wide and 18 high, so a 16 x 16 glyph starts at 238 + (30 - 16) / 2
// = 245 and 4 + (18 - 16) / 2 = 5 in state 1. In state 2 it sits one pixel right and one down, at
// (246, 6).
TEST(TitleButtons, GlyphCentredAndPushedWhilePressed) {
  TxCaptionButton b;
  b.Rect = Rect(238, 4, 268, 22);
  b.State = 1;
  EXPECT_EQ(TitleGlyphOrigin(b, 30, 18, {16, 16}), Point(245, 5));
  b.State = 2;
  EXPECT_EQ(TitleGlyphOrigin(b, 30, 18, {16, 16}), Point(246, 6));
}

// Three 16-wide buttons with one-pixel gaps, 345..361, 362..378 and 379..395, all 14 rows high
// starting at row 28.
TEST(MDIButtons, ThreeInTheLastMenuLine) {
  CaptionButtonSet b;
  // Top band 45 high, menu line 19: top = 45 - (19 - 14) / 2 - 14 - 1 = 28.
  PlaceMDIButtons(b, Normal(), 45, 19, 16, 14);
  EXPECT_EQ(b.MDIMin.Rect, Rect(345, 28, 361, 42));
  EXPECT_EQ(b.MDIMax.Rect, Rect(362, 28, 378, 42));
  EXPECT_EQ(b.MDIClose.Rect, Rect(379, 28, 395, 42));
}

// The full set used by the hit and mouse tests: close 367..391, maximize
// 345..365, minimize 324..343, help 305..322, a disabled title button
// 274..295 and an enabled one 242..272; the band is rows 4..22.
Layout FullSet(const CaptionForm& f) {
  // Both callers turn help on, so the title buttons start at 305 - 2 - 8 = 295: a 21-wide inert
  // one, then a 30-wide enabled one 2 further left.
  return Lay(f, Normal(), {{21, false, false}, {30, true, true}});
}

// Caption buttons count both edge columns, so column 391 is close while the single-column gaps at
// 366 and 392 fall to the caption. The icon covers columns 4..20, from FrameWidth to FrameWidth +
// IconWidth.
TEST(CaptionHitTest, PointsAcrossTheTitleBar) {
  struct Case {
    const char* name;
    int x, y;
    int code;
  };
  const Case cases[] = {
      {"close", 380, 10, HtClose},
      {"close, its right column counts", 391, 10, HtClose},
      {"right of close", 392, 10, HtCaption},
      {"gap between maximize and close", 366, 10, HtCaption},
      {"maximize, right column", 365, 10, HtMaxButton},
      {"maximize, left column", 345, 10, HtMaxButton},
      {"minimize", 330, 10, HtMinButton},
      {"help", 310, 10, HtHelp},
      {"disabled title button", 280, 10, HtCaption},
      {"enabled title button", 250, 10, HtTitleButton + 1},
      {"caption", 200, 10, HtCaption},
      {"icon left column", 4, 10, HtSysMenu},
      {"icon right column", 20, 10, HtSysMenu},
      {"right of the icon", 21, 10, HtCaption},
      {"frame left of the icon", 3, 10, HtCaption},
      {"band's last row", 350, 22, HtMaxButton},
      {"below the band: the system decides", 350, 23, HtNowhere},
      {"above the band", 350, 3, HtNowhere},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh layout and tracker per row, because HitTest also changes the hot button and button
    // states.
    Layout l = FullSet(Form(FormBorder::Sizeable, true, true, true));
    CaptionButtonTracker t(l.buttons);
    EXPECT_EQ(t.HitTest(Point(c.x, c.y), l.form, l.metrics, {}), c.code);
  }
}

// Tool metrics give close 378..394 and help 363..378, so both rectangles contain column 378. With
// no icon and FrameWidth 3, only column 3 opens the system menu.
TEST(CaptionHitTest, ToolWindowEdgesAndIconColumnWithoutIcon) {
  Layout l = Lay(Form(FormBorder::ToolWindow, true, true, true), Tool());  // close 378..394, help 363..378
  CaptionButtonTracker t(l.buttons);
  EXPECT_EQ(t.HitTest(Point(378, 5), l.form, l.metrics, {}), HtClose);  // the shared column goes to close
  EXPECT_EQ(t.HitTest(Point(377, 5), l.form, l.metrics, {}), HtHelp);
  EXPECT_EQ(t.HitTest(Point(363, 5), l.form, l.metrics, {}), HtHelp);
  EXPECT_EQ(t.HitTest(Point(362, 5), l.form, l.metrics, {}), HtCaption);
  // No icon shows, yet the frame's inner column still opens the menu.
  EXPECT_EQ(t.HitTest(Point(3, 5), l.form, l.metrics, {}), HtSysMenu);
  EXPECT_EQ(t.HitTest(Point(4, 5), l.form, l.metrics, {}), HtCaption);
  // Band: rows (19 - 14) / 2 = 2 to 16.
  EXPECT_EQ(t.HitTest(Point(380, 16), l.form, l.metrics, {}), HtClose);
  EXPECT_EQ(t.HitTest(Point(380, 17), l.form, l.metrics, {}), HtNowhere);
}

// Top-aligned buttons lie at rows 0..18, yet hits are counted one row lower, so row 0 misses and
// row 19 still hits.
TEST(CaptionHitTest, TopAlignedBandStartsAtRowOne) {
  CaptionMetrics m = Normal();
  m.BIVAlign = 1;
  Layout l = Lay(Form(FormBorder::Sizeable), m);  // band rows 1..19
  CaptionButtonTracker t(l.buttons);
  EXPECT_EQ(t.HitTest(Point(380, 1), l.form, l.metrics, {}), HtClose);
  EXPECT_EQ(t.HitTest(Point(380, 0), l.form, l.metrics, {}), HtNowhere);
  EXPECT_EQ(t.HitTest(Point(380, 19), l.form, l.metrics, {}), HtClose);
  EXPECT_EQ(t.HitTest(Point(380, 20), l.form, l.metrics, {}), HtNowhere);
}

// A button that is shown but cannot act returns HtCaption, so the press belongs to the caption. In
// the maximized and minimized rows the same slot returns its own code because restore is enabled.
TEST(CaptionHitTest, DisabledButtonsHitAsCaption) {
  struct Case {
    const char* name;
    CaptionForm form;
    int x;
    int code;
  };
  CaptionForm mdiNoMax = Form(FormBorder::Sizeable, true, false);
  mdiNoMax.MDIChild = true;  // maximize shows but cannot act
  const Case cases[] = {
      {"maximized: maximize restores", Form(FormBorder::Sizeable, true, true, false, FormWindowState::Maximized), 350,
       HtMaxButton},
      {"MDI child without maximize icon", mdiNoMax, 350, HtCaption},
      {"iconic without maximize icon", Form(FormBorder::Sizeable, true, false, false, FormWindowState::Minimized),
       350, HtCaption},
      {"iconic: minimize restores", Form(FormBorder::Sizeable, true, false, false, FormWindowState::Minimized), 330,
       HtMinButton},
      // Only close and minimize: minimize is the second from the right.
      {"second is minimize", Form(FormBorder::Single, true, false), 350, HtMinButton},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Layout l = Lay(c.form, Normal());
    CaptionButtonTracker t(l.buttons);
    EXPECT_EQ(t.HitTest(Point(c.x, 10), l.form, l.metrics, {}), c.code);
  }
}

// On a maximized form, column 1, column 396 (FormWidth - FrameWidth), row 1 and row 296 (Height -
// FrameHeight) are transparent. Points just inside those, such as column 2 or 395, return
// HtNowhere.
TEST(CaptionHitTest, MaximizedFormIsTransparentAtItsEdges) {
  struct Case {
    int x, y;
    int code;
  };
  const Case cases[] = {
      {1, 100, HtTransparent},   {2, 100, HtNowhere},     {395, 100, HtNowhere}, {396, 100, HtTransparent},
      {100, 295, HtNowhere},     {100, 296, HtTransparent}, {100, 1, HtTransparent},
      {1, 10, HtTransparent},    // the caption band's outer column too
      {380, 10, HtClose},        // buttons keep their code
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    Layout l = Lay(Form(FormBorder::Sizeable, true, true, false, FormWindowState::Maximized), Normal());
    CaptionButtonTracker t(l.buttons);
    EXPECT_EQ(t.HitTest(Point(c.x, c.y), l.form, l.metrics, {}), c.code);
  }
}

// The grip's left column 384 and top row 284 fall outside it, so 385,285 is the first hit. A
// scroll size box uses its own rectangle, 370..386 by 270..286, and grip mode with a zero-size
// glyph hits nothing.
TEST(CaptionHitTest, GripCorner) {
  // 12 x 12 grip glyph at (400 - 12 - 4, 300 - 12 - 4) = (384, 284).
  HitTestExtras grip;
  grip.GripMode = true;
  grip.GripGlyph = {12, 12};
  HitTestExtras scrollBox;
  scrollBox.ScrollSizeBox = Rect(370, 270, 386, 286);
  scrollBox.GripGlyph = {12, 12};
  HitTestExtras noGlyph;
  noGlyph.GripMode = true;
  struct Case {
    const char* name;
    HitTestExtras extras;
    int x, y;
    int code;
  };
  const Case cases[] = {
      {"inside", grip, 385, 285, HtBottomRight},      {"on its left column", grip, 384, 290, HtNowhere},
      {"on its top row", grip, 390, 284, HtNowhere},    {"no grip", HitTestExtras{}, 385, 285, HtNowhere},
      {"box between two scroll bars", scrollBox, 385, 285, HtBottomRight},
      {"outside the box", scrollBox, 390, 290, HtNowhere},
      {"the skin has no grip glyph", noGlyph, 390, 290, HtNowhere},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Layout l = Lay(Form(FormBorder::Sizeable), Normal());
    CaptionButtonTracker t(l.buttons);
    EXPECT_EQ(t.HitTest(Point(c.x, c.y), l.form, l.metrics, c.extras), c.code);
  }
}

// HitTest on an MDI button also makes it hot (State 1, HotButton set), and both clear once the
// point leaves. Unlike caption buttons, the right column and bottom row are excluded: 378 falls
// between max and close, and row 42 misses.
TEST(CaptionHitTest, MDIChildButtonsInTheMenuLine) {
  Layout l = Lay(Form(FormBorder::Sizeable), Normal());
  PlaceMDIButtons(l.buttons, l.metrics, 45, 19, 16, 14);
  HitTestExtras shown;
  shown.MDIButtonsShown = true;
  CaptionButtonTracker t(l.buttons);
  EXPECT_EQ(t.HitTest(Point(380, 30), l.form, l.metrics, shown), HtMDIClose);
  EXPECT_EQ(t.HotButton(), HtMDIClose);
  EXPECT_EQ(l.buttons.MDIClose.State, 1);
  EXPECT_EQ(t.HitTest(Point(378, 30), l.form, l.metrics, shown), HtNowhere);  // between max and close
  EXPECT_EQ(t.HotButton(), 0);
  EXPECT_EQ(l.buttons.MDIClose.State, 0);
  EXPECT_EQ(t.HitTest(Point(377, 30), l.form, l.metrics, shown), HtMDIMax);
  EXPECT_EQ(t.HitTest(Point(350, 41), l.form, l.metrics, shown), HtMDIMin);
  EXPECT_EQ(t.HitTest(Point(350, 42), l.form, l.metrics, shown), HtNowhere);
  EXPECT_EQ(t.HitTest(Point(380, 30), l.form, l.metrics, {}), HtNowhere);  // not shown: not hit
}

// The message went back to the window's own procedure and ran nothing.
void ExpectPassedOnOnly(const CaptionAction& a) {
  // TitleMouseUp -1 means no title button was released; together with PassOn and no SysCommand,
  // the message had no effect here.
  EXPECT_TRUE(a.PassOn);
  EXPECT_EQ(a.SysCommand, 0);
  EXPECT_EQ(a.TitleMouseUp, -1);
}

// Mouse sequences: each row hovers, presses, moves and releases, and the
// expectations follow the hot and pressed rules step by step.
class CaptionMouse : public ::testing::Test {
 protected:
  // l_ is declared before t_, so it is built first and the tracker is constructed over a set that
  // already exists; each test gets a fresh fixture.
  CaptionMouse() : l_(FullSet(Form(FormBorder::Sizeable, true, true, true))), t_(l_.buttons) {}

  // Down and Up both run HitTest at the same point first, so the tracker's hot state is updated
  // before the press or release is handled.
  int Move(int x, int y) { return t_.HitTest(Point(x, y), l_.form, l_.metrics, {}); }
  CaptionAction Down(int x, int y) { return t_.LeftButtonDown(Move(x, y), Point(x, y), l_.form, l_.metrics); }
  CaptionAction Up(int x, int y) { return t_.LeftButtonUp(Move(x, y), Point(x, y), l_.form); }

  Layout l_;
  CaptionButtonTracker t_;
};

// TakeRepaints returns the codes queued since the last call and empties the queue, so a second
// move onto the same button yields nothing.
TEST_F(CaptionMouse, EnterPressReleaseCloses) {
  Move(380, 10);
  EXPECT_EQ(l_.buttons.Close.State, 1);
  EXPECT_EQ(t_.TakeRepaints(), std::vector<int>{HtClose});
  Move(381, 11);  // still on close: nothing repaints
  EXPECT_TRUE(t_.TakeRepaints().empty());
  // The press on close is swallowed without a command; the close command comes only at release.
  const CaptionAction down = Down(380, 10);
  EXPECT_FALSE(down.PassOn);
  EXPECT_EQ(down.SysCommand, 0);
  EXPECT_EQ(l_.buttons.Close.State, 2);
  EXPECT_TRUE(t_.ButtonDown());
  const CaptionAction up = Up(380, 10);
  EXPECT_EQ(up.SysCommand, ScClose);
  EXPECT_EQ(l_.buttons.Close.State, 0);
}

// Dragging over the caption keeps the press, with close still pressed and hot, so moving back and
// releasing still closes.
TEST_F(CaptionMouse, DragOutOverTheCaptionAndBackStillCloses) {
  Down(380, 10);
  EXPECT_EQ(Move(200, 10), HtCaption);
  EXPECT_EQ(l_.buttons.Close.State, 2);  // the caption leaves the pressed button alone
  EXPECT_EQ(t_.HotButton(), HtClose);
  Move(380, 10);
  EXPECT_EQ(Up(380, 10).SysCommand, ScClose);
}

TEST_F(CaptionMouse, ReleaseOverTheCaptionRunsNothing) {
  // A release away from the pressed button passes the message on and runs no command.
  Down(380, 10);
  ExpectPassedOnOnly(Up(200, 10));
}

TEST_F(CaptionMouse, PressOnOneReleaseOnAnother) {
  Down(380, 10);
  Move(350, 10);  // onto maximize: it becomes hot, close normal, the press is forgotten
  EXPECT_EQ(l_.buttons.Close.State, 0);
  EXPECT_EQ(l_.buttons.Max.State, 1);
  EXPECT_FALSE(t_.ButtonDown());
  t_.TakeRepaints();
  // With the press forgotten, the release on maximize commands nothing and clears maximize's hot
  // state.
  ExpectPassedOnOnly(Up(350, 10));
  EXPECT_EQ(l_.buttons.Max.State, 0);
  EXPECT_EQ(t_.HotButton(), 0);
}

// MouseLeave drops the press and passes the message on; a later release on the same button finds
// no press and commands nothing.
TEST_F(CaptionMouse, LeaveWhilePressedThenReleaseBackOnTheButton) {
  Down(330, 10);
  EXPECT_EQ(l_.buttons.Min.State, 2);
  EXPECT_TRUE(t_.MouseLeave().PassOn);
  EXPECT_EQ(l_.buttons.Min.State, 0);
  EXPECT_FALSE(t_.ButtonDown());
  Move(330, 10);
  ExpectPassedOnOnly(Up(330, 10));
}

// Moving over the caption keeps close hot; only a point below the title band clears it.
TEST_F(CaptionMouse, HotButtonStaysUntilAnotherOrTheWindowIsLeft) {
  Move(380, 10);
  Move(200, 10);
  EXPECT_EQ(l_.buttons.Close.State, 1);
  Move(200, 100);  // below the title: nothing is hot any more
  EXPECT_EQ(l_.buttons.Close.State, 0);
  EXPECT_EQ(t_.HotButton(), 0);
}

// Each pair presses and releases on one button. Minimize, maximize and help send their system
// commands, and help returns to state 0 afterwards. Title button 1 reports its index on press and
// release instead of a command.
TEST_F(CaptionMouse, MinimizeMaximizeHelpAndTitleButton) {
  Down(330, 10);
  EXPECT_EQ(Up(330, 10).SysCommand, ScMinimize);
  Down(350, 10);
  EXPECT_EQ(Up(350, 10).SysCommand, ScMaximize);
  Down(310, 10);
  const CaptionAction help = Up(310, 10);
  EXPECT_EQ(help.SysCommand, ScContextHelp);
  EXPECT_EQ(l_.buttons.Help.State, 0);

  const CaptionAction press = Down(250, 10);
  EXPECT_EQ(press.TitleMouseDown, 1);
  EXPECT_EQ(l_.buttons.Title[1].State, 2);
  const CaptionAction release = Up(250, 10);
  EXPECT_EQ(release.TitleMouseUp, 1);
  EXPECT_EQ(release.SysCommand, 0);
  EXPECT_EQ(l_.buttons.Title[1].State, 0);

  // The disabled title button is caption: a press passes on.
  const CaptionAction inert = Down(280, 10);
  EXPECT_EQ(inert.TitleMouseDown, -1);
  EXPECT_TRUE(inert.PassOn);
}

// LeftButtonUp checks the point against the rectangle as well as the hit code, so a release must
// pass both to command anything.
TEST_F(CaptionMouse, MinimizeReleasedOutsideItsRectangle) {
  Down(330, 10);
  // The hit code says minimize (its inclusive right column) but the point is
  // not inside the rectangle.
  ExpectPassedOnOnly(t_.LeftButtonUp(HtMinButton, Point(343, 10), l_.form));
}

// A release with no press before it is swallowed and commands nothing.
TEST_F(CaptionMouse, CloseReleasedWithoutPressDoesNothing) {
  Move(380, 10);
  const CaptionAction up = Up(380, 10);
  EXPECT_FALSE(up.PassOn);
  EXPECT_EQ(up.SysCommand, 0);
}

// HitTest on the icon makes HtSysMenu the hot code in place of close, and the press on it clears
// the hot code.
TEST_F(CaptionMouse, IconOpensTheSystemMenuUnderIt) {
  Move(380, 10);
  EXPECT_EQ(Move(10, 10), HtSysMenu);
  EXPECT_EQ(t_.HotButton(), HtSysMenu);
  const CaptionAction down = Down(10, 10);
  EXPECT_TRUE(down.ShowSystemMenu);
  EXPECT_EQ(down.MenuAt, Point(4, 20));  // frame width, frame height + icon height
  EXPECT_EQ(t_.HotButton(), 0);

  // For an MDI child the same press places the menu at (0, 26), where 26 is CaptionHeight +
  // FrameHeight.
  l_.form.MDIChild = true;
  EXPECT_EQ(t_.LeftButtonDown(HtSysMenu, Point(10, 10), l_.form, l_.metrics).MenuAt, Point(0, 26));
}

// The second press names HtMinButton directly, with no HitTest before it, and still counts as a
// press.
TEST(CaptionMouseStates, MinimizeOfAnIconicForm) {
  CaptionForm icon = Form(FormBorder::Sizeable, true, true, false, FormWindowState::Minimized);
  Layout l = Lay(icon, Normal());
  CaptionButtonTracker t(l.buttons);
  t.LeftButtonDown(t.HitTest(Point(330, 10), icon, l.metrics, {}), Point(330, 10), icon, l.metrics);
  EXPECT_EQ(t.LeftButtonUp(HtMinButton, Point(330, 10), icon).SysCommand, ScRestore);
  icon.IsMainForm = true;  // the main form's icon minimizes the application again
  t.LeftButtonDown(HtMinButton, Point(330, 10), icon, l.metrics);
  EXPECT_EQ(t.LeftButtonUp(HtMinButton, Point(330, 10), icon).SysCommand, ScMinimize);
}

// A maximized form's maximize button can be pressed (state 2) and releases as ScRestore.
TEST(CaptionMouseStates, MaximizeButtonOfAMaximizedFormRestores) {
  const CaptionForm f = Form(FormBorder::Sizeable, true, true, false, FormWindowState::Maximized);
  Layout l = Lay(f, Normal());
  CaptionButtonTracker t(l.buttons);
  t.LeftButtonDown(t.HitTest(Point(350, 10), f, l.metrics, {}), Point(350, 10), f, l.metrics);
  EXPECT_EQ(l.buttons.Max.State, 2);
  EXPECT_EQ(t.LeftButtonUp(HtMaxButton, Point(350, 10), f).SysCommand, ScRestore);
}

// An MDI child without biMaximize shows a disabled maximize. HitTest returns caption for it, and
// HotButton becomes HtCaption rather than 0.
TEST(CaptionMouseStates, DisabledMaximizeIsNeverPressed) {
  CaptionForm f = Form(FormBorder::Sizeable, true, false);
  f.MDIChild = true;
  Layout l = Lay(f, Normal());
  CaptionButtonTracker t(l.buttons);
  t.HitTest(Point(380, 10), f, l.metrics, {});
  // Moving onto the disabled maximize turns close normal.
  EXPECT_EQ(t.HitTest(Point(350, 10), f, l.metrics, {}), HtCaption);
  EXPECT_EQ(l.buttons.Close.State, 0);
  EXPECT_EQ(t.HotButton(), HtCaption);
  // A press that names it anyway leaves nothing pressed, and the release is
  // swallowed without a command.
  t.LeftButtonDown(HtMaxButton, Point(350, 10), f, l.metrics);
  EXPECT_EQ(l.buttons.Max.State, 0);
  EXPECT_EQ(t.HotButton(), 0);
  EXPECT_FALSE(t.ButtonDown());
  const CaptionAction up = t.LeftButtonUp(HtMaxButton, Point(350, 10), f);
  EXPECT_FALSE(up.PassOn);
  EXPECT_EQ(up.SysCommand, 0);
}

// Presses on the caption pass on normally and start a drag move on a minimized form. On a
// maximized form, a caption press at row 26 is swallowed with TakeFocus, while a hit code 17 press
// at row 27 passes on.
TEST(CaptionMouseStates, PressOnTheCaptionOrFrame) {
  Layout l = Lay(Form(FormBorder::Sizeable), Normal());
  CaptionButtonTracker t(l.buttons);
  EXPECT_TRUE(t.LeftButtonDown(HtCaption, Point(200, 10), l.form, l.metrics).PassOn);

  const CaptionForm icon = Form(FormBorder::Sizeable, true, true, false, FormWindowState::Minimized);
  EXPECT_EQ(t.LeftButtonDown(HtCaption, Point(200, 10), icon, l.metrics).SysCommand, ScDragMove);

  // A maximized form does not let its title be dragged (rows to 4 + 22).
  const CaptionForm max = Form(FormBorder::Sizeable, true, true, false, FormWindowState::Maximized);
  const CaptionAction title = t.LeftButtonDown(HtCaption, Point(200, 26), max, l.metrics, false);
  EXPECT_FALSE(title.PassOn);
  EXPECT_TRUE(title.TakeFocus);
  EXPECT_TRUE(t.LeftButtonDown(17, Point(200, 27), max, l.metrics).PassOn);
}

// MDI buttons need the extra argument true and a child record with Exists set. Their release fills
// MDIChildCommand rather than SysCommand and queues at least one repaint. A disabled child
// minimize swallows the press, and the MDI maximize releases as ScRestore.
TEST(CaptionMouseStates, MDIChildButtons) {
  Layout l = Lay(Form(FormBorder::Sizeable), Normal());
  PlaceMDIButtons(l.buttons, l.metrics, 45, 19, 16, 14);
  CaptionButtonTracker t(l.buttons);
  MDIChildCommands child;
  child.Exists = true;
  t.LeftButtonDown(HtMDIClose, Point(380, 30), l.form, l.metrics, true, child);
  EXPECT_EQ(l.buttons.MDIClose.State, 2);
  const CaptionAction close = t.LeftButtonUp(HtMDIClose, Point(380, 30), l.form);
  EXPECT_EQ(close.MDIChildCommand, ScClose);
  EXPECT_EQ(close.SysCommand, 0);
  EXPECT_TRUE(t.TakeRepaints().size() >= 1);

  child.MinimizeEnabled = false;  // the child cannot minimize: a press is swallowed
  t.LeftButtonDown(HtMDIMin, Point(350, 30), l.form, l.metrics, true, child);
  EXPECT_EQ(l.buttons.MDIMin.State, 0);
  EXPECT_EQ(t.LeftButtonUp(HtMDIMin, Point(350, 30), l.form).MDIChildCommand, 0);

  t.LeftButtonDown(HtMDIMax, Point(370, 30), l.form, l.metrics, true, child);
  EXPECT_EQ(t.LeftButtonUp(HtMDIMax, Point(370, 30), l.form).MDIChildCommand, ScRestore);
}

// Double clicks use only the hit code and the form. On the caption they maximize or restore by
// state, send nothing on a dialog and restore a borderless icon. On the icon they set CloseForm,
// and on close or hit code 17 they are swallowed.
TEST(CaptionMouseStates, DoubleClicks) {
  CaptionButtonSet b;
  CaptionButtonTracker t(b);
  const CaptionForm normal = Form(FormBorder::Sizeable);
  const CaptionForm max = Form(FormBorder::Sizeable, true, true, false, FormWindowState::Maximized);
  const CaptionForm dialog = Form(FormBorder::Dialog);
  CaptionForm borderlessIcon = Form(FormBorder::None, true, true, false, FormWindowState::Minimized);
  borderlessIcon.SysMenuTaken = false;
  EXPECT_EQ(t.LeftDoubleClick(HtCaption, normal).SysCommand, ScMaximize);
  EXPECT_EQ(t.LeftDoubleClick(HtCaption, max).SysCommand, ScRestore);
  EXPECT_EQ(t.LeftDoubleClick(HtCaption, dialog).SysCommand, 0);
  EXPECT_EQ(t.LeftDoubleClick(HtCaption, borderlessIcon).SysCommand, ScRestore);
  EXPECT_TRUE(t.LeftDoubleClick(HtSysMenu, normal).CloseForm);
  const CaptionAction onClose = t.LeftDoubleClick(HtClose, normal);
  EXPECT_FALSE(onClose.PassOn);
  EXPECT_EQ(onClose.SysCommand, 0);
  EXPECT_FALSE(onClose.CloseForm);
  EXPECT_FALSE(t.LeftDoubleClick(17, normal).PassOn);
}

// A right press on the caption or icon is swallowed, while one on close passes on. A right release
// on the caption opens the system menu at the release point, on close it is swallowed, and a
// borderless form passes it on.
TEST(CaptionMouseStates, RightClicks) {
  CaptionButtonSet b;
  CaptionButtonTracker t(b);
  const CaptionForm normal = Form(FormBorder::Sizeable);
  EXPECT_FALSE(t.RightButtonDown(HtCaption).PassOn);
  EXPECT_FALSE(t.RightButtonDown(HtSysMenu).PassOn);
  EXPECT_TRUE(t.RightButtonDown(HtClose).PassOn);
  const CaptionAction menu = t.RightButtonUp(HtCaption, Point(120, 9), normal);
  EXPECT_TRUE(menu.ShowSystemMenu);
  EXPECT_EQ(menu.MenuAt, Point(120, 9));
  const CaptionAction onClose = t.RightButtonUp(HtClose, Point(380, 9), normal);
  EXPECT_FALSE(onClose.ShowSystemMenu);
  EXPECT_FALSE(onClose.PassOn);
  EXPECT_TRUE(t.RightButtonUp(HtCaption, Point(120, 9), Form(FormBorder::None)).PassOn);
}

// After ScMaximize the hot maximize returns to state 0, the hot code is cleared and its repaint is
// queued. ScKeyMenu with a space opens the menu under the icon at (4, 20), while the key 'f' does
// not.
TEST(CaptionMouseStates, SystemCommandsAfterwards) {
  const CaptionForm f = Form(FormBorder::Sizeable);
  Layout l = Lay(f, Normal());
  CaptionButtonTracker t(l.buttons);
  t.HitTest(Point(350, 10), f, l.metrics, {});
  EXPECT_EQ(l.buttons.Max.State, 1);
  t.TakeRepaints();
  t.SystemCommandDone(ScMaximize, 0, f, l.metrics);
  EXPECT_EQ(l.buttons.Max.State, 0);
  EXPECT_EQ(t.HotButton(), 0);
  EXPECT_EQ(t.TakeRepaints(), std::vector<int>{HtMaxButton});

  const CaptionAction altSpace = t.SystemCommandDone(ScKeyMenu, ' ', f, l.metrics);
  EXPECT_TRUE(altSpace.ShowSystemMenu);
  EXPECT_EQ(altSpace.MenuAt, Point(4, 20));
  EXPECT_FALSE(t.SystemCommandDone(ScKeyMenu, 'f', f, l.metrics).ShowSystemMenu);
}

}  // namespace
}  // namespace skin
