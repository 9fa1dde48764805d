// Controls with real windows under Wine: message hooks, component messages,
// mouse enter and leave, windowless painting and clicks, alignment and
// anchors, the tab order, recreating windows, reflected notifications and
// exceptions in handlers.
#include <windowsx.h>

#include <gtest/gtest.h>

#include "platform/win/HintWindow.h"
#include "platform/win/TestSupport_win.h"

namespace plat::test {
namespace {

// A message number private to these tests; Recorder answers it with 42, which shows its method
// ran.
constexpr UINT kProbe = WM_APP + 7;

// Records the messages its procedure method sees.
class Recorder : public TestPanel {
 public:
  using TestPanel::TestPanel;
  std::vector<UINT> seen;
  std::vector<LPARAM> params;

 protected:
  // Records only component messages (CM_BASE up to CN_BASE) and the probe. The probe gets its
  // answer here and never reaches TestPanel.
  void WndProc(TMessage& message) override {
    if (message.Msg >= CM_BASE && message.Msg < CN_BASE) {
      seen.push_back(message.Msg);
      params.push_back(message.LParam);
    }
    if (message.Msg == kProbe) {
      seen.push_back(kProbe);
      message.Result = 42;
      return;
    }
    TestPanel::WndProc(message);
  }
};

bool Saw(const std::vector<UINT>& seen, UINT msg) { return std::find(seen.begin(), seen.end(), msg) != seen.end(); }

using ControlTest = WinTest;

TEST_F(ControlTest, HooksRunAroundTheMethodAndABeforeHookCanConsume) {
  TForm* form = MakeForm();
  auto* panel = new Recorder(form);
  panel->SetParent(form);
  std::vector<std::string> order;
  int before = panel->AddMessageHook(HookOrder::Before, [&](TMessage& m) {
    // The before hook sees Result 0 because the method has not run yet; the after hook sees the 42
    // that the method set.
    if (m.Msg == kProbe) order.push_back("before:" + std::to_string(m.Result));
    // Consumes only a probe whose WParam is 1, so the first send, with WParam 0, still reaches the
    // method.
    return m.Msg == kProbe && m.WParam == 1;
  });
  panel->AddMessageHook(HookOrder::After, [&](TMessage& m) {
    if (m.Msg == kProbe) order.push_back("after:" + std::to_string(m.Result));
    return false;
  });

  // Through the window procedure, as any sender reaches it.
  EXPECT_EQ(SendMessageW(panel->Handle(), kProbe, 0, 0), 42);
  EXPECT_EQ(order, (std::vector<std::string>{"before:0", "after:42"}));
  EXPECT_EQ(panel->seen.size(), 1u);

  order.clear();
  // With WParam 1 the before hook consumes the probe, so Result stays 0 and the after hook never
  // runs.
  EXPECT_EQ(panel->Perform(kProbe, 1, 0), 0);
  EXPECT_EQ(order, (std::vector<std::string>{"before:0"}));
  EXPECT_EQ(panel->seen.size(), 1u) << "a consumed message never reaches the method";

  panel->RemoveMessageHook(before);
  order.clear();
  panel->Perform(kProbe, 1, 0);
  // With the before hook gone, the probe reaches the method again and the after hook sees 42.
  EXPECT_EQ(order, (std::vector<std::string>{"after:42"}));
}

TEST_F(ControlTest, AHookMayRemoveItselfAndTheNextStillRuns) {
  TForm* form = MakeForm();
  auto* panel = new Recorder(form);
  int calls = 0, second = 0;
  int first = 0;
  // The lambda captures first by reference and reads it only when it runs, by which time it holds
  // the real id.
  first = panel->AddMessageHook(HookOrder::Before, [&](TMessage&) {
    ++calls;
    // Removing itself in the middle of the walk must not skip the hook after it; second counts
    // both probes.
    panel->RemoveMessageHook(first);
    return false;
  });
  panel->AddMessageHook(HookOrder::Before, [&](TMessage&) {
    ++second;
    return false;
  });
  panel->Perform(kProbe);
  panel->Perform(kProbe);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(second, 2);
}

TEST_F(ControlTest, ReplacedWindowProcTakesMessagesAndPassesThemOn) {
  TForm* form = MakeForm();
  auto* panel = new Recorder(form);
  // The saved method passes messages on to Recorder's WndProc, so the probe still returns 42.
  TWndMethod saved = panel->WindowProc;
  int seen = 0;
  panel->WindowProc = [&](TMessage& m) {
    if (m.Msg == kProbe) ++seen;
    saved(m);
  };
  EXPECT_EQ(panel->Perform(kProbe), 42);
  EXPECT_EQ(seen, 1);
}

TEST_F(ControlTest, PropertyChangesSendComponentMessages) {
  TForm* form = MakeForm();
  auto* panel = new Recorder(form);
  panel->SetParent(form);
  // The window must exist so that the enabled and visible changes can be checked on it below.
  panel->HandleNeeded();
  const struct {
    const char* what;
    std::function<void()> change;
    UINT expected;
  } cases[] = {
      {"enabled", [&] { panel->SetEnabled(false); }, CM_ENABLEDCHANGED},
      {"visible", [&] { panel->SetVisible(false); }, CM_VISIBLECHANGED},
      {"color", [&] { panel->SetColor(clLime); }, CM_COLORCHANGED},
      {"font", [&] { panel->Font().SetSize(14); }, CM_FONTCHANGED},
      {"text", [&] { panel->SetText(u"Абв"); }, CM_TEXTCHANGED},
  };
  for (const auto& c : cases) {
    // Cleared per case, so each change is checked only for the messages it produced.
    panel->seen.clear();
    c.change();
    EXPECT_TRUE(Saw(panel->seen, c.expected)) << c.what;
  }
  EXPECT_FALSE(IsWindowEnabled(panel->Handle()));
  EXPECT_FALSE(IsWindowVisible(panel->Handle()));
  EXPECT_EQ(panel->Text(), u"Абв");
}

TEST_F(ControlTest, ParentFontAndColorReachOnlyFollowingChildren) {
  TForm* form = MakeForm();
  auto* follows = new Recorder(form);
  follows->SetParent(form);
  auto* own = new Recorder(form);
  own->SetParent(form);
  // Setting a font of its own turns off own's ParentFont, as the check below confirms.
  own->Font().SetName("Courier New");
  own->SetParentColor(false);
  follows->SetParentColor(true);
  EXPECT_FALSE(own->ParentFont());

  follows->seen.clear();
  form->Font().SetName("Arial");
  form->Font().SetSize(12);
  form->SetColor(clYellow);
  // Only follows, which still uses the parent's font and color, takes the form's new font and
  // color.
  EXPECT_TRUE(Saw(follows->seen, CM_PARENTFONTCHANGED));
  EXPECT_EQ(follows->Font().Name(), "Arial");
  EXPECT_EQ(follows->Font().Size(), 12);
  EXPECT_TRUE(follows->ParentFont());
  EXPECT_EQ(own->Font().Name(), "Courier New");
  EXPECT_EQ(follows->Color(), clYellow);
  EXPECT_NE(own->Color(), clYellow);
}

TEST_F(ControlTest, MouseEnterAndLeaveReachControlsAndTheirParents) {
  TForm* form = MakeForm();
  form->SetBounds(50, 50, 300, 200);
  auto* panel = new Recorder(form);
  panel->SetParent(form);
  panel->SetBounds(10, 10, 200, 120);
  auto* box = new ColorBox(form);
  box->SetParent(panel);
  box->SetBounds(20, 20, 40, 30);
  std::vector<std::string> events;
  box->OnMouseEnter = [&](TPersistent*) { events.push_back("box enter"); };
  box->OnMouseLeave = [&](TPersistent*) { events.push_back("box leave"); };
  panel->OnMouseEnter = [&](TPersistent*) { events.push_back("panel enter"); };
  panel->OnMouseLeave = [&](TPersistent*) { events.push_back("panel leave"); };
  form->Show();

  // In panel coordinates: (5,5) is on the panel but outside the box, which covers x 20 to 60 and y
  // 20 to 50. The result is "panel enter".
  PostMouse(*panel, WM_MOUSEMOVE, 5, 5);
  ASSERT_TRUE(PumpUntil([&] { return events.size() == 1; }));
  // Cleared after the panel's own enter, so seen holds only what the move into the box produces.
  panel->seen.clear();
  panel->params.clear();
  // (30,30) lies inside the box: the panel gets a leave, then the box an enter.
  PostMouse(*panel, WM_MOUSEMOVE, 30, 30);
  ASSERT_TRUE(PumpUntil([&] { return events.size() == 3; }));
  // (150,100) lies on the panel outside the box: the box gets a leave and the panel an enter
  // again.
  PostMouse(*panel, WM_MOUSEMOVE, 150, 100);
  ASSERT_TRUE(PumpUntil([&] { return events.size() == 5; }));
  EXPECT_EQ(events, (std::vector<std::string>{"panel enter", "panel leave", "box enter", "box leave", "panel enter"}));
  // The panel heard of its child's enter with the child in LParam.
  const auto it = std::find(panel->seen.begin(), panel->seen.end(), CM_MOUSEENTER);
  ASSERT_NE(it, panel->seen.end());
  // params is filled in step with seen, so the same index finds the LParam of the CM_MOUSEENTER.
  EXPECT_EQ(panel->params[it - panel->seen.begin()], reinterpret_cast<LPARAM>(box));
}

TEST_F(ControlTest, WindowlessControlIsPaintedByItsParentAndGetsItsClick) {
  TForm* form = MakeForm();
  form->SetColor(clWhite);
  form->SetBounds(40, 40, 300, 200);
  auto* box = new ColorBox(form, clRed);
  box->SetParent(form);
  box->SetBounds(10, 10, 30, 20);
  auto* covering = new ColorBox(form, clBlue);
  covering->SetParent(form);
  // Covering spans x 30 to 60 and overlaps the box, which spans 10 to 40, over x 30 to 40. That
  // overlap is where (35,15) is sampled.
  covering->SetBounds(30, 10, 30, 20);
  int boxClicks = 0, formClicks = 0, coverClicks = 0;
  box->OnClick = [&](TPersistent*) { ++boxClicks; };
  covering->OnClick = [&](TPersistent*) { ++coverClicks; };
  form->OnClick = [&](TPersistent*) { ++formClicks; };
  form->Show();
  PumpPending();

  EXPECT_EQ(ClientPixel(*form, 15, 15), clRed);
  EXPECT_EQ(ClientPixel(*form, 35, 15), clBlue) << "the later control lies on top";
  EXPECT_EQ(ClientPixel(*form, 5, 5), clWhite);
  // The box covers y 10 to 30, so (15,35) lies just below it.
  EXPECT_EQ(ClientPixel(*form, 15, 35), clWhite) << "painting is clipped to the control";

  PostMouse(*form, WM_LBUTTONDOWN, 15, 15, MK_LBUTTON);
  PostMouse(*form, WM_LBUTTONUP, 15, 15);
  ASSERT_TRUE(PumpUntil([&] { return boxClicks == 1; }));
  // (100,100) lies outside both boxes, so the click goes to the form.
  PostMouse(*form, WM_LBUTTONDOWN, 100, 100, MK_LBUTTON);
  PostMouse(*form, WM_LBUTTONUP, 100, 100);
  ASSERT_TRUE(PumpUntil([&] { return formClicks == 1; }));
  // Pressed on one control and released outside it: no click.
  PostMouse(*form, WM_LBUTTONDOWN, 35, 15, MK_LBUTTON);
  PostMouse(*form, WM_LBUTTONUP, 150, 150);
  PumpPending();
  EXPECT_EQ(coverClicks, 0);
  EXPECT_EQ(boxClicks, 1);
  EXPECT_EQ(formClicks, 1);
}

TEST_F(ControlTest, AlignmentAndAnchorsFollowTheParentsSize) {
  TForm* form = MakeForm();
  form->SetClientSize(400, 300);
  auto make = [&](TAlign align, TRect bounds) {
    auto* panel = new TestPanel(form);
    panel->SetParent(form);
    panel->SetBoundsRect(bounds);
    panel->SetAlign(align);
    return panel;
  };
  // At 400 by 300, top1 ends above top2, so the two fill 0 to 40 and 40 to 60. Bottom takes 270 to
  // 300. Left and client then fill 60 to 270, a height of 300 - 90 = 210, with left 50 wide.
  TestPanel* bottom = make(alBottom, Bounds(0, 0, 10, 30));
  TestPanel* top1 = make(alTop, Bounds(0, 0, 10, 40));
  TestPanel* top2 = make(alTop, Bounds(0, 50, 10, 20));
  TestPanel* left = make(alLeft, Bounds(0, 0, 50, 10));
  TestPanel* client = make(alClient, Bounds(0, 0, 10, 10));
  auto* corner = new ColorBox(form);
  corner->SetParent(form);
  // The gaps to the right and bottom edges are 400 - 330 - 40 = 30 and 300 - 250 - 20 = 30. At 500
  // by 360 the box keeps them: left 430, top 310. At 300 by 200 it moves to 230, 150.
  corner->SetBounds(330, 250, 40, 20);
  corner->SetAnchors(akRight | akBottom);
  auto* stretch = new ColorBox(form);
  stretch->SetParent(form);
  // The right gap is 400 - 300 = 100, so at a width of 500 the width becomes 500 - 100 - 100 =
  // 300, and at 300 it becomes 100.
  stretch->SetBounds(100, 100, 200, 10);
  stretch->SetAnchors(akLeft | akRight | akTop);
  form->Show();

  auto check = [&](int w, int h) {
    EXPECT_EQ(top1->BoundsRect(), Bounds(0, 0, w, 40));
    EXPECT_EQ(top2->BoundsRect(), Bounds(0, 40, w, 20));
    EXPECT_EQ(bottom->BoundsRect(), Bounds(0, h - 30, w, 30));
    EXPECT_EQ(left->BoundsRect(), Bounds(0, 60, 50, h - 90));
    EXPECT_EQ(client->BoundsRect(), Bounds(50, 60, w - 50, h - 90));
  };
  ASSERT_EQ(form->ClientWidth(), 400);
  ASSERT_EQ(form->ClientHeight(), 300);
  check(400, 300);
  form->SetClientSize(500, 360);
  check(500, 360);
  EXPECT_EQ(corner->BoundsRect(), Bounds(430, 310, 40, 20));
  EXPECT_EQ(stretch->BoundsRect(), Bounds(100, 100, 300, 10));
  form->SetClientSize(300, 200);
  check(300, 200);
  EXPECT_EQ(corner->BoundsRect(), Bounds(230, 150, 40, 20));
  EXPECT_EQ(stretch->BoundsRect(), Bounds(100, 100, 100, 10));
}

TEST_F(ControlTest, TabMovesTheFocusInTabOrder) {
  TForm* form = MakeForm();
  std::vector<TestEdit*> edits;
  for (int i = 0; i < 3; ++i) {
    auto* edit = new TestEdit(form);
    edit->SetParent(form);
    edit->SetBounds(10, 10 + 30 * i, 100, 21);
    edits.push_back(edit);
  }
  auto* skipped = new TestEdit(form);
  skipped->SetParent(form);
  skipped->SetTabStop(false);
  // Giving edits[2] tab order 0 shifts the others back, so the order becomes 2, 0, 1, skipped.
  edits[2]->SetTabOrder(0);  // order now: 2, 0, 1, skipped
  form->Show();
  edits[2]->SetFocus();
  ASSERT_EQ(form->ActiveControl(), edits[2]);

  // Keys go to the active control's window: other programs on the same
  // display may take the system focus meanwhile.
  auto pressTab = [&](bool shift) {
    // The modifier is held only while the key is handled and is then released, so later presses
    // are not shifted.
    SetModifiers(shift, false);
    PostMessageW(form->ActiveControl()->Handle(), WM_KEYDOWN, VK_TAB, 0);
    PumpPending();
    SetModifiers(false, false);
    return form->ActiveControl();
  };
  EXPECT_EQ(pressTab(false), edits[0]);
  EXPECT_EQ(pressTab(false), edits[1]);
  // From edits[1] the walk skips the edit without a tab stop and wraps round to edits[2].
  EXPECT_EQ(pressTab(false), edits[2]) << "the walk wraps and skips controls without a tab stop";
  EXPECT_EQ(pressTab(true), edits[1]);
  EXPECT_EQ(pressTab(true), edits[0]);
}

// Answers CM_DIALOGCHAR for one accelerator letter.
class AcceleratedBox : public TGraphicControl {
 public:
  AcceleratedBox(TComponent* owner, char16_t letter) : TGraphicControl(owner), letter_(letter) {}
  int pressed = 0;

 protected:
  void Dispatch(TMessage& message) override {
    // Claims only its own letter; a Result of 1 tells the asker the accelerator was taken.
    if (message.Msg == CM_DIALOGCHAR && static_cast<char16_t>(message.WParam) == letter_) {
      ++pressed;
      message.Result = 1;
      return;
    }
    TGraphicControl::Dispatch(message);
  }

 private:
  char16_t letter_;
};

TEST_F(ControlTest, AltLetterAsksTheFormsControlsForTheirAccelerator) {
  TForm* form = MakeForm();
  auto* edit = new TestEdit(form);
  edit->SetParent(form);
  edit->SetBounds(10, 10, 100, 21);
  auto* first = new AcceleratedBox(form, u'ф');
  first->SetParent(form);
  auto* second = new AcceleratedBox(form, u'ы');
  second->SetParent(form);
  form->Show();
  edit->SetFocus();
  // The form asks its controls in turn; only second claims this letter.
  PostMessageW(edit->Handle(), WM_SYSCHAR, u'ы', 0);
  PumpPending();
  EXPECT_EQ(first->pressed, 0);
  EXPECT_EQ(second->pressed, 1);
  PostMessageW(edit->Handle(), WM_SYSCHAR, u'я', 0);
  PumpPending();
  EXPECT_EQ(first->pressed + second->pressed, 1) << "a letter nobody claims goes on to the system";
}

TEST_F(ControlTest, RecreateWndKeepsTextBoundsAndChildren) {
  TForm* form = MakeForm();
  auto* panel = new TestPanel(form);
  panel->SetParent(form);
  panel->SetBounds(5, 6, 150, 90);
  auto* edit = new TestEdit(form);
  edit->SetParent(panel);
  form->Show();
  // Set on the window directly and not through the control, so the check below shows RecreateWnd
  // reads the text from the old window.
  SetWindowTextW(edit->Handle(), L"typed by hand");
  HWND oldPanel = panel->Handle(), oldEdit = edit->Handle();

  // The child edit's window is destroyed along with the panel's and is made again under the new
  // one.
  panel->RecreateWnd();
  EXPECT_NE(panel->Handle(), oldPanel);
  EXPECT_FALSE(IsWindow(oldEdit));
  ASSERT_TRUE(edit->HandleAllocated());
  EXPECT_EQ(GetParent(edit->Handle()), panel->Handle());
  EXPECT_EQ(edit->Text(), u"typed by hand");
  EXPECT_EQ(panel->BoundsRect(), Bounds(5, 6, 150, 90));
  EXPECT_TRUE(IsWindowVisible(edit->Handle()));
  EXPECT_EQ(TWinControl::FindControl(edit->Handle()), edit);
}

// The topmost child window of the form under a client point of it.
HWND ChildWindowAt(TForm& form, int x, int y) {
  return ChildWindowFromPointEx(form.Handle(), POINT{x, y}, CWP_SKIPINVISIBLE);
}

TEST_F(ControlTest, ALaterSiblingWindowLiesAboveTheEarlierOnesItOverlaps) {
  TForm* form = MakeForm();
  form->SetBounds(40, 40, 300, 240);
  auto place = [&](int left, int top) {
    auto* panel = new TestPanel(form);
    panel->SetParent(form);
    panel->SetBounds(left, top, 100, 100);
    return panel;
  };
  // Made before the form's window and with it.
  TestPanel* first = place(10, 10);
  TestPanel* second = place(50, 50);
  form->Show();
  // (70,70) lies in both first (10 to 110) and second (50 to 150); second, made later, is on top.
  EXPECT_EQ(ChildWindowAt(*form, 70, 70), second->Handle());
  EXPECT_EQ(ChildWindowAt(*form, 20, 20), first->Handle());
  // Made after it.
  TestPanel* third = place(90, 90);
  // (100,100) lies in all three panels; third, made after the form's window, is still on top.
  EXPECT_EQ(ChildWindowAt(*form, 100, 100), third->Handle());
  EXPECT_EQ(ChildWindowAt(*form, 70, 70), second->Handle());

  first->BringToFront();
  EXPECT_EQ(ChildWindowAt(*form, 70, 70), first->Handle());
  EXPECT_EQ(ChildWindowAt(*form, 100, 100), first->Handle());
  first->SendToBack();
  EXPECT_EQ(ChildWindowAt(*form, 70, 70), second->Handle());
  // A window made again keeps its place.
  second->RecreateWnd();
  // Still second at (70,70): the recreated window has kept its place above first.
  EXPECT_EQ(ChildWindowAt(*form, 70, 70), second->Handle());
  EXPECT_EQ(ChildWindowAt(*form, 100, 100), third->Handle());
}

TEST_F(ControlTest, StandardClassIsWrappedAndItsNotificationsComeBack) {
  TForm* form = MakeForm();
  auto* button = new TestButton(form);
  button->SetParent(form);
  button->SetText(u"OK");
  int clicks = 0;
  button->OnClick = [&](TPersistent*) { ++clicks; };
  form->Show();
  wchar_t cls[32] = {};
  GetClassNameW(button->Handle(), cls, 32);
  EXPECT_EQ(std::wstring(cls), L"Button");
  EXPECT_EQ(TWinControl::FindControl(button->Handle()), button);
  // The button sends its notification to its parent window. OnClick running shows the notification
  // came back to the control.
  SendMessageW(button->Handle(), BM_CLICK, 0, 0);
  EXPECT_EQ(clicks, 1);
  wchar_t text[16] = {};
  GetWindowTextW(button->Handle(), text, 16);
  EXPECT_EQ(std::wstring(text), L"OK");
}

TEST_F(ControlTest, ExceptionInAClickHandlerReachesTheApplicationAndTheLoopGoesOn) {
  TForm* form = MakeForm();
  auto* button = new TestButton(form);
  button->SetParent(form);
  int clicks = 0;
  button->OnClick = [&](TPersistent*) {
    // Throws only on the first click, so the second click shows the loop is still running.
    if (++clicks == 1) throw EInvalidOperation("broken handler");
  };
  form->Show();
  PostMessageW(button->Handle(), BM_CLICK, 0, 0);
  ASSERT_TRUE(PumpUntil([&] { return !errors_.empty(); }));
  EXPECT_EQ(errors_, std::vector<std::string>{"broken handler"});
  PostMessageW(button->Handle(), BM_CLICK, 0, 0);
  ASSERT_TRUE(PumpUntil([&] { return clicks == 2; }));
  // The second click adds no error: only the first click threw.
  EXPECT_EQ(errors_.size(), 1u);
}

// Answers CM_HINTSHOW: changes the text, or refuses the hint.
class HintBox : public ColorBox {
 public:
  using ColorBox::ColorBox;
  bool refuse = false;
  int asked = 0;

 protected:
  void Dispatch(TMessage& message) override {
    if (message.Msg == CM_HINTSHOW) {
      ++asked;
      // Every ask appends to the hint text; a nonzero Result refuses the hint.
      reinterpret_cast<THintInfo*>(message.LParam)->HintStr += u" (2)";
      message.Result = refuse;
      return;
    }
    ColorBox::Dispatch(message);
  }
};

TEST_F(ControlTest, HintShowsAfterThePauseAndTheControlMayChangeOrRefuseIt) {
  // A short pause makes the hint appear quickly, and a long hide pause keeps it up while it is
  // checked. Both are restored at the end because every test shares the application.
  Application().SetHintPause(10);
  Application().SetHintHidePause(60000);
  TForm* form = MakeForm();
  form->SetBounds(30, 30, 300, 200);
  auto* box = new HintBox(form);
  box->SetParent(form);
  box->SetBounds(10, 10, 50, 40);
  box->SetHint(u"Подсказка");
  box->SetShowHint(true);
  auto* quiet = new HintBox(form);
  quiet->SetParent(form);
  quiet->SetBounds(100, 10, 50, 40);
  quiet->SetHint(u"never");
  quiet->SetShowHint(true);
  quiet->refuse = true;
  form->Show();

  // (20,20) in the form's client area lies inside box, which covers 10 to 60 by 10 to 50.
  PostMouse(*form, WM_MOUSEMOVE, 20, 20);
  ASSERT_TRUE(PumpUntil([] { return Application().HintWindow() && Application().HintWindow()->Visible(); }));
  THintWindow* hint = Application().HintWindow();
  EXPECT_EQ(hint->Text(), u"Подсказка (2)");
  EXPECT_TRUE(IsWindowVisible(hint->Handle()));
  EXPECT_EQ(Application().HintControl(), box);

  // (120,20) lies inside quiet, which covers x 100 to 150.
  PostMouse(*form, WM_MOUSEMOVE, 120, 20);
  ASSERT_TRUE(PumpUntil([&] { return quiet->asked == 1; }));
  PumpPending();
  EXPECT_FALSE(hint->Visible()) << "a refused hint is not shown";

  PostMouse(*form, WM_MOUSEMOVE, 20, 20);
  ASSERT_TRUE(PumpUntil([&] { return hint->Visible(); }));
  Application().CancelHint();
  EXPECT_FALSE(IsWindowVisible(hint->Handle()));
  Application().SetHintPause(500);
  Application().SetHintHidePause(2500);
}

// A window with no hint text of its own that names, when asked, the half
// of its top strip under the mouse, with that half as where the answer
// holds; below the strip it refuses.
class HalvesHintPanel : public TestPanel {
 public:
  using TestPanel::TestPanel;
  int asked = 0;

 protected:
  void Dispatch(TMessage& message) override {
    if (message.Msg != CM_HINTSHOW) return TestPanel::Dispatch(message);
    ++asked;
    auto* info = reinterpret_cast<THintInfo*>(message.LParam);
    // With a width of 200, x below 100 is the left half.
    const bool left = info->CursorPos.X < Width() / 2;
    info->HintStr = left ? u"left" : u"right";
    // For the left half the rect is (0,0,100,20) and for the right half (100,0,200,20); the hint
    // holds while the mouse stays inside it.
    info->CursorRect = left ? Rect(0, 0, Width() / 2, 20) : Rect(Width() / 2, 0, Width(), 20);
    // Refuses at y 20 and below, the part under the strip.
    message.Result = info->CursorPos.Y >= 20;
  }
};

TEST_F(ControlTest, AControlWithoutHintTextGivesHintsByPlaceAndIsAskedAgainWhereTheAnswerEnds) {
  Application().SetHintPause(10);
  Application().SetHintHidePause(60000);
  TForm* form = MakeForm();
  form->SetBounds(30, 30, 300, 200);
  auto* panel = new HalvesHintPanel(form);
  panel->SetParent(form);
  panel->SetBounds(10, 10, 200, 100);
  panel->SetShowHint(true);
  ASSERT_TRUE(panel->Hint().empty());
  form->Show();
  auto shown = [] {
    THintWindow* hint = Application().HintWindow();
    return hint && hint->HandleAllocated() && IsWindowVisible(hint->Handle()) ? hint->Text() : u"";
  };

  PostMouse(*panel, WM_MOUSEMOVE, 20, 10);
  ASSERT_TRUE(PumpUntil([&] { return shown() == u"left"; })) << "no hint without a hint text";
  // (30,12) stays inside the left rect, so the panel is not asked and asked stays 1.
  PostMouse(*panel, WM_MOUSEMOVE, 30, 12);
  PumpPending();
  EXPECT_EQ(panel->asked, 1) << "a move where the answer holds asks nothing";
  // (150,10) leaves the left rect, so the panel is asked a second time and answers "right".
  PostMouse(*panel, WM_MOUSEMOVE, 150, 10);
  EXPECT_TRUE(PumpUntil([&] { return shown() == u"right"; })) << "the other half of the same window";
  // (150,60) is the third ask, and the answer is a refusal.
  PostMouse(*panel, WM_MOUSEMOVE, 150, 60);
  EXPECT_TRUE(PumpUntil([&] { return panel->asked == 3 && shown().empty(); })) << "refused below the strip";
  PostMouse(*panel, WM_MOUSEMOVE, 20, 10);
  EXPECT_TRUE(PumpUntil([&] { return shown() == u"left"; })) << "asked again after a refusal";
  Application().CancelHint();
  // Clears the control under the mouse, so the next test starts without one.
  Application().MouseMovedOver(nullptr);
  Application().SetHintPause(500);
  Application().SetHintHidePause(2500);
}

TEST_F(ControlTest, CursorsComeFromTheScreenTableAndTheControlUnderTheMouse) {
  EXPECT_EQ(Screen().Cursors(crHourGlass), LoadCursorW(nullptr, IDC_WAIT));
  EXPECT_EQ(Screen().Cursors(crAppStart), LoadCursorW(nullptr, IDC_APPSTARTING));
  // An index with no cursor of its own gives the arrow.
  EXPECT_EQ(Screen().Cursors(12345), LoadCursorW(nullptr, IDC_ARROW));
  // The masks are sized for a 32 by 32 cursor at 4 bytes per row. Only the handle is compared,
  // never the image.
  const BYTE andMask[4 * 32] = {}, xorMask[4 * 32] = {};
  HCURSOR own = CreateCursor(GetModuleHandleW(nullptr), 0, 0, 32, 32, andMask, xorMask);
  ASSERT_NE(own, nullptr);
  // Registers the cursor in the screen table; the box below asks for the same index.
  Screen().SetCursors(63, own);
  EXPECT_EQ(Screen().Cursors(63), own);

  TForm* form = MakeForm();
  form->SetBounds(60, 60, 300, 200);
  auto* box = new ColorBox(form);
  box->SetParent(form);
  box->SetBounds(10, 10, 50, 40);
  box->SetCursor(63);
  form->Show();
  PostMouse(*form, WM_MOUSEMOVE, 20, 20);
  PumpPending();
  auto setCursor = [&] {
    POINT p{20, 20};
    ClientToScreen(form->Handle(), &p);
    SetCursorPos(p.x, p.y);
    // WM_SETCURSOR makes the form choose the cursor for the control under the point it was just
    // moved to.
    SendMessageW(form->Handle(), WM_SETCURSOR, reinterpret_cast<WPARAM>(form->Handle()), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    return GetCursor();
  };
  EXPECT_EQ(setCursor(), own);
  // While the screen's cursor is set, it overrides the control's cursor.
  Screen().SetCursor(crHourGlass);
  EXPECT_EQ(setCursor(), LoadCursorW(nullptr, IDC_WAIT)) << "the screen's cursor wins while it is set";
  Screen().SetCursor(crDefault);
  // Puts back the screen state that every test shares.
  Screen().SetCursors(63, nullptr);
}


TEST_F(ControlTest, TheWheelReachesOnMouseWheelWhichMayKeepItFromTheWindow) {
  TForm* form = MakeForm();
  auto* panel = new TestPanel(form);
  panel->SetParent(form);
  panel->SetBounds(0, 0, 100, 100);
  form->Show();
  struct Seen {
    TShiftState shift = 0;
    int delta = 0;
    TPoint at;
  } seen;
  bool keep = false;
  panel->OnMouseWheel = [&](TPersistent*, TShiftState shift, int delta, TPoint at, bool& handled) {
    seen = {shift, delta, at};
    handled = keep;
  };
  // The x of -5 is packed into 16 bits; seen.at.X coming back as -5 shows the sign is kept.
  const LPARAM at = MAKELPARAM(static_cast<WORD>(-5), 40);
  // The high word carries a delta of -120, and MK_CONTROL becomes ssCtrl. The result is 0 because
  // the handler left handled false.
  EXPECT_EQ(panel->Perform(CM_MOUSEWHEEL, MAKEWPARAM(MK_CONTROL, static_cast<WORD>(-120)), at), 0);
  EXPECT_EQ(seen.delta, -120);
  EXPECT_EQ(seen.shift & ssCtrl, ssCtrl);
  EXPECT_EQ(seen.at.X, -5) << "screen positions may be negative";
  EXPECT_EQ(seen.at.Y, 40);
  keep = true;
  // Sent to the real window, the wheel still reaches OnMouseWheel, and handled becomes a result of
  // 1.
  EXPECT_EQ(SendMessageW(panel->Handle(), WM_MOUSEWHEEL, MAKEWPARAM(0, 240), at), 1);
  EXPECT_EQ(seen.delta, 240);
  panel->OnMouseWheel = nullptr;
}

// A window class of its own, asked for by the control in CM_HINTSHOW.
class OwnHintWindow : public THintWindow {
 public:
  using THintWindow::THintWindow;
  const char* ClassName() const override { return "OwnHintWindow"; }
  // Keys leave this window's hint open.
  bool IsHintMsg(const MSG& msg) override { return msg.message != WM_KEYDOWN && THintWindow::IsHintMsg(msg); }
};

class OwnHintBox : public TestPanel {
 public:
  using TestPanel::TestPanel;
  bool own = true;

 protected:
  void Dispatch(TMessage& message) override {
    if (message.Msg == CM_HINTSHOW && own) {
      auto* info = reinterpret_cast<THintInfo*>(message.LParam);
      // Both the factory and the class name are given. The control, not the application, chooses
      // the window class.
      info->HintWindowClass = [](TComponent* owner) { return new OwnHintWindow(owner); };
      info->HintWindowClassName = "OwnHintWindow";
      // A Result of 0 lets the hint show.
      message.Result = 0;
      return;
    }
    TestPanel::Dispatch(message);
  }
};

// A shown form with a hint box the mouse has just moved over.
OwnHintBox* ShowHintBox(TForm* form, const std::u16string& hint) {
  form->SetBounds(30, 30, 300, 200);
  auto* box = new OwnHintBox(form);
  box->SetParent(form);
  box->SetBounds(10, 10, 50, 40);
  box->SetHint(hint);
  box->SetShowHint(true);
  form->Show();
  PumpPending();
  // Tells the application the mouse is over box without any real mouse movement.
  Application().MouseMovedOver(box);
  return box;
}

TEST_F(ControlTest, AHintShowsInTheWindowClassItsControlAsksFor) {
  OwnHintBox* box = ShowHintBox(MakeForm(), u"own");
  const TPoint at = box->ClientToScreen({5, 5});
  Application().ActivateHint(at);
  ASSERT_NE(Application().HintWindow(), nullptr);
  EXPECT_STREQ(Application().HintWindow()->ClassName(), "OwnHintWindow");
  THintWindow* first = Application().HintWindow();
  Application().CancelHint();
  Application().ActivateHint(at);
  // A hint of the same class reuses its earlier window.
  EXPECT_EQ(Application().HintWindow(), first) << "the same class keeps its window";
  Application().CancelHint();
  box->own = false;
  Application().ActivateHint(at);
  ASSERT_NE(Application().HintWindow(), nullptr);
  // With the control no longer asking, the application's own factory makes the window.
  EXPECT_STREQ(Application().HintWindow()->ClassName(), "THintWindow") << "back to the application's class";
  Application().CancelHint();
  Application().MouseMovedOver(nullptr);
}

TEST_F(ControlTest, APlainHintClosesOnAKeyUnlessItsWindowKeepsIt) {
  TForm* form = MakeForm();
  OwnHintBox* box = ShowHintBox(form, u"hint");
  const TPoint at = box->ClientToScreen({5, 5});
  // The plain window closes on a key; the own class keeps its hint for keys.
  for (const bool own : {false, true}) {
    box->own = own;
    Application().ActivateHint(at);
    THintWindow* hint = Application().HintWindow();
    ASSERT_NE(hint, nullptr);
    ASSERT_TRUE(IsWindowVisible(hint->Handle()));
    // The key goes through ProcessMessages, and the hint window's IsHintMsg decides whether the
    // hint closes.
    PostMessageW(form->Handle(), WM_KEYDOWN, VK_SHIFT, 0);
    Application().ProcessMessages();
    EXPECT_EQ(IsWindowVisible(hint->Handle()) != FALSE, own) << own;
    Application().CancelHint();
  }
  Application().MouseMovedOver(nullptr);
}

}  // namespace
}  // namespace plat::test
