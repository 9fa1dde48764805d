// Tests of components: ownership and destruction order, names, free
// notifications, loading and the designing state.
#include "platform/classes/Component.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace plat {
namespace {

// One notification as logged by the probe named `who`; `what` is only compared as an address, so
// it may point at a component already freed.
struct Event {
  std::string who;
  TOperation op;
  const TComponent* what;
  bool operator==(const Event&) const = default;
};

// Shared by every probe of a test: `lines` holds destruction, BeforeDestruction and Loaded text,
// `events` holds notifications in the order they were handled.
struct Log {
  std::vector<std::string> lines;
  std::vector<Event> events;
  bool Has(const std::string& line) const {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
  // Keeps, in logged order, the lines that begin with `prefix`; rfind from position 0 only matches
  // at the start.
  std::vector<std::string> Starting(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const auto& l : lines)
      if (l.rfind(prefix, 0) == 0) out.push_back(l);
    return out;
  }
};

// Letters come in a fixed order, L R D X, and an empty state gives "", so a log line such as "free
// B " then ends in a space.
std::string Flags(TComponentState s) {
  std::string f;
  if (s & csLoading) f += "L";
  if (s & csReading) f += "R";
  if (s & csDesigning) f += "D";
  if (s & csDestroying) f += "X";
  return f;
}

// Logs its destruction (with its state at that moment), Loaded and every
// notification; optional hooks let a test act inside them.
class Probe : public TComponent {
 public:
  // The base constructor joins the owner while the name is still empty, so SetName here runs the
  // owner's uniqueness check; if it throws, ~TComponent runs and takes the component out of the
  // owner again.
  Probe(TComponent* owner, const std::string& name, Log* log) : TComponent(owner), log_(log) {
    SetName(name);
  }
  // Runs before ~TComponent, so a component logs its own freeing before anything it owns is freed;
  // X shows only if BeforeDestruction ran first.
  ~Probe() override { log_->lines.push_back("free " + Name() + " " + Flags(ComponentState())); }
  const char* ClassName() const override { return "TProbe"; }

  void BeforeDestruction() override {
    log_->lines.push_back("before " + Name());
    TComponent::BeforeDestruction();
  }

  TComponent* watched = nullptr;
  std::function<void(TComponent*, TOperation)> onNotify;
  std::function<void()> onLoaded;

 protected:
  // The base runs first, so the owned components log before this one does; once the Probe part of
  // an object has been destroyed, calls reach only the base and nothing is logged for it.
  void Notification(TComponent* component, TOperation operation) override {
    TComponent::Notification(component, operation);
    log_->events.push_back({Name(), operation, component});
    if (operation == opRemove && component == watched) watched = nullptr;
    if (onNotify) onNotify(component, operation);
  }
  void Loaded() override {
    log_->lines.push_back("loaded " + Name() + " " + Flags(ComponentState()));
    TComponent::Loaded();
    if (onLoaded) onLoaded();
  }

 private:
  Log* log_;
};

// FreeComponent marks the whole tree with X before any destructor runs; A logs before A1 because
// A's Probe destructor runs before its base frees A1.
TEST(Component, OwnerFreesWhatItOwnsFromTheLastAfterItsOwnDestructor) {
  Log log;
  auto* form = new Probe(nullptr, "Form", &log);
  auto* a = new Probe(form, "A", &log);
  new Probe(a, "A1", &log);
  new Probe(form, "B", &log);
  new Probe(form, "C", &log);
  FreeComponent(form);
  EXPECT_EQ(log.Starting("free"),
            (std::vector<std::string>{"free Form X", "free C X", "free B X", "free A X",
                                      "free A1 X"}));
  EXPECT_EQ(log.lines.front(), "before Form");
  EXPECT_TRUE(log.Has("before C"));
}

// Form is not logged: while ~TComponent runs, its Probe override is gone, yet its base still
// passes each removal on, so C's removal reaches B then A, and B's reaches A.
TEST(Component, OwnedComponentsFreedLaterHearOfTheOnesFreedBefore) {
  Log log;
  auto* form = new Probe(nullptr, "Form", &log);
  new Probe(form, "A", &log);
  auto* b = new Probe(form, "B", &log);
  auto* c = new Probe(form, "C", &log);
  log.events.clear();
  FreeComponent(form);
  EXPECT_EQ(log.events, (std::vector<Event>{{"B", opRemove, c}, {"A", opRemove, c},
                                            {"A", opRemove, b}}));
}

// Without BeforeDestruction, "free B " has no X, since csDestroying is only set inside ~TComponent
// after the Probe destructor has logged.
TEST(Component, DestroyingAnOwnedComponentTakesItFromItsOwner) {
  Log log;
  ComponentPtr<Probe> form(new Probe(nullptr, "Form", &log));
  auto* a = new Probe(form.get(), "A", &log);
  auto* b = new Probe(form.get(), "B", &log);
  log.events.clear();
  delete b;  // a plain delete works too
  EXPECT_EQ(form->ComponentCount(), 1);
  EXPECT_EQ(form->FindComponent("B"), nullptr);
  EXPECT_EQ(log.events, (std::vector<Event>{{"A", opRemove, b}, {"Form", opRemove, b}}));
  EXPECT_TRUE(log.Has("free B "));
  FreeComponent(a);
  EXPECT_EQ(form->ComponentCount(), 0);
}

TEST(Component, NamesMustBeIdentifiers) {
  Log log;
  ComponentPtr<Probe> c(new Probe(nullptr, "", &log));
  for (const char* good : {"Button1", "_x", "a1_b", "Z", ""}) {
    c->SetName(good);
    EXPECT_EQ(c->Name(), good);
  }
  // Each failed SetName leaves name_ unchanged; bytes outside the ASCII letters, digits and
  // underscore fail IsValidIdent.
  for (const char* bad : {"1abc", "a b", "a-b", " a", "a.b", "\xEA\xED"}) {
    try {
      c->SetName(bad);
      FAIL() << bad;
    } catch (const EComponentError& e) {
      EXPECT_EQ(e.Message(), "'" + std::string(bad) + "' is not a valid component name");
    }
  }
  EXPECT_EQ(c->Name(), "");
}

TEST(Component, NamesAreUniqueAmongTheOwnersComponents) {
  Log log;
  ComponentPtr<Probe> form(new Probe(nullptr, "Form", &log));
  auto* edit = new Probe(form.get(), "Edit1", &log);
  auto* other = new Probe(form.get(), "Other", &log);
  try {
    other->SetName("edit1");
    FAIL();
  } catch (const EComponentError& e) {
    EXPECT_EQ(e.Message(), "A component named edit1 already exists");
  }
  EXPECT_EQ(other->Name(), "Other");
  // The Probe joins with an empty name, then SetName throws for the case-only clash; ~TComponent
  // leaves the form again, so the count stays 2.
  EXPECT_THROW(new Probe(form.get(), "EDIT1", &log), EComponentError);
  EXPECT_EQ(form->ComponentCount(), 2);
  edit->SetName("EDIT1");  // its own name in other letters
  EXPECT_EQ(form->FindComponent("edit1"), edit);

  // Unowned components may share names; joining an owner checks first.
  ComponentPtr<Probe> loose(new Probe(nullptr, "Other", &log));
  // ValidateRename runs before any RemoveComponent, so a failed join leaves the old owner, here
  // none, as it was.
  EXPECT_THROW(form->InsertComponent(loose.get()), EComponentError);
  EXPECT_EQ(loose->Owner(), nullptr);
  ComponentPtr<Probe> form2(new Probe(nullptr, "Form", &log));
  new Probe(form2.get(), "edit1", &log);
  EXPECT_THROW(form2->InsertComponent(edit), EComponentError);
  EXPECT_EQ(edit->Owner(), form.get());
  EXPECT_EQ(form->ComponentCount(), 2);
  EXPECT_EQ(form->FindComponent(""), nullptr);
}

TEST(Component, TagHoldsAPointer) {
  Log log;
  ComponentPtr<Probe> c(new Probe(nullptr, "C", &log));
  int target = 0;
  c->SetTag(reinterpret_cast<intptr_t>(&target));
  EXPECT_EQ(reinterpret_cast<int*>(c->Tag()), &target);
  c->SetTag(-98);
  EXPECT_EQ(c->Tag(), -98);
}

TEST(Component, ComponentsAndTheirIndexes) {
  Log log;
  ComponentPtr<Probe> form(new Probe(nullptr, "Form", &log));
  auto* a = new Probe(form.get(), "A", &log);
  auto* b = new Probe(form.get(), "B", &log);
  auto* c = new Probe(form.get(), "C", &log);
  EXPECT_EQ(form->Components(2), c);
  EXPECT_EQ(b->ComponentIndex(), 1);
  EXPECT_EQ(form->ComponentIndex(), -1);
  // A,B,C becomes C,A,B; 10 then clamps to the last place (C,B,A), and -3 to the first (A,C,B).
  c->SetComponentIndex(0);
  EXPECT_EQ(form->Components(0), c);
  EXPECT_EQ(form->Components(1), a);
  a->SetComponentIndex(10);
  EXPECT_EQ(a->ComponentIndex(), 2);
  a->SetComponentIndex(-3);
  EXPECT_EQ(a->ComponentIndex(), 0);
  try {
    form->Components(3);
    FAIL();
  } catch (const EListError& e) {
    EXPECT_EQ(e.Message(), "List index out of bounds (3)");
  }
  EXPECT_THROW(form->Components(-1), EListError);
}

TEST(Component, InsertionAndRemovalAreAnnouncedToTheOwnerAndItsComponents) {
  Log log;
  ComponentPtr<Probe> form(new Probe(nullptr, "Form", &log));
  new Probe(form.get(), "A", &log);
  log.events.clear();
  auto* x = new Probe(form.get(), "X", &log);
  // Sent while X joins, before its own name is set.
  EXPECT_EQ(log.events, (std::vector<Event>{{"A", opInsert, x}, {"Form", opInsert, x}}));

  ComponentPtr<Probe> form2(new Probe(nullptr, "Form2", &log));
  log.events.clear();
  // Leaving Form notifies A then Form; joining Form2 notifies the owned list, now only X itself,
  // then Form2.
  form2->InsertComponent(x);
  EXPECT_EQ(log.events, (std::vector<Event>{{"A", opRemove, x},
                                            {"Form", opRemove, x},
                                            {"X", opInsert, x},
                                            {"Form2", opInsert, x}}));
  EXPECT_EQ(x->Owner(), form2.get());

  log.events.clear();
  // Form2's list is already empty when it notifies, so only Form2 logs.
  form2->RemoveComponent(x);
  EXPECT_EQ(log.events, (std::vector<Event>{{"Form2", opRemove, x}}));
  EXPECT_EQ(x->Owner(), nullptr);
  EXPECT_EQ(form2->ComponentCount(), 0);
  FreeComponent(x);

  auto* inner = new Probe(form2.get(), "Inner", &log);
  // The owner chain is walked from `inner` itself, so both owning an owner and owning itself
  // throw.
  EXPECT_THROW(inner->InsertComponent(form2.get()), std::logic_error);
  EXPECT_THROW(inner->InsertComponent(inner), std::logic_error);
  EXPECT_EQ(form2->Owner(), nullptr);
}

TEST(Component, FreeNotificationTellsTheListenerWhenTheNotifierGoes) {
  Log log;
  ComponentPtr<Probe> notifier(new Probe(nullptr, "N", &log));
  ComponentPtr<Probe> listener(new Probe(nullptr, "L", &log));
  notifier->FreeNotification(listener.get());
  notifier->FreeNotification(listener.get());  // linked once
  listener->watched = notifier.get();
  // Kept as an address only, to compare with the event after the notifier is freed.
  const TComponent* gone = notifier.get();
  log.events.clear();
  notifier.reset();
  EXPECT_EQ(listener->watched, nullptr);
  EXPECT_EQ(log.events, (std::vector<Event>{{"L", opRemove, gone}}));
  // RemoveFreeNotifications erased the link on both sides before notifying, so the listener has no
  // entry left to notify.
  listener.reset();  // must not reach the freed notifier
}

TEST(Component, FreeNotificationTellsTheNotifierWhenTheListenerGoes) {
  Log log;
  ComponentPtr<Probe> notifier(new Probe(nullptr, "N", &log));
  ComponentPtr<Probe> listener(new Probe(nullptr, "L", &log));
  notifier->FreeNotification(listener.get());
  notifier->watched = listener.get();
  log.events.clear();
  listener.reset();
  EXPECT_EQ(notifier->watched, nullptr);
  EXPECT_EQ(log.events.size(), 1u);
  log.events.clear();
  notifier.reset();
  EXPECT_TRUE(log.events.empty());
}

TEST(Component, RemovedFreeNotificationIsSilent) {
  Log log;
  ComponentPtr<Probe> notifier(new Probe(nullptr, "N", &log));
  ComponentPtr<Probe> listener(new Probe(nullptr, "L", &log));
  notifier->FreeNotification(listener.get());
  listener->RemoveFreeNotification(notifier.get());
  log.events.clear();
  notifier.reset();
  listener.reset();
  EXPECT_TRUE(log.events.empty());
}

TEST(Component, ComponentsOfAnotherFormHearThroughFreeNotification) {
  Log log;
  ComponentPtr<Probe> form1(new Probe(nullptr, "Form1", &log));
  ComponentPtr<Probe> form2(new Probe(nullptr, "Form2", &log));
  auto* button = new Probe(form1.get(), "Button", &log);
  auto* storage = new Probe(form2.get(), "Storage", &log);
  button->FreeNotification(storage);
  storage->watched = button;
  // Freeing Form1 frees Button, whose destructor notifies Storage across forms.
  form1.reset();
  EXPECT_EQ(storage->watched, nullptr);

  // Siblings are not linked; they hear through their owner.
  auto* sibling = new Probe(form2.get(), "Sibling", &log);
  // Returns without linking, since both share Form2; Sibling is told through Form2's Notification
  // when Storage leaves it.
  storage->FreeNotification(sibling);
  sibling->watched = storage;
  FreeComponent(storage);
  EXPECT_EQ(sibling->watched, nullptr);
}

TEST(Component, AHandlerMayFreeOtherComponentsWhileNotificationsGoRound) {
  Log log;
  ComponentPtr<Probe> form(new Probe(nullptr, "Form", &log));
  auto* a = new Probe(form.get(), "A", &log);
  auto* b = new Probe(form.get(), "B", &log);
  new Probe(form.get(), "C", &log);
  auto* d = new Probe(form.get(), "D", &log);
  auto* x = new Probe(form.get(), "X", &log);
  // Form's snapshot is A,B,C,D walked from the end: D and C are told, B's handler frees A and D,
  // and A is then skipped because listVersion_ changed and A has left the list.
  b->onNotify = [&](TComponent* c, TOperation op) {
    if (op == opRemove && c == x) {
      FreeComponent(a);  // not reached yet
      FreeComponent(d);  // already told
    }
  };
  log.events.clear();
  FreeComponent(x);
  std::vector<std::string> toldOfX;
  for (const Event& e : log.events)
    if (e.what == x) toldOfX.push_back(e.who);
  EXPECT_EQ(toldOfX, (std::vector<std::string>{"D", "C", "B", "Form"}));
  EXPECT_EQ(form->ComponentCount(), 2);
  // The handler captures a, d and x by reference; clearing it keeps Form's later destruction,
  // which notifies B as C is freed, from calling it after those locals are gone.
  b->onNotify = nullptr;
}

// Builds itself as a stored form would be read: loading first, then parts.
class Form : public Probe {
 public:
  // BeginLoading runs before the parts exist: only Form gets LR here, and each later part takes it
  // from its owner in InsertComponent, A1 from A.
  explicit Form(Log* log) : Probe(nullptr, "Form", log) {
    BeginLoading(*this);
    auto* a = new Probe(this, "A", log);
    new Probe(a, "A1", log);
    new Probe(this, "B", log);
  }
};

TEST(Component, LoadedRunsOnTheFormAndEverythingItOwnsInOrder) {
  Log log;
  ComponentPtr<Form> form(new Form(&log));
  EXPECT_EQ(Flags(form->FindComponent("A")->FindComponent("A1")->ComponentState()), "LR");
  // Form's own Loaded clears csLoading before this hook runs, so Late joins without state and logs
  // with no flags; CallLoaded still reaches it because it reads the list live.
  form->onLoaded = [&] { new Probe(form.get(), "Late", &log); };
  CallLoaded(*form);
  EXPECT_EQ(log.Starting("loaded"),
            (std::vector<std::string>{"loaded Form L", "loaded A L", "loaded A1 L", "loaded B L",
                                      "loaded Late "}));
  for (const char* name : {"A", "B", "Late"})
    EXPECT_EQ(form->FindComponent(name)->ComponentState(), 0u) << name;
  EXPECT_EQ(form->ComponentState(), 0u);

  // Outside loading, new components start without the state.
  auto* later = new Probe(form.get(), "Later", &log);
  EXPECT_EQ(later->ComponentState(), 0u);
}

TEST(Component, DesigningSpreadsToOwnedAndNewComponents) {
  Log log;
  ComponentPtr<Probe> form(new Probe(nullptr, "Form", &log));
  auto* a = new Probe(form.get(), "A", &log);
  form->SetDesigning(true);
  EXPECT_EQ(Flags(a->ComponentState()), "D");
  auto* b = new Probe(form.get(), "B", &log);
  EXPECT_EQ(Flags(b->ComponentState()), "D");
  // With setChildren false only Form is cleared; A and B keep D until the call below.
  form->SetDesigning(false, false);
  EXPECT_EQ(Flags(form->ComponentState()), "");
  EXPECT_EQ(Flags(a->ComponentState()), "D");
  form->SetDesigning(false);
  EXPECT_EQ(Flags(b->ComponentState()), "");
}

}  // namespace
}  // namespace plat
