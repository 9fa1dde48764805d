/*
 * Pins the layout functions to worked numbers through tables of named rows. Each row starts from a
 * shared baseline, either a sizeable main form's state or its 400 x 300 measures, and changes a
 * few fields, so its expected result differs from the baseline's in a way its comment traces.
 * Helpers build those baselines and the expected layer sets; layer mismatches are printed through
 * Describe so the differing flags can be read.
 */
#include "skin/windows/TitleBarLayout.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace skin {
namespace {

using plat::Point;
using plat::Rect;
using plat::TRect;

// Glyph widths that differ so a button counted twice or left out shows.
CaptionMetrics Glyphs() {
  CaptionMetrics m;
  m.CloseWidth = 24;
  m.MaxWidth = 20;
  m.MinWidth = 19;
  m.HelpWidth = 17;
  // BIRIGHT 2 starts every block; BISPACE 1 follows each button only on a normal border.
  m.BIRight = 2;
  m.BISpace = 1;
  return m;
}

// Other fields keep CaptionForm's defaults, which the rows rely on: the system menu counts as
// taken unless a row clears SysMenuTaken.
CaptionForm FormWith(FormBorder border, FormWindowState state = FormWindowState::Normal) {
  CaptionForm f;
  f.BorderStyle = border;
  f.WindowState = state;
  return f;
}

TEST(ButtonBlockWidth, SumsTheShownButtonsWithTheirGaps) {
  struct Row {
    std::string name;
    CaptionForm form;
    std::vector<int> titles;
    int width;
    int visible;
  };
  // Help adds 17 + 1: 68 + 18 = 86 and a fourth visible button.
  CaptionForm help = FormWith(FormBorder::Sizeable);
  help.BiHelp = true;
  CaptionForm noSysMenu = FormWith(FormBorder::Dialog);
  noSysMenu.SysMenuTaken = false;
  // Without BiMaximize the maximize button drops out: 68 − 21 = 47, with two visible.
  CaptionForm noMax = FormWith(FormBorder::Single);
  noMax.BiMaximize = false;
  // Each row runs through both functions, so its width and visible count must agree on which
  // buttons show; the tool window gives 26 like the dialog because its border has no gaps either.
  const Row rows[] = {
      // 2 + (24+1) + (20+1) + (19+1)
      {"sizeable", FormWith(FormBorder::Sizeable), {}, 68, 3},
      {"sizeable with help", help, {}, 86, 4},
      // 68 + 8 + (21+1) + (25+1)
      {"sizeable with two title buttons", FormWith(FormBorder::Sizeable), {21, 25}, 124, 3},
      {"maximized", FormWith(FormBorder::Sizeable, FormWindowState::Maximized), {}, 68, 3},
      {"single without maximize", noMax, {}, 47, 2},
      // no gaps on a dialog border; close only
      {"dialog", FormWith(FormBorder::Dialog), {}, 26, 1},
      {"tool window", FormWith(FormBorder::ToolWindow), {}, 26, 1},
      // an iconic dialog shows restore and maximize too: 2 + 24 + 20 + 19
      {"iconic dialog", FormWith(FormBorder::Dialog, FormWindowState::Minimized), {}, 65, 3},
      // the system draws its own buttons: only BIRIGHT, 8 and the title button
      {"system buttons left alone", noSysMenu, {21}, 31, 0},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(ButtonBlockWidth(r.form, Glyphs(), r.titles), r.width) << r.name;
    EXPECT_EQ(VisibleSystemButtons(r.form), r.visible) << r.name;
  }
}

TEST(TitleBarMaskWidth, AddsAThirdOfOneMaskState) {
  // 68 + 30 / 3 = 78; 29 / 3 truncates to 9 and 2 / 3 to 0.
  EXPECT_EQ(TitleBarMaskWidth(68, 30), 78);
  EXPECT_EQ(TitleBarMaskWidth(68, 29), 77);
  EXPECT_EQ(TitleBarMaskWidth(68, 2), 68);
}

// The background goes in as its enum's integer, so bg0 is None, bg1 PlainFillAndBorder, bg2
// WholeItem and bg3 SectionOnly.
std::string Describe(const NonClientLayers& l) {
  std::string s;
  auto flag = [&](const char* name, bool on) {
    if (on) s += std::string(name) + " ";
  };
  flag("nothing", l.PaintsNothing);
  flag("fast", l.FastTitle);
  s += "bg" + std::to_string(static_cast<int>(l.Background)) + " ";
  flag("grip", l.Grip);
  flag("savetitle", l.SaveTitleCopy);
  flag("title", l.TitleSection);
  flag("icon", l.TitleIcon);
  flag("piece", l.TitleBarPiece);
  flag("menu", l.MenuLine);
  flag("buttons", l.CaptionButtons);
  flag("text", l.CaptionText);
  flag("mdiarea", l.MDIArea);
  flag("onpaint", l.FormOnPaint);
  return s;
}

// A sizeable main form with a menu, an icon, three buttons, a grip and an
// OnPaint handler, painted for the first time.
NonClientState MainForm() {
  // TitleCopyFits and FullRepaint stay false, so this baseline takes the full path and saves a
  // title copy.
  NonClientState s;
  s.CaptionHeight = 22;
  s.SingleStateBorder = true;
  s.CacheHeightFits = true;
  s.GripShown = true;
  s.IconShown = true;
  s.VisibleSystemButtons = 3;
  s.HasTitleBarMask = true;
  s.HasMainMenu = true;
  s.MenuLineShown = true;
  s.MenuHeight = 19;
  s.HasOnPaint = true;
  return s;
}

// Starts from all-false layers and lets the lambda set only the flags a row expects.
NonClientLayers Layers(std::function<void(NonClientLayers&)> set) {
  NonClientLayers l;
  set(l);
  return l;
}

NonClientLayers FullMainLayers() {
  return Layers([](NonClientLayers& l) {
    l.Background = BackgroundKind::WholeItem;
    // SaveTitleCopy holds because the border has one state and no copy fits yet; MDIArea stays
    // false for a form that is not an MDI frame.
    l.Grip = l.SaveTitleCopy = l.TitleSection = l.TitleIcon = l.TitleBarPiece = true;
    l.MenuLine = l.CaptionButtons = l.CaptionText = l.FormOnPaint = true;
  });
}

// The first paint's layers with some changed.
NonClientLayers FullMainLayersBut(std::function<void(NonClientLayers&)> change) {
  NonClientLayers l = FullMainLayers();
  change(l);
  return l;
}

NonClientLayers FastTitleLayers() {
  return Layers([](NonClientLayers& l) {
    // No background, grip, menu line or OnPaint: the fast path returns before reaching them.
    l.FastTitle = l.TitleSection = l.TitleIcon = l.TitleBarPiece = l.CaptionButtons = l.CaptionText = true;
  });
}

TEST(ChooseNonClientLayers, DecidesTheLayersForTheFormsState) {
  struct Row {
    std::string name;
    std::function<void(NonClientState&)> change;
    NonClientLayers expected;
  };
  // Rows compare whole layer sets, so a row also fails if a flag it doesn't mention changes; the
  // last row shows FullRepaint lifting the covered frame's PaintsNothing and adding MDIArea.
  const Row rows[] = {
      {"main form, first paint", [](NonClientState&) {}, FullMainLayers()},
      {"main form, saved title reused", [](NonClientState& s) { s.TitleCopyFits = true; }, FastTitleLayers()},
      {"saved title, nothing of the frame drawn",
       [](NonClientState& s) {
         // Fast path with DrawNonClientArea false: FastTitle stays false and no title layer is
         // set, so every flag is false.
         s.TitleCopyFits = true;
         s.DrawNonClientArea = false;
       },
       NonClientLayers{}},
      {"full repaint ignores the saved title",
       [](NonClientState& s) {
         // FullRepaint skips the fast path; the copy already fits, so none is saved.
         s.TitleCopyFits = true;
         s.FullRepaint = true;
       },
       FullMainLayersBut([](NonClientLayers& l) { l.SaveTitleCopy = false; })},
      {"cache of the wrong height ignores the saved title",
       [](NonClientState& s) {
         // A cache of the wrong height fails the fast path on its own; the fitting copy still
         // means none is saved.
         s.TitleCopyFits = true;
         s.CacheHeightFits = false;
       },
       FullMainLayersBut([](NonClientLayers& l) { l.SaveTitleCopy = false; })},
      {"border with several states saves no title", [](NonClientState& s) { s.SingleStateBorder = false; },
       FullMainLayersBut([](NonClientLayers& l) { l.SaveTitleCopy = false; })},
      {"dialog: no icon, menu or grip, close button only",
       [](NonClientState& s) {
         // With icon, grip, menu and OnPaint gone, background, title copy and title layers remain;
         // one visible button with a mask still gives the piece.
         s.IconShown = s.GripShown = s.HasMainMenu = s.MenuLineShown = s.HasOnPaint = false;
         s.VisibleSystemButtons = 1;
       },
       Layers([](NonClientLayers& l) {
         l.Background = BackgroundKind::WholeItem;
         l.SaveTitleCopy = l.TitleSection = l.TitleBarPiece = l.CaptionButtons = l.CaptionText = true;
       })},
      {"tool window whose skin has no title bar piece",
       [](NonClientState& s) {
         // No mask: the title bar piece drops even with a visible button.
         s.CaptionHeight = 16;
         s.IconShown = s.GripShown = s.HasMainMenu = s.MenuLineShown = s.HasOnPaint = false;
         s.VisibleSystemButtons = 1;
         s.HasTitleBarMask = false;
       },
       Layers([](NonClientLayers& l) {
         l.Background = BackgroundKind::WholeItem;
         l.SaveTitleCopy = l.TitleSection = l.CaptionButtons = l.CaptionText = true;
       })},
      {"system buttons left to the system: no title bar piece", [](NonClientState& s) { s.VisibleSystemButtons = 0; },
       FullMainLayersBut([](NonClientLayers& l) { l.TitleBarPiece = false; })},
      {"maximized: no grip", [](NonClientState& s) { s.GripShown = false; },
       FullMainLayersBut([](NonClientLayers& l) { l.Grip = false; })},
      {"iconic: no menu line, no grip",
       [](NonClientState& s) {
         // Iconic itself changes no flag; the menu line and grip go only through MenuLineShown and
         // GripShown.
         s.Iconic = true;
         s.GripShown = s.MenuLineShown = false;
       },
       FullMainLayersBut([](NonClientLayers& l) { l.Grip = l.MenuLine = false; })},
      {"borderless form without caption",
       [](NonClientState& s) {
         // A caption of 0 drops every title layer; HasBorder false picks SectionOnly.
         s.CaptionHeight = 0;
         s.HasBorder = false;
         s.IconShown = false;
       },
       Layers([](NonClientLayers& l) {
         l.Background = BackgroundKind::SectionOnly;
         l.Grip = l.SaveTitleCopy = l.MenuLine = l.FormOnPaint = true;
       })},
      {"no caption never takes the saved title",
       [](NonClientState& s) {
         // A caption of 0 fails the fast path though the copy fits, and the fitting copy stops
         // SaveTitleCopy; the border stays, so the background is WholeItem.
         s.CaptionHeight = 0;
         s.TitleCopyFits = true;
       },
       Layers([](NonClientLayers& l) {
         l.Background = BackgroundKind::WholeItem;
         l.Grip = l.MenuLine = l.FormOnPaint = true;
       })},
      {"plain background", [](NonClientState& s) { s.PlainBackground = true; },
       FullMainLayersBut([](NonClientLayers& l) { l.Background = BackgroundKind::PlainFillAndBorder; })},
      {"skin without the form's section: only OnPaint", [](NonClientState& s) { s.SectionExists = false; },
       Layers([](NonClientLayers& l) { l.FormOnPaint = true; })},
      {"no cache needed: no grip, no OnPaint", [](NonClientState& s) { s.NeedsCache = false; },
       FullMainLayersBut([](NonClientLayers& l) { l.Grip = l.FormOnPaint = false; })},
      {"menu of height 0", [](NonClientState& s) { s.MenuHeight = 0; },
       FullMainLayersBut([](NonClientLayers& l) { l.MenuLine = false; })},
      {"MDI frame covered by its maximized child",
       [](NonClientState& s) { s.MDIFrame = s.MDIChildMaximizedCovers = true; },
       Layers([](NonClientLayers& l) { l.PaintsNothing = true; })},
      {"MDI frame covered, full repaint asked",
       [](NonClientState& s) { s.MDIFrame = s.MDIChildMaximizedCovers = s.FullRepaint = true; },
       FullMainLayersBut([](NonClientLayers& l) { l.MDIArea = true; })},
  };
  // Each row starts from a fresh MainForm, so no change carries over to the next row.
  for (const Row& r : rows) {
    NonClientState s = MainForm();
    r.change(s);
    const NonClientLayers got = ChooseNonClientLayers(s);
    EXPECT_EQ(got, r.expected) << r.name << ": got " << Describe(got) << "expected " << Describe(r.expected);
  }
}

// A 400 x 300 sizeable form: frame 4, caption 22, one menu line of 19.
NonClientMeasures MainMeasures() {
  // The rectangle functions read TopNCHeight as given, so it is set by hand to agree with the
  // other fields.
  NonClientMeasures m;
  m.FormWidth = m.Width = m.CacheWidth = 400;
  m.Height = m.CacheHeight = 300;
  m.CaptionHeight = 22;
  m.FrameWidth = m.FrameHeight = 4;
  m.TopNCHeight = 45;  // 22 + 19 + the top frame
  m.MenuHeight = 19;
  m.MenuLineCount = 1;
  return m;
}

// The same form minimized: its window is 160 wide, its cache one title high.
NonClientMeasures IconicMeasures() {
  // Width and Height stay 400 x 300 while FormWidth and CacheWidth shrink to 160; CacheHeight 27
  // is 4 + 22 + 1, and there is no menu line.
  NonClientMeasures m = MainMeasures();
  m.Iconic = true;
  m.FormWidth = m.CacheWidth = 160;
  m.CacheHeight = 27;
  m.MenuLineCount = 0;
  return m;
}

TEST(NonClientRects, LayersOfASizeableFormWithMenu) {
  const NonClientMeasures m = MainMeasures();
  // Not iconic, so the full Height.
  EXPECT_EQ(CachePaintRect(m), Rect(0, 0, 400, 300));
  EXPECT_EQ(PlainBackgroundBand(m), Rect(0, 0, 400, 46));  // 22 + 4 + 19 + 1
  // TitleBottom is 4 + 22 = 26.
  EXPECT_EQ(TitleSectionRect(m), Rect(0, 0, 400, 26));
  // 78 is TitleBarMaskWidth(68, 30); 400 − 78 = 322.
  EXPECT_EQ(TitleBarPieceRect(m, 78), Rect(322, 0, 400, 26));
  EXPECT_EQ(MenuLineRect(m), Rect(0, 26, 400, 45));
  // MenuHeight − 2 = 17 square, at (4 + 1, 26 + 1).
  EXPECT_EQ(MDIChildMenuIconRect(m), Rect(5, 27, 22, 44));
  // 68 + 4 + 10 = 82 wide, one pixel short of the right edge
  EXPECT_EQ(ButtonsBackgroundRect(m, 68, true), Rect(317, 0, 399, 45));
  // Not full: the height stops at the title bottom 26 instead of TopNCHeight 45.
  EXPECT_EQ(ButtonsBackgroundRect(m, 68, false), Rect(317, 0, 399, 26));
  // 400 − 13 − 4 and 300 − 13 − 4.
  EXPECT_EQ(GripOrigin(m, {13, 13}), Point(383, 283));
}

TEST(NonClientRects, TwoMenuLinesAndABorderWidth) {
  NonClientMeasures m = MainMeasures();
  // Border 2 makes FrameAndBorder 6 and moves the side strips down; two menu lines double the band
  // to 38.
  m.MenuLineCount = 2;
  m.BorderWidth = 2;
  m.TopNCHeight = 64;
  EXPECT_EQ(PlainBackgroundBand(m), Rect(0, 0, 400, 67));  // 22 + 6 + 38 + 1
  // From 26 to 26 + 38.
  EXPECT_EQ(MenuLineRect(m), Rect(0, 26, 400, 64));
  const NonClientBands b = NonClientCopyBands(m);
  EXPECT_EQ(b.Top, Rect(0, 0, 400, 64));
  EXPECT_EQ(b.Left, Rect(0, 66, 6, 366));  // below 4 + 22 + 38, past the border of 2
  // The bottom strip starts past the left strip at x 6 and at y 300 − 6.
  EXPECT_EQ(b.Bottom, Rect(6, 294, 400, 300));
  // 400 − 6 = 394.
  EXPECT_EQ(b.Right, Rect(394, 66, 400, 366));
}

TEST(NonClientRects, IconicFormIsOneTitleHigh) {
  const NonClientMeasures m = IconicMeasures();
  // 4 + 22 and the iconic extra row.
  EXPECT_EQ(CachePaintRect(m), Rect(0, 0, 160, 27));
  EXPECT_EQ(TitleSectionRect(m), Rect(0, 0, 160, 27));
  // Starts at 160 − 78 but ends at 26: the piece takes no extra iconic row.
  EXPECT_EQ(TitleBarPieceRect(m, 78), Rect(82, 0, 160, 26));
  const NonClientBands b = NonClientCopyBands(m);
  // sideTop is 26 + 0 + 1 = 27, and the strips are CacheHeight 27 tall.
  EXPECT_EQ(b.Left, Rect(0, 27, 4, 54));
  EXPECT_EQ(b.Right, Rect(156, 27, 160, 54));
}

TEST(NonClientRects, BandsCopiedToTheWindow) {
  const NonClientBands b = NonClientCopyBands(MainMeasures());
  EXPECT_EQ(b.Top, Rect(0, 0, 400, 45));
  // sideTop 4 + 22 + 19 = 45, running CacheHeight 300 down to 345.
  EXPECT_EQ(b.Left, Rect(0, 45, 4, 345));
  EXPECT_EQ(b.Bottom, Rect(4, 296, 400, 300));
  EXPECT_EQ(b.Right, Rect(396, 45, 400, 345));

  const NonClientBands t = ThickFrameBands(MainMeasures());
  // Strips are 0 + 3 thick with no border.
  EXPECT_EQ(t.Top, Rect(0, 0, 400, 3));
  EXPECT_EQ(t.Left, Rect(0, 3, 3, 303));
  EXPECT_EQ(t.Bottom, Rect(3, 297, 400, 300));
  EXPECT_EQ(t.Right, Rect(397, 3, 400, 303));
}

TEST(NonClientRects, MDIAreaLeavesOutAlignedChildren) {
  NonClientMeasures m = MainMeasures();
  m.FormWidth = m.Width = m.CacheWidth = 640;
  m.Height = m.CacheHeight = 480;
  EXPECT_EQ(MDIAreaRect(m, {}), Rect(4, 47, 636, 476));  // 2*4 + 22 + 19 - 2
  // Left 4 + 100, right 640 − 4 − 30, bottom 480 − 4 − 20.
  EXPECT_EQ(MDIAreaRect(m, {100, 30, 20}), Rect(104, 47, 606, 456));
}

TEST(MenuItemRects, RunAlongTheLineAndWrap) {
  const NonClientMeasures m = MainMeasures();  // wraps at 400 - 8 = 392
  // Items run from 4 through 50, 60, 70, 80 and 90 to 354; 354 + 100 > 392, so the last wraps to y
  // 26 + 19 = 45.
  const std::vector<TRect> got = MenuItemRects(m, {50, 60, 70, 80, 90, 100});
  const std::vector<TRect> want = {Rect(4, 26, 54, 45),    Rect(54, 26, 114, 45),  Rect(114, 26, 184, 45),
                                   Rect(184, 26, 264, 45), Rect(264, 26, 354, 45), Rect(4, 45, 104, 64)};
  EXPECT_EQ(got, want);

  // An item ending exactly at the wrap stays; one wider than the line
  // keeps a line of its own.
  EXPECT_EQ(MenuItemRects(m, {388, 1}), (std::vector<TRect>{Rect(4, 26, 392, 45), Rect(4, 45, 5, 64)}));
  // 500 starts a line, so it never wraps itself; 504 + 10 > 392 sends the next item to a new line.
  EXPECT_EQ(MenuItemRects(m, {500, 10}), (std::vector<TRect>{Rect(4, 26, 504, 45), Rect(4, 45, 14, 64)}));
  // No widths, no rectangles.
  EXPECT_TRUE(MenuItemRects(m, {}).empty());
}

TEST(CaptionText, RoomBetweenIconAndButtons) {
  struct Row {
    std::string name;
    NonClientMeasures m;
    CaptionTextInputs in;
    bool drawn;
    TRect room;
    CaptionAlignment alignment;
    bool ellipsis;
    TRect text;
  };
  auto main = [](int textWidth, CaptionAlignment a, bool rtl = false) {
    // icon 16, BILEFT 2, block 68: room 26..326, rows 4..22, text 13 high
    CaptionTextInputs in;
    in.IconWidth = 16;
    in.BILeft = 2;
    in.ButtonBlockWidth = 68;
    in.TextWidth = textWidth;
    in.TextHeight = 13;
    in.Alignment = a;
    in.RightToLeft = rtl;
    return in;
  };
  // Shared by every MainMeasures row with text 13 high: 300 wide, from 26 to 326.
  const TRect room = Rect(26, 6, 326, 19);  // centred: (18 - 13) / 2 = 2
  // No icon and a close-only block of 26.
  CaptionTextInputs dialog = main(120, CaptionAlignment::Left);
  dialog.IconWidth = 0;
  dialog.ButtonBlockWidth = 26;
  // Frame 3 and caption 16 give rows 3..16; no icon, BILEFT 0 and a block of 18.
  NonClientMeasures tool = MainMeasures();
  tool.FormWidth = 200;
  tool.CaptionHeight = 16;
  tool.FrameWidth = tool.FrameHeight = 3;
  CaptionTextInputs toolIn;
  toolIn.ButtonBlockWidth = 18;
  toolIn.TextWidth = 60;
  toolIn.TextHeight = 11;
  // 100 − 68 − 6 = 26 leaves the room no width.
  NonClientMeasures narrow = MainMeasures();
  narrow.FormWidth = 100;
  // Text 20 high in a room 18 high.
  CaptionTextInputs tall = main(120, CaptionAlignment::Left);
  tall.TextHeight = 20;

  // Centre: (300 − 120) / 2 = 90 gives 116; right: 326 − 120 = 206. Every row that is too long
  // clamps the text to 300, so Text equals the room.
  const Row rows[] = {
      {"left", MainMeasures(), main(120, CaptionAlignment::Left), true, room, CaptionAlignment::Left, false,
       Rect(26, 6, 146, 19)},
      {"right", MainMeasures(), main(120, CaptionAlignment::Right), true, room, CaptionAlignment::Right, false,
       Rect(206, 6, 326, 19)},
      {"centre", MainMeasures(), main(120, CaptionAlignment::Center), true, room, CaptionAlignment::Center, false,
       Rect(116, 6, 236, 19)},
      {"centre, odd spare", MainMeasures(), main(121, CaptionAlignment::Center), true, room, CaptionAlignment::Center,
       false, Rect(115, 6, 236, 19)},
      {"exactly fits", MainMeasures(), main(300, CaptionAlignment::Right), true, room, CaptionAlignment::Right, false,
       room},
      {"too long, left", MainMeasures(), main(450, CaptionAlignment::Left), true, room, CaptionAlignment::Left, true,
       room},
      {"too long, right", MainMeasures(), main(301, CaptionAlignment::Right), true, room, CaptionAlignment::Right, true,
       room},
      {"too long, centre", MainMeasures(), main(450, CaptionAlignment::Center), true, room, CaptionAlignment::Center,
       true, room},
      {"right to left swaps left", MainMeasures(), main(120, CaptionAlignment::Left, true), true, room,
       CaptionAlignment::Right, false, Rect(206, 6, 326, 19)},
      {"right to left swaps right", MainMeasures(), main(120, CaptionAlignment::Right, true), true, room,
       CaptionAlignment::Left, false, Rect(26, 6, 146, 19)},
      {"right to left keeps centre", MainMeasures(), main(120, CaptionAlignment::Center, true), true, room,
       CaptionAlignment::Center, false, Rect(116, 6, 236, 19)},
      // no icon: 4 + 2 + 4 = 10; block 26: 400 - 32 = 368
      {"dialog", MainMeasures(), dialog, true, Rect(10, 6, 368, 19), CaptionAlignment::Left, false,
       Rect(10, 6, 130, 19)},
      // rows 3..16 (13), text 11: offset 1; room 7..176
      {"tool window", tool, toolIn, true, Rect(7, 4, 176, 15), CaptionAlignment::Left, false, Rect(7, 4, 67, 15)},
      // text taller than the room: (18 - 20) / 2 = -1
      {"text taller than the room", MainMeasures(), tall, true, Rect(26, 3, 326, 23), CaptionAlignment::Left, false,
       Rect(26, 3, 146, 23)},
      // 100 - 68 - 6 = 26 = left edge: no room at all
      {"form too narrow", narrow, main(120, CaptionAlignment::Left), false, TRect{}, CaptionAlignment::Left, false,
       TRect{}},
  };
  for (const Row& r : rows) {
    const CaptionTextLayout got = LayoutCaptionText(r.m, r.in);
    EXPECT_EQ(got.Drawn, r.drawn) << r.name;
    // An undrawn layout's other fields hold defaults, so they are not compared.
    if (!r.drawn) continue;
    EXPECT_EQ(got.Room, r.room) << r.name;
    EXPECT_EQ(got.Alignment, r.alignment) << r.name;
    EXPECT_EQ(got.Ellipsis, r.ellipsis) << r.name;
    EXPECT_EQ(got.Text, r.text) << r.name;
  }
}

}  // namespace
}  // namespace skin
