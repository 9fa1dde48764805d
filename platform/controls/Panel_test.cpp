// Panels and group boxes under Wine: the client area left inside bevels,
// border and caption, children aligned there, the bevel colours, the
// parent's background, and accelerators passed on to their children.
#include <gtest/gtest.h>

#include "platform/controls/ControlDraw.h"
#include "platform/controls/Edit.h"
#include "platform/controls/GroupBox.h"
#include "platform/controls/Label.h"
#include "platform/controls/Panel.h"
#include "platform/gdi/Color.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiHandles.h"
#include "platform/win/TestSupport_win.h"

namespace plat::test {
namespace {

using PanelTest = WinTest;

// A pixel of the whole client area of the window: these controls report a
// smaller ClientRect, the part left to their children.
TColor PixelOf(TWinControl& control, int x, int y) {
  // Renders the control's whole window client area, measured with GetClientRect rather than
  // ClientRect(), into a memory bitmap with WM_PRINTCLIENT. This is how pixels under the bevels,
  // such as column 0, can be read. Each call repaints from scratch, so it sees any property change
  // made since the last call.
  RECT r;
  GetClientRect(control.Handle(), &r);
  WindowDc screen(nullptr);
  MemoryDc memory(screen.get());
  UniqueHbitmap bitmap(CreateCompatibleBitmap(screen.get(), r.right, r.bottom));
  SelectGuard select(memory, bitmap.get());
  // PRF_ERASEBKGND paints the background before the client area, and PRF_CHILDREN adds child
  // windows, so the pixel is what the screen would show.
  SendMessageW(control.Handle(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(memory.get()),
               PRF_CLIENT | PRF_ERASEBKGND | PRF_CHILDREN);
  // GetPixel gives plain RGB, so the tests compare it against ColorToRGB of system colours such as
  // clBtnHighlight rather than against the symbolic colour.
  return static_cast<TColor>(GetPixel(memory.get(), x, y));
}

// A 200 by 100 panel at (10, 10) on the form. Its default frame is a raised outer bevel of 1
// pixel.
TPanel* MakePanel(TForm* form) {
  auto* panel = new TPanel(form);
  panel->SetParent(form);
  panel->SetBounds(10, 10, 200, 100);
  return panel;
}

TEST_F(PanelTest, ChildrenAreAlignedInsideTheBevelsAndBorder) {
  const struct {
    TBevelCut outer, inner;
    int bevelWidth, borderWidth;
    // The expected inset is borderWidth plus bevelWidth for each bevel that is not bvNone; bvSpace
    // counts as a bevel. For example, {bvRaised, bvLowered, 2, 3} gives 3 + 2 + 2 = 7.
    int inset;
  } cases[] = {
      {bvNone, bvNone, 1, 0, 0},
      {bvRaised, bvNone, 1, 0, 1},
      {bvRaised, bvLowered, 2, 3, 7},
      {bvNone, bvSpace, 4, 0, 4},
  };
  for (const auto& c : cases) {
    TForm* form = MakeForm();
    TPanel* panel = MakePanel(form);
    // The child is owned by the form but lives in the panel. Because it is alClient, its bounds
    // must follow the panel's ClientRect.
    auto* child = new TPanel(form);
    child->SetParent(panel);
    child->SetAlign(alClient);
    // The frame is set after the child exists, so the child only lands in the right place if each
    // setter realigns it.
    panel->SetBevelOuter(c.outer);
    panel->SetBevelInner(c.inner);
    panel->SetBevelWidth(c.bevelWidth);
    panel->SetBorderWidth(c.borderWidth);
    form->Show();
    // The panel is 200 by 100, so an inset of 7 gives (7, 7, 193, 93) in the panel's coordinates.
    EXPECT_EQ(panel->ClientRect(), Rect(c.inset, c.inset, 200 - c.inset, 100 - c.inset));
    EXPECT_EQ(child->BoundsRect(), Rect(c.inset, c.inset, 200 - c.inset, 100 - c.inset)) << "inset " << c.inset;
  }
}

TEST_F(PanelTest, BevelsArePaintedInTheButtonShadeColours) {
  TForm* form = MakeForm();
  TPanel* panel = MakePanel(form);
  panel->SetBevelOuter(bvRaised);
  panel->SetBevelInner(bvLowered);
  panel->SetColor(clYellow);
  form->Show();
  const TColor light = ColorToRGB(clBtnHighlight), dark = ColorToRGB(clBtnShadow);
  // With width 1, column 0 is the raised outer bevel's left side and column 199 its right side.
  // The lowered inner bevel then occupies columns 1 and 198 with its colours swapped.
  EXPECT_EQ(PixelOf(*panel, 0, 50), light);
  EXPECT_EQ(PixelOf(*panel, 199, 50), dark);
  EXPECT_EQ(PixelOf(*panel, 1, 50), dark) << "the inner bevel is lowered";
  EXPECT_EQ(PixelOf(*panel, 198, 50), light);
  // Row 90, column 100 lies inside both bevels, so it shows the face colour.
  EXPECT_EQ(PixelOf(*panel, 100, 90), clYellow);

  panel->SetParentBackground(true);
  // With ParentBackground set, the face takes the form's colour even though the panel's own colour
  // is still yellow.
  EXPECT_EQ(PixelOf(*panel, 100, 90), ColorToRGB(form->Color()));
}

TEST_F(PanelTest, TheCaptionIsDrawnInTheFontColour) {
  TForm* form = MakeForm();
  TPanel* panel = MakePanel(form);
  panel->SetColor(clWhite);
  panel->Font().SetColor(clRed);
  panel->Font().SetStyle(fsBold);
  // A run of wide letters, so the centred caption surely covers part of columns 60 to 139 on row
  // 50, the vertical centre.
  panel->SetCaption(u"ЖЖЖЖЖЖЖЖ");
  form->Show();
  int red = 0;
  for (int x = 60; x < 140; ++x)
    if (PixelOf(*panel, x, 50) == clRed) ++red;
  EXPECT_GT(red, 5) << "the centred caption crosses the middle row";
  panel->SetCaption(u"");
  // With an empty caption Paint stops after filling the face, so the centre pixel is plain face
  // colour.
  EXPECT_EQ(PixelOf(*panel, 100, 50), clWhite);
}

TEST_F(PanelTest, AGroupBoxKeepsItsChildrenBelowTheCaption) {
  TForm* form = MakeForm();
  auto* group = new TGroupBox(form);
  group->SetParent(form);
  group->SetBounds(10, 10, 200, 120);
  group->SetCaption(u"Сохранение файлов");
  auto* child = new TPanel(form);
  child->SetParent(group);
  child->SetAlign(alClient);
  form->Show();
  const int line = TextLineHeight(group->Font());
  // The frame takes 2 pixels on each side, and the top also leaves a whole caption line. For
  // example, a line of 16 gives (2, 18, 198, 118) in the 200 by 120 box.
  EXPECT_EQ(child->BoundsRect(), Rect(2, line + 2, 198, 118));
  // The frame's top edge runs through the middle of the caption's line.
  EXPECT_NE(PixelOf(*group, 190, line / 2), ColorToRGB(group->Color()));
  // Columns 0 and 1 both differ from the face, so the frame's left side is two pixels wide.
  EXPECT_NE(PixelOf(*group, 0, 60), ColorToRGB(group->Color()));
  EXPECT_NE(PixelOf(*group, 1, 60), ColorToRGB(group->Color()));
}

TEST_F(PanelTest, AcceleratorsReachLabelsOnAPanel) {
  TForm* form = MakeForm();
  TPanel* panel = MakePanel(form);
  auto* edit = new TEdit(form);
  edit->SetParent(panel);
  edit->SetTop(40);
  auto* label = new TLabel(form);
  label->SetParent(panel);
  label->SetCaption(u"&Поиск");
  label->SetFocusControl(edit);
  form->Show();
  // The character is the lowercase form of the label's accelerator letter. The form's broadcast
  // reaches the label only if the panel passes the message on to its own children.
  TMessage message{CM_DIALOGCHAR, u'п', 0, 0};
  form->Broadcast(message);
  EXPECT_EQ(message.Result, 1);
  EXPECT_TRUE(edit->Focused());
}

}  // namespace
}  // namespace plat::test
