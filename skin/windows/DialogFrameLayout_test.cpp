/*
 * Exercises the frame and title-bar rules with hand-built styles and metrics, no windows. It
 * covers frame kinds, frame and caption sizes, client offsets, abilities, button placement, hit
 * tests and menu item states. Each is checked against values traced by hand.
 */
#include "skin/windows/DialogFrameLayout.h"

#include <gtest/gtest.h>

namespace skin {
namespace {

using namespace dlgstyle;

// kMessageBox has a caption, system menu and modal frame but no boxes; kSizable has a caption,
// system menu, thick frame and both boxes. Most cases start from these two.
constexpr uint32_t kMessageBox = Popup | Caption | SysMenu | ModalFrame;
constexpr uint32_t kSizable = Popup | Caption | SysMenu | ThickFrame | MinimizeBox | MaximizeBox;

TEST(DialogFrameKind, FollowsTheStyles) {
  struct Case {
    uint32_t style;
    DialogFrameKind kind;
  } cases[] = {
      {kMessageBox, DialogFrameKind::Modal},
      {kSizable, DialogFrameKind::Sizing},
      {Popup | ThickFrame, DialogFrameKind::None},        // a popup with only half a caption has no frame
      {Popup | Border | ModalFrame, DialogFrameKind::None},
      {Caption | ModalFrame, DialogFrameKind::Modal},     // not a popup: the modal frame counts
      {Caption | ThickFrame | ModalFrame, DialogFrameKind::Sizing},
      {Caption, DialogFrameKind::Sizing},                  // neither: taken as sizable
  };
  // std::hex prints a failing style in hex.
  for (const Case& c : cases) EXPECT_EQ(DialogFrameKindOf(c.style), c.kind) << std::hex << c.style;
}

TEST(DialogFrameMetrics, FrameAndCaptionByKind) {
  // Distinct values for each pair (frame 4 by 5, dialog frame 2 by 3) show which pair a kind
  // reads.
  const DialogSystemMetrics sys{4, 5, 2, 3, 19, 16, 16};
  struct Case {
    DialogFrameKind kind;
    uint32_t style;
    int frameX, frameY, caption;
  } cases[] = {
      {DialogFrameKind::Modal, kMessageBox, 2, 3, 19},
      {DialogFrameKind::Unread, kMessageBox, 2, 3, 19},
      {DialogFrameKind::Sizing, kSizable, 4, 5, 19},
      {DialogFrameKind::Sizing, kSizable & ~Border, 4, 5, 0},  // half a caption is none
      {DialogFrameKind::None, kSizable, 0, 0, 0},
  };
  for (const Case& c : cases) {
    DialogState d;
    d.Kind = c.kind;
    d.Style = c.style;
    EXPECT_EQ(DialogFrameWidth(d, sys), c.frameX);
    EXPECT_EQ(DialogFrameHeight(d, sys), c.frameY);
    EXPECT_EQ(DialogCaptionHeight(d, sys), c.caption);
  }
}

// Side is (300 - 275 - 17) / 2 = 4. Title is 200 - 156 - 17 = 27, less the 4 frame, giving 23. Top
// is max(44 - 4, 0) - 17 = 23. The popup's kind is None, so both of its heights are half the
// 8-pixel band.
TEST(DialogFrameMetrics, ClientOffsetsLeaveOutTheSkinnedBars) {
  const DialogSystemMetrics sys{4, 4, 3, 3, 19, 16, 16};
  DialogState d{kSizable, 0, DialogFrameKind::Sizing};
  // 4 frame, 19 caption, a 17-pixel skinned bar at the right and bottom.
  const DialogSizes sizes{300, 200, 300 - 8 - 17, 200 - 27 - 17, 17, 17};
  EXPECT_EQ(DialogSideWidth(sizes), 4);
  EXPECT_EQ(DialogTitleHeight(d, sys, sizes), 23);
  EXPECT_EQ(DialogTopHeight(d, sys, sizes), 23);
  // A caption-less popup with a thick frame: the frame is above and below.
  DialogState popup{Popup | ThickFrame, 0, DialogFrameKind::None};
  const DialogSizes framed{200, 100, 192, 92, 0, 0};
  EXPECT_EQ(DialogTitleHeight(popup, sys, framed), 4);
  EXPECT_EQ(DialogTopHeight(popup, sys, framed), 4);
  EXPECT_EQ(DialogSideWidth(framed), 4);
}

// Row 4 shows that maximize needs a full frame even with MaximizeBox. The last row shows that
// close needs WS_SYSMENU while the boxes still work.
TEST(DialogAbilities, ByStyleAndState) {
  struct Case {
    uint32_t style;
    DialogFrameKind kind;
    bool zoomed, iconic, noClose;
    bool canMax, canMin, canRestore, close;
  } cases[] = {
      {kSizable, DialogFrameKind::Sizing, false, false, false, true, true, false, true},
      {kSizable, DialogFrameKind::Sizing, true, false, false, false, true, true, true},
      {kSizable, DialogFrameKind::Sizing, false, true, false, true, false, true, true},
      {kSizable, DialogFrameKind::Modal, false, false, false, false, true, false, true},  // only full frames maximize
      {kMessageBox, DialogFrameKind::Modal, false, false, true, false, false, false, false},
      {kSizable & ~SysMenu, DialogFrameKind::Sizing, false, false, false, true, true, false, false},
  };
  for (const Case& c : cases) {
    // Aggregate order: style, ex style, kind, zoomed, iconic, class no-close.
    const DialogState d{c.style, 0, c.kind, c.zoomed, c.iconic, c.noClose};
    EXPECT_EQ(CanMaximize(d), c.canMax);
    EXPECT_EQ(CanMinimize(d), c.canMin);
    EXPECT_EQ(CanRestore(d), c.canRestore);
    EXPECT_EQ(CloseEnabled(d), c.close);
  }
}

// Frame 4, caption 19 and right inset 2. Glyph widths are 20, 18, 16 and 14, all 18 high, so a
// centred top is (23 - 18) / 2 = 2.
DialogButtonMetrics Metrics(int width) {
  DialogButtonMetrics m;
  m.WindowWidth = width;
  m.FrameWidth = 4;
  m.FrameHeight = 4;
  m.CaptionHeight = 19;
  m.BIRight = 2;
  m.Close = {20, 18};
  m.Max = {18, 18};
  m.Min = {16, 18};
  m.Help = {14, 18};
  return m;
}

// With the help bit and all four glyphs, the order runs close, max, min, help leftwards from x =
// 294, each button starting where the previous one ended.
TEST(DialogButtonsLayout, BigGlyphsFromTheRightInOrder) {
  const DialogState d{kSizable, ExContextHelp, DialogFrameKind::Sizing};
  DialogButtons b;
  for (TxCaptionButton* button : {&b.Min, &b.Max, &b.Close, &b.Help}) button->BigGlyph = true;
  b.Close.State = 1;  // hot: kept
  const DialogButtonMetrics m = Metrics(300);
  PlaceDialogButtons(b, d, m);
  EXPECT_EQ(b.Close.Rect, plat::Rect(274, 2, 294, 20));
  EXPECT_EQ(b.Max.Rect, plat::Rect(256, 2, 274, 20));
  EXPECT_EQ(b.Min.Rect, plat::Rect(240, 2, 256, 20));
  EXPECT_EQ(b.Help.Rect, plat::Rect(226, 2, 240, 20));
  EXPECT_EQ(b.Close.State, 1);
  EXPECT_EQ(b.Max.State, 0);
  // The width is the plain sum, 68.
  EXPECT_EQ(DialogButtonsWidth(d, m), 20 + 18 + 16 + 14);
}

// The style has no boxes and no help, so only close is placed: 200 - 3 - 2 = 195, less 20 and the
// 2-pixel small-glyph margin, gives 173. The other three are -1.
TEST(DialogButtonsLayout, SmallGlyphsMoveTwoLeftAndMissingOnesDoNotShow) {
  const DialogState d{kMessageBox, 0, DialogFrameKind::Modal};
  DialogButtons b;
  DialogButtonMetrics m = Metrics(200);
  m.FrameWidth = m.FrameHeight = 3;
  PlaceDialogButtons(b, d, m);
  EXPECT_EQ(b.Close.Rect, plat::Rect(173, 2, 195, 20));
  EXPECT_EQ(b.Close.State, 0);
  EXPECT_EQ(b.Max.State, -1);
  EXPECT_EQ(b.Min.State, -1);
  EXPECT_EQ(b.Help.State, -1);
  // Without the close glyph nothing is placed; without WS_SYSMENU no room.
  m.CloseValid = false;
  // With the close glyph invalid the order is empty, so close turns -1 too.
  PlaceDialogButtons(b, d, m);
  EXPECT_EQ(b.Close.State, -1);
  // The braces set only Style; the width is 0 because WS_SYSMENU is off.
  EXPECT_EQ(DialogButtonsWidth(DialogState{kMessageBox & ~SysMenu}, m), 0);
}

TEST(DialogButtonsLayout, VerticalAlignmentOfBigGlyphs) {
  const DialogState normal{kSizable, 0, DialogFrameKind::Sizing};
  DialogState zoomed = normal;
  zoomed.Zoomed = true;
  // Align 0 with height 18 centres at 2. Align -1 with height 12 adds 2 to (23 - 12) / 2 = 5,
  // giving 7. Align 1 gives 0, or frame 4 - 1 = 3 when zoomed. Align 5 leaves the preset 40.
  struct Case {
    int align;
    const DialogState* d;
    int glyphHeight;
    int top;
  } cases[] = {
      {0, &normal, 18, 2}, {-1, &normal, 12, 7}, {1, &normal, 18, 0}, {1, &zoomed, 18, 3}, {5, &normal, 18, 40},
  };
  for (const Case& c : cases) {
    DialogButtons b;
    b.Close.BigGlyph = true;
    // Preset so that an alignment the layout does not handle shows up.
    b.Close.Rect.Top = 40;
    DialogButtonMetrics m = Metrics(300);
    m.BIVAlign = c.align;
    m.Close.Height = c.glyphHeight;
    PlaceDialogButtons(b, *c.d, m);
    EXPECT_EQ(b.Close.Rect.Top, c.top) << c.align;
    EXPECT_EQ(b.Close.Rect.Bottom, c.top + c.glyphHeight);
  }
}

// Close spans 274 to 294, max 256 to 274, min 240 to 256 and help 226 to 240. The row is y 2 to
// 20, and the icon zone is x 4 to 20. The zoomed maximize answers as a button because CanRestore
// holds.
TEST(DialogHitTest, TitleBarPointsTable) {
  DialogState d{kSizable, ExContextHelp, DialogFrameKind::Sizing};
  DialogButtons b;
  for (TxCaptionButton* button : {&b.Min, &b.Max, &b.Close, &b.Help}) button->BigGlyph = true;
  const DialogButtonMetrics m = Metrics(300);
  PlaceDialogButtons(b, d, m);
  struct Case {
    int x, y;
    bool zoomed;
    int code, hot;
  } cases[] = {
      {280, 10, false, HtClose, HtClose},
      {260, 10, false, HtMaxButton, HtMaxButton},
      {245, 10, false, HtMinButton, HtMinButton},
      {230, 10, false, HtHelp, HtHelp},
      {10, 10, false, HtSysMenu, HtSysMenu},
      {100, 10, false, HtCaption, 0},
      {280, 1, false, HtNowhere, 0},  // above the buttons' rows
      {280, 21, false, HtNowhere, 0},
      {150, 100, false, HtNowhere, 0},
      {150, 100, true, HtNowhere, 0},
      {1, 100, true, HtTransparent, 0},  // a zoomed dialog's outer ring lets points through
      {260, 10, true, HtMaxButton, HtMaxButton},  // restores
  };
  for (const Case& c : cases) {
    d.Zoomed = c.zoomed;
    // Small icon 16 wide, window 200 high: the zoomed edge check uses Rect(2, 2, 296, 196).
    const DialogHit hit = DialogHitTest(plat::TPoint{c.x, c.y}, d, b, m, 16, 200);
    EXPECT_EQ(hit.Code, c.code) << c.x << "," << c.y;
    EXPECT_EQ(hit.Hot, c.hot) << c.x << "," << c.y;
  }
}

TEST(DialogHitTest, DisabledButtonsAnswerCaptionAndCaptionlessDialogsNothing) {
  // Maximize is placed and in the order, but CanMaximize needs a full frame and CanRestore needs
  // zoomed or iconic, so it answers HtCaption.
  DialogState d{Popup | Caption | SysMenu | MaximizeBox | ModalFrame, 0, DialogFrameKind::Modal};
  DialogButtons b;
  const DialogButtonMetrics m = Metrics(300);
  PlaceDialogButtons(b, d, m);
  // A modal frame cannot maximize: its maximize button is only title.
  EXPECT_EQ(DialogHitTest(plat::TPoint{b.Max.Rect.Left + 3, 10}, d, b, m, 16, 200).Code, HtCaption);
  EXPECT_EQ(DialogHitTest(plat::TPoint{b.Close.Rect.Left + 3, 10}, d, b, m, 16, 200).Code, HtClose);
  DialogState popup{Popup, 0, DialogFrameKind::None};
  DialogButtonMetrics none = m;
  // With caption height 0 the row test is skipped, and a non-zoomed dialog answers HtNowhere
  // anywhere.
  none.FrameWidth = none.FrameHeight = none.CaptionHeight = 0;
  EXPECT_EQ(DialogHitTest(plat::TPoint{5, 2}, popup, b, none, 16, 200).Code, HtNowhere);
}

// For the message box, Restore is hidden because Modal is not a full frame. Size is hidden but
// enabled, since Modal is neither Unread nor iconic. In the not-read case, Size shows yet is
// disabled. For modal with boxes, Maximize shows but is disabled, again for want of a full frame.
TEST(DialogMenuItems, VisibleAndEnabledByFrameAndState) {
  using S = DialogMenuItemState;
  struct Case {
    const char* what;
    DialogState d;
    std::array<S, 6> items;  // restore, move, size, minimize, maximize, close
  } cases[] = {
      {"message box", {kMessageBox, 0, DialogFrameKind::Modal},
       {S{false, false}, S{true, true}, S{false, true}, S{false, false}, S{false, false}, S{true, true}}},
      {"sizable", {kSizable, 0, DialogFrameKind::Sizing},
       {S{true, false}, S{true, true}, S{true, true}, S{true, true}, S{true, true}, S{true, true}}},
      {"zoomed", {kSizable, 0, DialogFrameKind::Sizing, true},
       {S{true, true}, S{true, false}, S{true, true}, S{true, true}, S{true, false}, S{true, true}}},
      {"iconic", {kSizable, 0, DialogFrameKind::Sizing, false, true},
       {S{true, true}, S{true, true}, S{true, false}, S{true, false}, S{true, true}, S{true, true}}},
      {"not read", {kSizable, 0, DialogFrameKind::Unread},
       {S{true, false}, S{true, true}, S{true, false}, S{true, true}, S{true, true}, S{true, true}}},
      {"modal with boxes", {kMessageBox | MinimizeBox | MaximizeBox, 0, DialogFrameKind::Modal},
       {S{false, false}, S{true, true}, S{false, true}, S{true, true}, S{true, false}, S{true, true}}},
  };
  for (const Case& c : cases) {
    const auto items = DialogMenuItemStates(c.d);
    // Both fields are compared for each item, with the case name and index streamed.
    for (size_t i = 0; i < items.size(); ++i) {
      EXPECT_EQ(items[i].Visible, c.items[i].Visible) << c.what << " item " << i;
      EXPECT_EQ(items[i].Enabled, c.items[i].Enabled) << c.what << " item " << i;
    }
  }
}

}  // namespace
}  // namespace skin
