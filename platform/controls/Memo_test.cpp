// The memo under Wine: its lines as a view of its text, update brackets,
// line index errors, styles kept when the window is made again, and Enter
// and Tab with and without WantReturns and WantTabs.
#include <gtest/gtest.h>

#include "platform/controls/Button.h"
#include "platform/controls/Memo.h"
#include "platform/text/CodePage.h"
#include "platform/win/TestSupport_win.h"

namespace plat::test {
namespace {

using MemoTest = WinTest;

// The fixed bounds give the memo room for several lines in every test.
TMemo* MakeMemo(TForm* form) {
  auto* memo = new TMemo(form);
  memo->SetParent(form);
  memo->SetBounds(10, 10, 200, 90);
  return memo;
}

// Every read goes through Count and Strings, so it exercises the line view rather than the raw
// text.
std::vector<std::string> LinesOf(TStrings& lines) {
  std::vector<std::string> out;
  for (int i = 0; i < lines.Count(); ++i) out.push_back(lines.Strings(i));
  return out;
}

// lParam holds a repeat count of 1 and the scan code in bits 16-23. The key-up adds bits 30 and 31
// for the previous state and the transition. The messages are posted, so they act only when the
// test pumps.
void PostKey(TWinControl& control, UINT key) {
  const LPARAM data = 1 | (static_cast<LPARAM>(MapVirtualKeyW(key, MAPVK_VK_TO_VSC)) << 16);
  PostMessageW(control.Handle(), WM_KEYDOWN, key, data);
  PostMessageW(control.Handle(), WM_KEYUP, key, data | (3u << 30));
}

// A trailing line break adds no empty last line, a leading one gives an empty first line, and
// empty text has no lines. Non-ASCII text comes back as ANSI.
TEST_F(MemoTest, LinesAreTheTextSplitAtItsLineBreaks) {
  const struct {
    std::u16string text;
    std::vector<std::string> lines;
  } cases[] = {
      {u"", {}},
      {u"Уведомление", {Ansi("Уведомление")}},
      {u"a\r\nb", {"a", "b"}},
      {u"a\r\n\r\nb", {"a", "", "b"}},
      {u"a\r\n", {"a"}},
      {u"\r\na", {"", "a"}},
  };
  TForm* form = MakeForm();
  TMemo* memo = MakeMemo(form);
  for (const auto& c : cases) {
    memo->SetText(c.text);
    EXPECT_EQ(LinesOf(memo->Lines()), c.lines) << WideToUtf8(c.text);
  }
}

TEST_F(MemoTest, LinesWrittenComeBackAsTheText) {
  TForm* form = MakeForm();
  TMemo* memo = MakeMemo(form);
  TStrings& lines = memo->Lines();
  // The memo's text has no break after its last line, but Lines().Text() ends every line with one.
  lines.SetText(Ansi("Уважаемый пользователь!\r\nВаш баланс пополнен на %m."));
  EXPECT_EQ(memo->Text(), u"Уважаемый пользователь!\r\nВаш баланс пополнен на %m.");
  EXPECT_EQ(lines.Text(), Ansi("Уважаемый пользователь!\r\nВаш баланс пополнен на %m.\r\n"));

  // Trace: Add gives [L1, L2, Спасибо], Insert(0) gives ["", L1, L2, Спасибо], SetStrings(1) gives
  // ["", Hello, L2, Спасибо], and Delete(2) gives ["", Hello, Спасибо].
  lines.Add(Ansi("Спасибо"));
  lines.Insert(0, "");
  lines.SetStrings(1, "Hello");
  lines.Delete(2);
  EXPECT_EQ(memo->Text(), u"\r\nHello\r\nСпасибо");
  EXPECT_EQ(LinesOf(lines), (std::vector<std::string>{"", "Hello", Ansi("Спасибо")}));
  // Swapping the first and last lines moves the empty line to the end, so the text ends with a
  // line break.
  lines.Exchange(0, 2);
  EXPECT_EQ(memo->Text(), u"Спасибо\r\nHello\r\n");
  lines.Clear();
  EXPECT_EQ(memo->Text(), u"");
}

TEST_F(MemoTest, AnUpdateBracketWritesTheTextOnce) {
  TForm* form = MakeForm();
  TMemo* memo = MakeMemo(form);
  memo->HandleNeeded();
  int changes = 0;
  memo->OnChange = [&](TPersistent*) { ++changes; };
  // One SetText on the lines writes the whole text in one go, which counts as one change.
  memo->Lines().SetText("one\r\ntwo\r\nthree");
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(memo->Text(), u"one\r\ntwo\r\nthree");
  {
    // The guard opens an update bracket and closes it at the end of the scope. Inside it, Add and
    // Delete work on a kept copy of the lines.
    TStrings::UpdateGuard update(memo->Lines());
    memo->Lines().Add("four");
    memo->Lines().Delete(0);
    EXPECT_EQ(memo->Lines().Count(), 3) << "the bracket's own lines are read inside it";
    EXPECT_EQ(memo->Text(), u"one\r\ntwo\r\nthree") << "nothing reaches the window yet";
  }
  // Closing the bracket writes the joined lines once, which gives exactly one more change.
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(memo->Text(), u"two\r\nthree\r\nfour");
}

// Insert accepts an index up to Count; the others need one below Count. Each failed call must
// leave the text as it was.
TEST_F(MemoTest, ALineIndexOutsideTheLinesRaises) {
  TForm* form = MakeForm();
  TMemo* memo = MakeMemo(form);
  memo->SetText(u"a\r\nb");
  const struct {
    std::function<void()> call;
    const char* message;
  } cases[] = {
      {[&] { memo->Lines().Strings(2); }, "List index out of bounds (2)"},
      {[&] { memo->Lines().Delete(-1); }, "List index out of bounds (-1)"},
      {[&] { memo->Lines().Insert(3, "x"); }, "List index out of bounds (3)"},
      {[&] { memo->Lines().SetStrings(5, "x"); }, "List index out of bounds (5)"},
  };
  for (const auto& c : cases) {
    try {
      c.call();
      ADD_FAILURE() << "no error for " << c.message;
    } catch (const EStringListError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
  EXPECT_EQ(memo->Text(), u"a\r\nb");
  memo->Lines().Insert(2, "c");
  EXPECT_EQ(memo->Text(), u"a\r\nb\r\nc") << "inserting just after the last line is allowed";
}

TEST_F(MemoTest, StylesThatNeedANewWindowKeepTheText) {
  TForm* form = MakeForm();
  TMemo* memo = MakeMemo(form);
  // The lines are set before any window exists, so the text has to survive the window being made
  // and made again.
  memo->Lines().SetText("before the window");
  const HWND first = memo->Handle();
  auto style = [&] { return GetWindowLongPtrW(memo->Handle(), GWL_STYLE); };
  EXPECT_TRUE(style() & ES_MULTILINE);
  EXPECT_FALSE(style() & ES_AUTOHSCROLL) << "word wrap is on by default";
  EXPECT_FALSE(style() & WS_VSCROLL);

  // Each of these changes makes a new window, so the handle must differ from the first one.
  memo->SetWordWrap(false);
  memo->SetScrollBars(ssBoth);
  EXPECT_NE(memo->Handle(), first);
  EXPECT_TRUE(style() & ES_AUTOHSCROLL);
  EXPECT_TRUE(style() & WS_VSCROLL);
  EXPECT_TRUE(style() & WS_HSCROLL);
  EXPECT_EQ(memo->Text(), u"before the window");
}

TEST_F(MemoTest, EnterBreaksALineOnlyWhenTheMemoWantsIt) {
  TForm* form = MakeForm();
  TMemo* memo = MakeMemo(form);
  auto* ok = new TButton(form);
  ok->SetParent(form);
  ok->SetBounds(10, 110, 75, 25);
  // With a default button, the form has a taker for Enter whenever the memo lets it go.
  ok->SetDefault(true);
  int clicks = 0;
  ok->OnClick = [&](TPersistent*) { ++clicks; };
  std::vector<char16_t> pressed;
  memo->OnKeyPress = [&](TPersistent*, char16_t& key) { pressed.push_back(key); };
  form->Show();
  memo->SetFocus();
  memo->SetText(u"a");
  // With the caret after "a", an Enter the memo accepts appends a line break.
  memo->SetSelStart(1);

  PostKey(*memo, VK_RETURN);
  ASSERT_TRUE(PumpUntil([&] { return memo->Text() == u"a\r\n"; }));
  EXPECT_EQ(clicks, 0) << "the memo keeps Enter from the default button";

  // The dialog code no longer claims Enter, so the form passes it to the default button.
  memo->SetWantReturns(false);
  PostKey(*memo, VK_RETURN);
  ASSERT_TRUE(PumpUntil([&] { return clicks == 1; }));

  // With no default button, Enter still reaches the memo as a key press, and DoKeyPress clears it,
  // so the text stays.
  ok->SetDefault(false);
  pressed.clear();
  PostKey(*memo, VK_RETURN);
  ASSERT_TRUE(PumpUntil([&] { return !pressed.empty(); }));
  // The remaining messages are drained so that a late line break would still show up in the check
  // below.
  PumpPending();
  EXPECT_EQ(memo->Text(), u"a\r\n") << "without a taker Enter is swallowed";
  EXPECT_EQ(clicks, 1);
}

TEST_F(MemoTest, TabMovesTheFocusUnlessTheMemoWantsTabs) {
  TForm* form = MakeForm();
  TMemo* memo = MakeMemo(form);
  auto* next = new TButton(form);
  next->SetParent(form);
  next->SetBounds(10, 110, 75, 25);
  form->Show();
  memo->SetFocus();
  // WantTabs is off by default, so the dialog manager moves the focus to the button.
  PostKey(*memo, VK_TAB);
  ASSERT_TRUE(PumpUntil([&] { return next->Focused(); }));
  EXPECT_EQ(memo->Text(), u"");

  memo->SetWantTabs(true);
  // The focus moved to the button earlier, so it is put back before the second Tab.
  memo->SetFocus();
  PostKey(*memo, VK_TAB);
  ASSERT_TRUE(PumpUntil([&] { return memo->Text() == u"\t"; }));
  EXPECT_TRUE(memo->Focused());
}

}  // namespace
}  // namespace plat::test
