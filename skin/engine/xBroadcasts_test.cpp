// The broadcasts down real window trees under Wine: every control hears a
// skin command once, and a child or form that goes away mid-broadcast is
// skipped without cutting the others off.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <type_traits>
#include <vector>

#include "platform/win/Application.h"
#include "platform/win/CustomControl.h"
#include "platform/win/Form.h"
#include "skin/engine/SkinMessages.h"
#include "skin/engine/xSkinManager.h"
#include "skin/engine/xStyleSimply.h"
#include "skin/engine/xVclUtils.h"

namespace skin {
namespace {

// What each control heard, by name, with an action run on the first code.
struct Log {
  // The codes each control heard, in order, keyed by the control's name.
  std::map<std::string, std::vector<uint16_t>> heard;
  // Runs after each logged code, so a test can destroy or free controls in the middle of a
  // broadcast.
  std::function<void(const std::string&)> onHeard;
};

// A control that logs the skin commands it hears. A skinned windowed one
// answers SMC_ISSKINNED and passes what it hears on to its children, as
// every skinned control does.
template <class Base, bool Skinned>
class Listening : public Base {
 public:
  Listening(plat::TComponent* owner, Log& log, const std::string& name) : Base(owner), log_(log) {
    this->SetName(name);
  }

 protected:
  // Other messages go to the base class. SMC_ISSKINNED is answered without being logged. The relay
  // to children happens only in skinned windowed controls that are not forms.
  void WndProc(plat::TMessage& message) override {
    if (message.Msg != SM_SKINCMD) return Base::WndProc(message);
    if (SkinCmdCode(message.WParam) == SMC_ISSKINNED) {
      message.Result = Skinned ? 1 : 0;
      return;
    }
    log_.heard[this->Name()].push_back(SkinCmdCode(message.WParam));
    if (log_.onHeard) log_.onHeard(this->Name());
    // if constexpr keeps the BroadcastToControls call out of graphic and form instantiations,
    // where it is not wanted.
    if constexpr (Skinned && std::is_base_of_v<plat::TWinControl, Base> && !std::is_base_of_v<plat::TCustomForm, Base>) {
      BroadcastToControls(this, message);
    }
  }

 private:
  Log& log_;
};

using Box = Listening<plat::TCustomControl, true>;
using Graphic = Listening<plat::TGraphicControl, false>;
using Form = Listening<plat::TForm, false>;
using SkinnedForm = Listening<plat::TForm, true>;

// Builds an SM_SKINCMD message whose WParam carries the code through SkinCmdWParam.
plat::TMessage SkinCmd(uint16_t code) {
  plat::TMessage message;
  message.Msg = SM_SKINCMD;
  message.WParam = SkinCmdWParam(code);
  return message;
}

// Makes a listening control, parents it, and gives every one the same 40 x 20 bounds at the
// origin.
template <class T>
T* Place(plat::TComponent* owner, plat::TWinControl* parent, Log& log, const std::string& name) {
  T* control = new T(owner, log, name);
  control->SetParent(parent);
  control->SetBounds(0, 0, 40, 20);
  return control;
}

class Broadcasts : public ::testing::Test {
 protected:
  // Frees every form still listed. A test that frees a form itself calls Forget first, so the form
  // is not freed twice.
  void TearDown() override {
    for (plat::TForm* form : forms_) {
      if (form) plat::FreeComponent(form);
    }
  }
  Form* NewForm(const std::string& name) {
    // The form is owned by the application, and HandleNeeded gives it a window before any
    // broadcast.
    auto* form = plat::NewForm<Form>(&plat::Application(), log_, name);
    form->HandleNeeded();
    forms_.push_back(form);
    return form;
  }
  void Forget(plat::TForm* form) { std::erase(forms_, form); }

  Log log_;
  std::vector<plat::TForm*> forms_;
};

// Graphic controls, children of an unskinned container, and a windowed child that never got its
// window must each log the code exactly once.
TEST_F(Broadcasts, SkinAppliedReachesEveryControlOnce) {
  Form* form = NewForm("F");
  auto* outer = Place<Box>(form, form, log_, "Outer");
  auto* inner = Place<Box>(form, outer, log_, "Inner");
  Place<Graphic>(form, inner, log_, "Deep");
  // A plain container is walked into: its children still hear.
  auto* plain = new plat::TCustomControl(form);
  plain->SetParent(form);
  Place<Box>(form, plain, log_, "InPlain");
  Place<Graphic>(form, plain, log_, "GraphicInPlain");
  Place<Graphic>(form, form, log_, "Flat");
  // Hidden, so showing the form does not give it a window.
  auto* unmade = new Box(form, log_, "Unmade");  // a windowed child without its window yet
  unmade->SetParent(outer);
  unmade->SetVisible(false);
  form->Show();
  // Precondition: the skinned boxes that relay to their children have windows.
  for (const char* name : {"Outer", "Inner"}) {
    ASSERT_TRUE(static_cast<plat::TWinControl*>(form->FindComponent(name))->HandleAllocated()) << name;
  }

  plat::TMessage message = SkinCmd(SMC_SKINAPPLIED);
  BroadcastToForms(message);

  for (const char* name : {"F", "Outer", "Inner", "Deep", "InPlain", "GraphicInPlain", "Flat", "Unmade"}) {
    EXPECT_EQ(log_.heard[name], std::vector<uint16_t>{SMC_SKINAPPLIED}) << name;
  }
}

// B is marked as destroying by A's handler, so the walk skips B yet still reaches C.
TEST_F(Broadcasts, ChildBeingDestroyedIsSkippedAndTheRestStillHear) {
  Form* form = NewForm("F");
  Place<Graphic>(form, form, log_, "A");
  auto* b = Place<Graphic>(form, form, log_, "B");
  Place<Graphic>(form, form, log_, "C");
  log_.onHeard = [&](const std::string& name) {
    if (name == "A") b->Destroying();
  };

  plat::TMessage message = SkinCmd(SMC_REPAINTSKIN);
  EXPECT_EQ(BroadcastToControls(form, message), 1);

  EXPECT_EQ(log_.heard["A"].size(), 1u);
  EXPECT_TRUE(log_.heard["B"].empty());
  EXPECT_EQ(log_.heard["C"].size(), 1u);
}

// B is freed while the walk is at A. std::exchange nulls b, so the handler frees it only once.
TEST_F(Broadcasts, ChildFreedByAnEarlierOneIsSkippedAndTheRestStillHear) {
  Form* form = NewForm("F");
  Place<Graphic>(form, form, log_, "A");
  auto* b = Place<Graphic>(form, form, log_, "B");
  Place<Graphic>(form, form, log_, "C");
  log_.onHeard = [&](const std::string& name) {
    if (name == "A" && b) plat::FreeComponent(std::exchange(b, nullptr));
  };

  plat::TMessage message = SkinCmd(SMC_REPAINTSKIN);
  BroadcastToControls(form, message);

  EXPECT_EQ(log_.heard["A"].size(), 1u);
  EXPECT_EQ(log_.heard["C"].size(), 1u);
}

// Last is reached first, and its handler frees a non-form component and the middle form. Forget
// drops Middle from the teardown list before it is freed.
TEST_F(Broadcasts, FormsThatLeaveMidBroadcastAreSkippedTheOthersHearOnce) {
  Form* first = NewForm("First");
  auto* spare = new plat::TComponent(&plat::Application());  // not a form
  Form* middle = NewForm("Middle");
  Form* last = NewForm("Last");
  log_.onHeard = [&](const std::string& name) {
    if (name != "Last" || !middle) return;
    // The last form, reached first, takes two components with it.
    plat::FreeComponent(spare);
    Forget(middle);
    plat::FreeComponent(std::exchange(middle, nullptr));
  };

  plat::TMessage message = SkinCmd(SMC_SKINAPPLIED);
  BroadcastToForms(message);

  EXPECT_EQ(log_.heard["Last"].size(), 1u);
  EXPECT_TRUE(log_.heard["Middle"].empty());
  EXPECT_EQ(log_.heard["First"].size(), 1u);
  (void)first;
  (void)last;
}

// A form that answers SMC_ISSKINNED is not reached by the form walk alone; it hears only while it
// is in the registered list, and its child hears too.
TEST_F(Broadcasts, RegisteredSkinnedFormsHearThroughTheList) {
  // A form that answers SMC_ISSKINNED is left to the list of skinned forms.
  auto* form = plat::NewForm<SkinnedForm>(&plat::Application(), log_, "Skinned");
  forms_.push_back(form);
  form->HandleNeeded();
  Place<Graphic>(form, form, log_, "Child");

  plat::TMessage message = SkinCmd(SMC_SKINAPPLIED);
  BroadcastToForms(message);
  EXPECT_TRUE(log_.heard["Skinned"].empty()) << "not registered: nobody reaches it";

  // Registered for just this one broadcast, so later tests start from an empty list.
  RegisterSkinProvider(form);
  BroadcastToForms(message);
  UnregisterSkinProvider(form);
  EXPECT_EQ(log_.heard["Skinned"].size(), 1u);
  EXPECT_EQ(log_.heard["Child"].size(), 1u);
}

// Resuming paint reaches windowed children only, does nothing while ChangeAnimating is set, and
// also works from a window handle.
TEST_F(Broadcasts, ResumePaintReachesWindowedChildrenNotGraphicOnes) {
  Form* form = NewForm("F");
  Place<Box>(form, form, log_, "Windowed");
  Place<Graphic>(form, form, log_, "Graphic");
  form->Show();
  ResumeChildrenPaint(form);
  EXPECT_EQ(log_.heard["Windowed"], std::vector<uint16_t>{SMC_RESUMEDEFERREDPAINT});
  EXPECT_TRUE(log_.heard["Graphic"].empty());

  ChangeAnimating = true;  // nothing while a form change animates
  ResumeChildrenPaint(form);
  ChangeAnimating = false;
  EXPECT_EQ(log_.heard["Windowed"].size(), 1u);

  ResumeChildWindowsPaint(form->Handle());
  EXPECT_EQ(log_.heard["Windowed"].size(), 2u);
}

// The pointers are never dereferenced. Unregistering moves the last entry into the freed slot, and
// a form registered twice loses every entry at once.
TEST(SkinnedFormList, RegisterAndUnregister) {
  plat::TForm* a = reinterpret_cast<plat::TForm*>(0x1000);
  plat::TForm* b = reinterpret_cast<plat::TForm*>(0x2000);
  plat::TForm* c = reinterpret_cast<plat::TForm*>(0x3000);
  RegisterSkinProvider(a);
  RegisterSkinProvider(b);
  RegisterSkinProvider(c);
  EXPECT_EQ(SkinnedForms(), (std::vector<plat::TCustomForm*>{a, b, c}));
  UnregisterSkinProvider(a);  // the last entry takes its place
  EXPECT_EQ(SkinnedForms(), (std::vector<plat::TCustomForm*>{c, b}));
  RegisterSkinProvider(b);
  UnregisterSkinProvider(b);  // every entry of it goes
  EXPECT_EQ(SkinnedForms(), (std::vector<plat::TCustomForm*>{c}));
  UnregisterSkinProvider(c);
  EXPECT_TRUE(SkinnedForms().empty());
}

// ControlReadyToPaint is false until FormCreated and for null. The text flags add DT_EXPANDTABS |
// DT_VCENTER to the alignment flag.
TEST(SmallRoutines, TopLevelWindowAndAlignmentFlags) {
  plat::TForm form(nullptr);
  plat::TCustomControl child(&form);
  child.SetParent(&form);
  EXPECT_FALSE(ControlReadyToPaint(&child)) << "the form is still being built";
  form.FormCreated();
  EXPECT_EQ(TopLevelWindowOf(child.Handle()), form.Handle());
  EXPECT_EQ(AlignmentTextFlags(&child, plat::taCenter), UINT(DT_CENTER | DT_EXPANDTABS | DT_VCENTER));
  EXPECT_EQ(AlignmentTextFlags(&child, plat::taRightJustify), UINT(DT_RIGHT | DT_EXPANDTABS | DT_VCENTER));
  EXPECT_EQ(OwnerFormOf(&child), &form);
  EXPECT_FALSE(ControlReadyToPaint(nullptr));
  EXPECT_TRUE(ControlReadyToPaint(&child));
}

// alTop children are 20 (windowed) and 7 (graphic). The third argument adds graphic ones, 20 + 7 =
// 27, and no alClient child gives 0.
TEST(SmallRoutines, SumAlignedChildSizes) {
  plat::TForm form(nullptr);
  form.SetBounds(0, 0, 300, 300);
  auto add = [&](bool windowed, plat::TAlign align, int size) {
    plat::TControl* c = windowed ? static_cast<plat::TControl*>(new plat::TCustomControl(&form))
                                 : static_cast<plat::TControl*>(new plat::TGraphicControl(&form));
    c->SetParent(&form);
    c->SetBounds(0, 0, size, size);
    c->SetAlign(align);
  };
  add(true, plat::alTop, 20);
  add(false, plat::alTop, 7);
  add(true, plat::alLeft, 30);
  EXPECT_EQ(SumAlignedChildSizes(&form, plat::alTop, false), 20);
  EXPECT_EQ(SumAlignedChildSizes(&form, plat::alTop, true), 27);
  EXPECT_EQ(SumAlignedChildSizes(&form, plat::alLeft, false), 30);
  EXPECT_EQ(SumAlignedChildSizes(&form, plat::alClient, true), 0);
}

}  // namespace
}  // namespace skin
