// The window hook and the releaser with real windows under Wine.
#include "storage/St/StWndProcHook.h"

#include <gtest/gtest.h>

#include "platform/win/TestSupport_win.h"

namespace storage {
namespace {

// A private message number that Probe answers itself.
constexpr UINT kProbe = WM_APP + 7;

class Probe : public plat::TForm {
 public:
  using TForm::TForm;
  int seen = 0;

 protected:
  // Answers kProbe itself, counting calls and setting Result to 5, so the after handler can check
  // that it saw the control's result.
  void Dispatch(plat::TMessage& message) override {
    if (message.Msg == kProbe) {
      ++seen;
      message.Result = 5;
      return;
    }
    TForm::Dispatch(message);
  }
};

class Counted : public plat::TPersistent {
 public:
  explicit Counted(int& deaths) : deaths_(deaths) {}
  // Counts destructions so the test can see that the releaser frees the object exactly once.
  ~Counted() override { ++deaths_; }

 private:
  int& deaths_;
};

using WindowHookTest = plat::test::WinTest;

TEST_F(WindowHookTest, ABeforeHandlerThatHandlesStopsTheMessage) {
  auto* form = MakeForm<Probe>();
  auto* hook = new TStWindowHook(form);
  std::vector<std::string> order;
  hook->SetBeforeMessage([&](plat::TPersistent*, plat::TMessage& m, bool& handled) {
    if (m.Msg != kProbe) return;
    order.push_back("before");
    // WParam 1 marks the message handled, which must skip both Probe and the after handler.
    handled = m.WParam == 1;
  });
  hook->SetAfterMessage([&](plat::TPersistent*, plat::TMessage& m, bool&) {
    if (m.Msg == kProbe) order.push_back("after:" + std::to_string(m.Result));
  });
  hook->SetControl(form);
  form->Perform(kProbe, 0, 0);
  EXPECT_EQ(order, (std::vector<std::string>{"before", "after:5"}));
  order.clear();
  form->Perform(kProbe, 1, 0);
  EXPECT_EQ(order, std::vector<std::string>{"before"});
  EXPECT_EQ(form->seen, 1);
}

TEST_F(WindowHookTest, AHandlerRemovedFromInsideItsCallLetsTheWalkGoOn) {
  auto* form = MakeForm<Probe>();
  auto* first = new TStWindowHook(form);
  auto* second = new TStWindowHook(form);
  int secondCalls = 0;
  first->SetAfterMessage([&](plat::TPersistent*, plat::TMessage& m, bool&) {
    // Deactivating unregisters this hook while after handlers are running; the second hook must
    // still be called on this message and the next.
    if (m.Msg == kProbe) first->SetActive(false);
  });
  second->SetAfterMessage([&](plat::TPersistent*, plat::TMessage& m, bool&) {
    if (m.Msg == kProbe) ++secondCalls;
  });
  first->SetControl(form);
  second->SetControl(form);
  form->Perform(kProbe, 0, 0);
  form->Perform(kProbe, 0, 0);
  EXPECT_EQ(secondCalls, 2);
  EXPECT_FALSE(first->Active());
}

TEST_F(WindowHookTest, AControlBeingDestroyedIsNotTakenAndADestroyedOneIsForgotten) {
  auto* form = MakeForm<Probe>();
  plat::ComponentPtr<TStWindowHook> hook(new TStWindowHook(nullptr));
  hook->SetAfterMessage([](plat::TPersistent*, plat::TMessage&, bool&) {});
  auto* other = new Probe(nullptr);
  // Marks the form as being destroyed without freeing it, so SetControl must refuse it.
  other->Destroying();
  hook->SetControl(other);
  EXPECT_EQ(hook->Control(), nullptr);
  delete other;
  hook->SetControl(form);
  EXPECT_EQ(hook->Control(), form);
  // Freeing the control sends opRemove to the hook, which forgets the control; the hook has no
  // owner and outlives the form.
  plat::FreeComponent(form);
  EXPECT_EQ(hook->Control(), nullptr);
}

TEST_F(WindowHookTest, TheReleaserFreesAfterTheCurrentMessage) {
  int deaths = 0;
  auto* object = new Counted(deaths);
  Releaser().ScheduleFree(object);
  // Scheduling the same object again is ignored, so it is destroyed once.
  Releaser().ScheduleFree(object);
  EXPECT_EQ(deaths, 0);
  // The free happens only once the posted message is pumped.
  plat::test::PumpUntil([&] { return deaths > 0; });
  EXPECT_EQ(deaths, 1);
  EXPECT_EQ(Releaser().Waiting(), 0);
}

}  // namespace
}  // namespace storage
