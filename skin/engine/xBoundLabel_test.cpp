// Bound labels on a real form: made, named and placed by the layout, and
// following their control as the controls' window procedures ask.
#include "skin/engine/xBoundLabel.h"

#include <gtest/gtest.h>

#include "platform/controls/Edit.h"
#include "platform/controls/Panel.h"
#include "platform/win/Form.h"
#include "platform/win/PumpMessages_test.h"
#include "skin/engine/xCommonData.h"

namespace skin {
namespace {

// An edit that carries a bound label and places it again whenever it moves
// or changes size, as the skinned edits do.
class LabelledEdit : public plat::TEdit {
 public:
  // Members are built in declaration order, so data_ exists before the bound label that keeps a
  // pointer to it.
  explicit LabelledEdit(plat::TComponent* owner)
      : TEdit(owner), data_(this, false), boundLabel_(std::make_unique<TxBoundLabel>(this, &data_)) {}
  // Resetting the bound label here frees the label through FreeLabel before the TEdit base part
  // and its owned components are torn down.
  ~LabelledEdit() override { boundLabel_.reset(); }
  TxBoundLabel& BoundLabel() { return *boundLabel_; }

 protected:
  void WndProc(plat::TMessage& message) override {
    TEdit::WndProc(message);
    // The base handles the message first, so PlaceLabel reads the edit's new bounds. boundLabel_
    // is null both before the constructor makes it and after the destructor resets it.
    if (boundLabel_ && (message.Msg == WM_SIZE || message.Msg == WM_WINDOWPOSCHANGED)) boundLabel_->PlaceLabel();
  }

 private:
  TxCommonData data_;
  std::unique_ptr<TxBoundLabel> boundLabel_;
};

// Each test gets a shown 500 x 300 form holding one edit named ServerEdit at (200, 100), sized 150
// x 21. The expected positions below are built from these numbers.
class BoundLabel : public ::testing::Test {
 protected:
  void SetUp() override {
    form.reset(plat::NewForm<plat::TForm>(nullptr));
    form->SetBounds(100, 100, 500, 300);
    form->Show();
    edit = new LabelledEdit(form.get());
    edit->SetName("ServerEdit");
    edit->SetParent(form.get());
    edit->SetBounds(200, 100, 150, 21);
    // PumpPending runs the window messages still pending, so the form and edit have settled before
    // the test starts.
    plat::pump::PumpPending();
  }
  void TearDown() override {
    form.reset();
    plat::pump::PumpPending();
  }
  // Label() dereferences the pointer directly, so call it only while a label exists.
  plat::TLabel& Label() { return *edit->BoundLabel().Label(); }

  plat::ComponentPtr<plat::TForm> form;
  LabelledEdit* edit = nullptr;
};

// Activation with no caption set copies the control's name into both the caption and the label,
// names the label after the control, and takes the edit as owner and focus control.
TEST_F(BoundLabel, ActivatingWithAnEmptyCaptionShowsTheControlsName) {
  TxBoundLabel& bound = edit->BoundLabel();
  EXPECT_FALSE(bound.Active());
  EXPECT_EQ(bound.Label(), nullptr);
  bound.SetActive(true);
  ASSERT_NE(bound.Label(), nullptr);
  EXPECT_EQ(Label().Caption(), u"ServerEdit");
  EXPECT_EQ(bound.Caption(), u"ServerEdit");
  EXPECT_EQ(Label().Name(), "ServerEditLabel");
  EXPECT_EQ(Label().Parent(), form.get());
  EXPECT_EQ(Label().FocusControl(), edit);
  EXPECT_EQ(Label().Owner(), edit);
  EXPECT_TRUE(Label().Visible());
  EXPECT_TRUE(Label().Enabled());
}

// With indent 3, each layout's expected bounds follow PlaceLabel. Left: the right edge sits 4 + 3
// pixels before x = 200, and the label is vertically centred minus 1. Top layouts: the label sits
// h + 3 above y = 100, at the left edge, the centre or the right edge.
TEST_F(BoundLabel, EachLayoutPlacesAndAlignsTheLabel) {
  struct Case {
    TxCaptionLayout layout;
    plat::TAlignment alignment;
  };
  TxBoundLabel& bound = edit->BoundLabel();
  bound.SetCaption(u"IP адрес или имя сервера");
  bound.SetIndent(3);
  for (const Case& c : {Case{TxCaptionLayout::sclLeft, plat::taRightJustify},
                        Case{TxCaptionLayout::sclTopLeft, plat::taLeftJustify},
                        Case{TxCaptionLayout::sclTopCenter, plat::taCenter},
                        Case{TxCaptionLayout::sclTopRight, plat::taRightJustify}}) {
    // Deactivating and activating again makes a fresh label, so each case is placed by SetActive
    // itself.
    bound.SetActive(false);
    bound.SetLayout(c.layout);
    bound.SetActive(true);
    const plat::TLabel& label = Label();
    const int w = label.Width();
    const int h = label.Height();
    ASSERT_GT(w, 20);
    ASSERT_GT(h, 5);
    EXPECT_EQ(label.Alignment(), c.alignment);
    switch (c.layout) {
      case TxCaptionLayout::sclLeft:
        EXPECT_EQ(label.Left(), 200 - w - 4 - 3);
        EXPECT_EQ(label.Top(), 100 + (21 - h) / 2 - 1);
        break;
      case TxCaptionLayout::sclTopLeft:
        EXPECT_EQ(label.Left(), 200);
        EXPECT_EQ(label.Top(), 100 - h - 3);
        break;
      case TxCaptionLayout::sclTopCenter:
        EXPECT_EQ(label.Left(), 200 + (150 - w) / 2);
        EXPECT_EQ(label.Top(), 100 - h - 3);
        break;
      case TxCaptionLayout::sclTopRight:
        EXPECT_EQ(label.Left(), 200 + 150 - w);
        EXPECT_EQ(label.Top(), 100 - h - 3);
        break;
    }
  }
}

// The indent is 0 here, so after the layout change the label sits flush above the edit, at 100 -
// h.
TEST_F(BoundLabel, LayoutChangeOfAnActiveLabelPlacesItAgain) {
  TxBoundLabel& bound = edit->BoundLabel();
  bound.SetActive(true);
  EXPECT_EQ(Label().Top(), 100 + (21 - Label().Height()) / 2 - 1);
  bound.SetLayout(TxCaptionLayout::sclTopLeft);
  EXPECT_EQ(Label().Left(), 200);
  EXPECT_EQ(Label().Top(), 100 - Label().Height());
  EXPECT_EQ(Label().Alignment(), plat::taLeftJustify);
}

// The edit's own WndProc places the label again on WM_SIZE and WM_WINDOWPOSCHANGED. PumpPending
// lets those messages arrive before the bounds are checked.
TEST_F(BoundLabel, TheLabelFollowsItsControl) {
  TxBoundLabel& bound = edit->BoundLabel();
  bound.SetCaption(u"API пароль");
  bound.SetActive(true);
  const int w = Label().Width();
  const int h = Label().Height();
  edit->SetBounds(260, 150, 150, 25);
  plat::pump::PumpPending();
  EXPECT_EQ(Label().Left(), 260 - w - 4);
  EXPECT_EQ(Label().Top(), 150 + (25 - h) / 2 - 1);

  // SetLayout places the label at once, and the later SetLeft places it again through the edit's
  // messages.
  bound.SetLayout(TxCaptionLayout::sclTopRight);
  edit->SetLeft(100);
  plat::pump::PumpPending();
  EXPECT_EQ(Label().Left(), 100 + 150 - w);
  EXPECT_EQ(Label().Top(), 150 - h);
}

// Changing the caption or the indent places an active label again, while the left layout keeps its
// right edge a fixed gap before the edit.
TEST_F(BoundLabel, CaptionAndIndentPlaceTheLabelAgain) {
  TxBoundLabel& bound = edit->BoundLabel();
  bound.SetCaption(u"Я");
  bound.SetActive(true);
  const int shortWidth = Label().Width();
  bound.SetCaption(u"IP адрес или имя сервера");
  EXPECT_EQ(Label().Caption(), u"IP адрес или имя сервера");
  EXPECT_GT(Label().Width(), shortWidth);
  EXPECT_EQ(Label().Left() + Label().Width(), 200 - 4) << "the right edge keeps its gap";
  bound.SetIndent(10);
  EXPECT_EQ(Label().Left() + Label().Width(), 200 - 4 - 10);
}

// With MaxWidth 120 the label is 120 wide, wraps, and is max(single-line height, 21) = 21 high.
// Its top is then 100 + (21 - 21) / 2 - 1 = 99.
TEST_F(BoundLabel, MaxWidthWrapsAndTheLabelStillEndsBeforeItsControl) {
  TxBoundLabel& bound = edit->BoundLabel();
  bound.SetCaption(u"Я");
  bound.SetActive(true);
  bound.SetMaxWidth(120);
  EXPECT_EQ(Label().Width(), 120);
  EXPECT_TRUE(Label().WordWrap());
  EXPECT_FALSE(Label().AutoSize());
  EXPECT_EQ(Label().Height(), 21) << "as high as the control, which is higher than one line";
  // Placed by its final width: it ends 4 pixels before the edit, not inside it.
  EXPECT_EQ(Label().Left() + Label().Width(), 200 - 4);
  // The height equals the control's, so centring adds nothing and only the one-pixel raise is
  // left.
  EXPECT_EQ(Label().Top(), 100 - 1);

  // Back to automatic width: one line as wide as the text.
  bound.SetMaxWidth(0);
  EXPECT_TRUE(Label().AutoSize());
  EXPECT_FALSE(Label().WordWrap());
  EXPECT_LT(Label().Width(), 120);
}

// The label is owned by the edit and parented by the form, so freeing it removes it from both
// lists.
TEST_F(BoundLabel, DeactivatingFreesTheLabelAndActivatingMakesANewOne) {
  TxBoundLabel& bound = edit->BoundLabel();
  const int before = form->ControlCount();
  bound.SetActive(true);
  EXPECT_EQ(form->ControlCount(), before + 1);
  bound.SetActive(false);
  EXPECT_FALSE(bound.Active());
  EXPECT_EQ(bound.Label(), nullptr);
  EXPECT_EQ(form->ControlCount(), before);
  EXPECT_EQ(edit->ComponentCount(), 0);
  bound.SetActive(true);
  ASSERT_NE(bound.Label(), nullptr);
  EXPECT_EQ(form->ControlCount(), before + 1);
}

// UseSkinColor reads true while there is no label, a value set then is dropped, and a new label
// starts at true again.
TEST_F(BoundLabel, UseSkinColorLivesOnTheLabel) {
  TxBoundLabel& bound = edit->BoundLabel();
  EXPECT_TRUE(bound.UseSkinColor());
  bound.SetUseSkinColor(false);
  EXPECT_TRUE(bound.UseSkinColor()) << "not kept without a label";
  bound.SetActive(true);
  bound.SetUseSkinColor(false);
  EXPECT_FALSE(bound.UseSkinColor());
  EXPECT_FALSE(bound.Label()->UseSkinColor);
  bound.SetActive(false);
  EXPECT_TRUE(bound.UseSkinColor());
}

// While the label exists, Font() is the label's own font object. SetFont turns off ParentFont and
// places the label again, recentring it for the taller text.
TEST_F(BoundLabel, FontIsTheLabelsWhileItExists) {
  TxBoundLabel& bound = edit->BoundLabel();
  plat::TFont& own = bound.Font();
  bound.SetActive(true);
  EXPECT_EQ(&bound.Font(), &Label().Font());
  EXPECT_NE(&bound.Font(), &own);
  const int h = Label().Height();
  plat::TFont big;
  big.SetHeight(-24);
  big.SetColor(0x0000FF);
  bound.SetFont(big);
  EXPECT_FALSE(Label().ParentFont());
  EXPECT_EQ(Label().Font().Height(), -24);
  EXPECT_EQ(Label().Font().Color(), plat::TColor(0x0000FF));
  EXPECT_GT(Label().Height(), h) << "placed again at the new size";
  EXPECT_EQ(Label().Top(), 100 + (21 - Label().Height()) / 2 - 1);
}

// Visibility and enabled state are copied from the control when the label is made.
TEST_F(BoundLabel, AHiddenOrDisabledControlGetsAHiddenOrDisabledLabel) {
  edit->SetVisible(false);
  edit->SetEnabled(false);
  TxBoundLabel& bound = edit->BoundLabel();
  bound.SetActive(true);
  EXPECT_FALSE(Label().Visible());
  EXPECT_FALSE(Label().Enabled());
}

// The label's parent is the panel, the edit's parent at activation, and it stays there when the
// edit moves. Freeing the panel frees the label, whose destructor clears label_ while active_
// stays true. So reactivating needs SetActive(false) first.
TEST_F(BoundLabel, ALabelFreedWithItsParentIsForgotten) {
  auto* panel = new plat::TPanel(form.get());
  panel->SetParent(form.get());
  panel->SetBounds(0, 0, 400, 200);
  auto* inner = new LabelledEdit(form.get());
  inner->SetName("InnerEdit");
  inner->SetParent(panel);
  inner->SetBounds(150, 20, 100, 21);
  inner->BoundLabel().SetActive(true);
  ASSERT_NE(inner->BoundLabel().Label(), nullptr);
  // The edit moves out first; then the panel goes and takes the label along.
  inner->SetParent(form.get());
  plat::FreeComponent(panel);
  EXPECT_EQ(inner->BoundLabel().Label(), nullptr);
  inner->BoundLabel().SetActive(false);
  inner->BoundLabel().SetActive(true);
  EXPECT_NE(inner->BoundLabel().Label(), nullptr);
}

}  // namespace
}  // namespace skin
