// Labels under Wine: sizing to the caption (one line, word-wrapped, right
// edge kept, after a font change), painting opaque and transparent, and the
// accelerator that focuses another control.
#include <gtest/gtest.h>

#include "platform/controls/ControlDraw.h"
#include "platform/controls/Edit.h"
#include "platform/controls/Label.h"
#include "platform/gdi/Color.h"
#include "platform/text/CodePage.h"
#include "platform/win/TestSupport_win.h"

namespace plat::test {
namespace {

using LabelTest = WinTest;

// AutoSize is on by default, so each label takes the size of its caption from the start.
TLabel* MakeLabel(TForm* form, const std::u16string& caption) {
  auto* label = new TLabel(form);
  label->SetParent(form);
  label->SetLeft(10);
  label->SetTop(10);
  label->SetCaption(caption);
  return label;
}

TEST_F(LabelTest, AutoSizeFollowsTheCaption) {
  TForm* form = MakeForm();
  TLabel* label = MakeLabel(form, u"Фильтр по:");
  const int width = label->Width(), height = label->Height();
  EXPECT_GT(width, 20);
  EXPECT_GT(height, 5);
  label->SetCaption(u"Фильтр по: имени, логину, балансу");
  EXPECT_GT(label->Width(), width);
  EXPECT_EQ(label->Height(), height);
  // AdjustBounds measures an empty caption as a single space. The height stays one line and the
  // width shrinks to about a space.
  label->SetCaption(u"");
  EXPECT_EQ(label->Height(), height) << "an empty caption keeps one line's height";
  EXPECT_LT(label->Width(), width);

  // A font change arrives as CM_FONTCHANGED, which runs AdjustBounds again.
  label->Font().SetSize(label->Font().Size() * 2);
  EXPECT_GT(label->Height(), height) << "a larger font resizes the label";

  // With AutoSize off, caption changes leave the bounds alone, so 33 by 44 survives a new caption.
  label->SetAutoSize(false);
  label->SetCaption(u"Фильтр по: имени, логину, балансу, IP адресу");
  label->SetBounds(10, 10, 33, 44);
  label->SetCaption(u"x");
  EXPECT_EQ(label->Width(), 33);
  EXPECT_EQ(label->Height(), 44);
}

TEST_F(LabelTest, WordWrapKeepsTheWidthAndGrowsTheHeight) {
  TForm* form = MakeForm();
  TLabel* label = MakeLabel(form, u"x");
  const int lineHeight = label->Height();
  // Turning wrapping on already re-measures at the current width. Later sizes are measured at the
  // 80 pixels set next, and that width is kept.
  label->SetWordWrap(true);
  label->SetWidth(80);
  label->SetCaption(u"Если в сети несколько операторов, рекомендуется общая база данных.");
  EXPECT_EQ(label->Width(), 80);
  EXPECT_GE(label->Height(), 3 * lineHeight);
}

TEST_F(LabelTest, ARightJustifiedLabelKeepsItsRightEdge) {
  TForm* form = MakeForm();
  TLabel* label = MakeLabel(form, u"руб.");
  label->SetAlignment(taRightJustify);
  // A right-justified label computes Left as Left + Width − new width, so a longer caption grows
  // leftwards, past x = 10.
  const int right = label->Left() + label->Width();
  label->SetCaption(u"рублей и копеек");
  EXPECT_EQ(label->Left() + label->Width(), right);
  EXPECT_LT(label->Left(), 10);
}

TEST_F(LabelTest, AnOpaqueLabelFillsItsColourATransparentOneLeavesTheParents) {
  TForm* form = MakeForm();
  form->SetColor(clAqua);
  TLabel* label = MakeLabel(form, u"");
  label->SetAutoSize(false);
  label->SetBounds(10, 10, 40, 20);
  label->SetColor(clYellow);
  form->Show();
  EXPECT_EQ(ClientPixel(*form, 12, 12), clYellow);
  // Transparent removes csOpaque and skips the fill in Paint, so the form's aqua shows through.
  label->SetTransparent(true);
  EXPECT_EQ(ClientPixel(*form, 12, 12), clAqua);
}

// A label class that draws its caption its own way: every paint of a
// non-empty caption comes through DoDrawText with the label's format.
class RecordingLabel : public TLabel {
 public:
  using TLabel::TLabel;
  // draws counts calls to DoDrawText, and flags keeps the format of the last call.
  int draws = 0;
  UINT flags = 0;

 protected:
  void DoDrawText(TRect& r, UINT format) override {
    ++draws;
    flags = format;
    Canvas().Brush().SetColor(clRed);
    Canvas().Brush().SetStyle(bsSolid);
    // The caption's rectangle is filled red instead of drawing text, so a pixel read can show that
    // DoDrawText ran.
    Canvas().FillRect(r);
  }
};

// The label is transparent, so red at (12, 12) can only come from DoDrawText. With ShowAccelChar
// off, the format must carry DT_NOPREFIX.
TEST_F(LabelTest, TheCaptionIsDrawnThroughDoDrawText) {
  TForm* form = MakeForm();
  form->SetColor(clAqua);
  auto* label = new RecordingLabel(form);
  label->SetParent(form);
  label->SetTransparent(true);
  label->SetShowAccelChar(false);
  label->SetBounds(10, 10, 40, 20);
  label->SetCaption(u"abc");
  form->Show();
  // This forces a paint after the form is shown, before the counters are read.
  label->Repaint();
  EXPECT_GT(label->draws, 0);
  EXPECT_NE(label->flags & DT_NOPREFIX, 0u);
  EXPECT_EQ(ClientPixel(*form, 12, 12), clRed);
}

TEST_F(LabelTest, TheAcceleratorFocusesTheFocusControl) {
  TForm* form = MakeForm();
  auto* edit = new TEdit(form);
  edit->SetParent(form);
  edit->SetTop(40);
  TLabel* label = MakeLabel(form, u"&Фильтр по:");
  label->SetFocusControl(edit);
  form->Show();
  // The key goes in WParam. A Result of 1 means some control took the accelerator.
  auto press = [&](char16_t key) {
    TMessage message{CM_DIALOGCHAR, key, 0, 0};
    form->Broadcast(message);
    return message.Result;
  };

  // 'и' is in the caption but not after the "&", so nothing happens. 'ф' matches the marked 'Ф'
  // regardless of case.
  EXPECT_EQ(press(u'и'), 0);
  EXPECT_FALSE(edit->Focused());
  EXPECT_EQ(press(u'ф'), 1);
  EXPECT_TRUE(edit->Focused());

  label->SetShowAccelChar(false);
  EXPECT_EQ(press(u'ф'), 0) << "without accelerators the & is plain text";
  label->SetShowAccelChar(true);
  // Freeing the edit sends the label its opRemove notification, which clears FocusControl. The key
  // then finds no target.
  FreeComponent(edit);
  EXPECT_EQ(label->FocusControl(), nullptr);
  EXPECT_EQ(press(u'ф'), 0);
}

// "&&" stands for a literal "&" and marks no key, so in "a&&&b" only the third "&" marks 'b'. A
// trailing "&" marks nothing. Matching ignores case, Cyrillic included.
TEST(AcceleratorTest, TheCharacterAfterASingleAmpersandIsTheKey) {
  const struct {
    char16_t key;
    std::u16string caption;
    bool accel;
  } cases[] = {
      {u'a', u"&Abc", true},      {u'A', u"&abc", true},   {u'b', u"&Abc", false},
      {u'&', u"a&&b", false},     {u'b', u"a&&b", false},  {u'b', u"a&&&b", true},
      {u'x', u"Выход", false},    {u'x', u"trailing&", false}, {u'в', u"&Выход", true},
      {u'ы', u"&Выход", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsAccel(c.key, c.caption), c.accel) << WideToUtf8(c.caption);
}

}  // namespace
}  // namespace plat::test
