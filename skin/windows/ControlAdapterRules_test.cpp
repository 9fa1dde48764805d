/*
 * Tests the adapter rules table by table against a fixture of seventeen owned string lists. Each
 * list starts as a single blank entry. A test then fills the lists it needs, so lookups, hooking
 * and adaptability are checked against known list contents. Other tests check sections, adding and
 * walking as plain functions of the control's facts, built by small helpers from a default
 * windowed control.
 */
#include "skin/windows/ControlAdapterRules.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>

namespace skin {
namespace {

using Kind = AdapterWrapperKind;
using CK = AdaptedControlKind;

// Seventeen owned lists, every one a single blank until a test fills it,
// as the console's manager keeps the lists it does not use.
class Lists {
 public:
  // view_ holds raw pointers into owned_. Moving a Lists, as ConsoleLists' return does, moves the
  // unique_ptrs without moving their lists, so the pointers stay valid.
  Lists() {
    for (int i = 0; i < kAdapterListCount; ++i) {
      owned_[i] = std::make_unique<plat::TStringList>();
      owned_[i]->Add(" ");
      view_[i] = owned_[i].get();
    }
  }
  // Clearing first drops the blank entry; returning *this lets calls chain.
  Lists& Set(int index, std::initializer_list<const char*> names) {
    owned_[index]->Clear();
    for (const char* name : names) owned_[index]->Add(name);
    return *this;
  }
  const AdapterClassLists& View() const { return view_; }

 private:
  std::array<std::unique_ptr<plat::TStringList>, kAdapterListCount> owned_;
  AdapterClassLists view_{};
};

// The console's own lists: only the lazy tree list is filled.
Lists ConsoleLists() {
  Lists lists;
  // Index 12 is the lazy tree list, so these names map to TzLazyTreeViewWnd; list 0 keeps its
  // blank.
  lists.Set(12, {"TLazyStringTree", "TLazyStringTreeDB", "TLazyExplorerListview", "TLazyExplorerTreeview",
                 "TLazyExplorerTree", "TLazyDrawTree"});
  return lists;
}

// The defaults make a windowed control with a handle and parent, Tag 0 and TabOrder 0, not
// skinned.
AdaptedControl Windowed(const char* className) {
  AdaptedControl control;
  control.className = className;
  return control;
}

// The default name "TSomething" is in no list, so only the kind can make such a control adaptable.
AdaptedControl OfKind(CK kind, const char* className = "TSomething") {
  AdaptedControl control = Windowed(className);
  control.kind = kind;
  return control;
}

// Each list index i must yield wrapper i + 1. "TOther" comes first so the match is not the first
// entry, and the other lists keep their blanks.
TEST(ControlAdapterRulesTest, EachListGivesItsWrapper) {
  struct Case {
    int list;
    const char* className;
    Kind wrapper;
  } cases[] = {
      {0, "TFooEdit", Kind::TzEditWnd},           {1, "TFooButton", Kind::TzBtnWnd},
      {2, "TFooBitBtn", Kind::TzBitBtnWnd},       {3, "TFooCheck", Kind::TzCheckBoxWnd},
      {4, "TFooCombo", Kind::TzComboBoxWnd},      {5, "TFooGrid", Kind::TzGridWnd},
      {6, "TFooGroup", Kind::TzGroupBoxWnd},      {7, "TFooListView", Kind::TzListViewWnd},
      {8, "TFooPanel", Kind::TzPanelWnd},         {9, "TFooTree", Kind::TzTreeViewWnd},
      {10, "TFooWWEdit", Kind::TzWWComboBoxWnd},  {11, "TFooGridEh", Kind::TzGridEhWnd},
      {12, "TFooLazy", Kind::TzLazyTreeViewWnd},  {13, "TFooPages", Kind::TzPageControlWnd},
      {14, "TFooTabs", Kind::TzTabControlWnd},    {15, "TFooToolBar", Kind::TzToolBarVCLWnd},
      {16, "TFooStatus", Kind::TzStatusBarWnd},
  };
  for (const Case& c : cases) {
    Lists lists;
    lists.Set(c.list, {"TOther", c.className});
    EXPECT_EQ(WrapperKindForClass(c.className, lists.View()), c.wrapper) << c.list;
    EXPECT_EQ(HookWrapperKind(Windowed(c.className), lists.View()), c.wrapper) << c.list;
    EXPECT_TRUE(IsAdaptable(Windowed(c.className), lists.View(), true)) << c.list;
  }
}

// Case changes, a trailing space and a prefix all miss. " " hits list 0's untouched blank; ""
// matches nothing because no list holds an empty entry.
TEST(ControlAdapterRulesTest, ClassNamesCompareExactly) {
  Lists lists = ConsoleLists();
  struct Case {
    const char* className;
    Kind wrapper;
  } cases[] = {
      {"TLazyStringTree", Kind::TzLazyTreeViewWnd},
      {"tlazystringtree", Kind::None},
      {"TLAZYSTRINGTREE", Kind::None},
      {"TLazyStringTree ", Kind::None},
      {"TLazyStringTre", Kind::None},
      {" ", Kind::TzEditWnd},  // the blank of list 0 matches only a blank
      {"", Kind::None},
      {"TMemo", Kind::None},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WrapperKindForClass(c.className, lists.View()), c.wrapper) << '"' << c.className << '"';
    EXPECT_EQ(IsAdaptable(Windowed(c.className), lists.View(), true), c.wrapper != Kind::None)
        << '"' << c.className << '"';
  }
}

TEST(ControlAdapterRulesTest, ConsoleLazyTreesAllGetTheLazyTreeWrapper) {
  Lists lists = ConsoleLists();
  for (const char* name : {"TLazyStringTree", "TLazyStringTreeDB", "TLazyExplorerListview",
                           "TLazyExplorerTreeview", "TLazyExplorerTree", "TLazyDrawTree"}) {
    EXPECT_TRUE(IsAdaptable(Windowed(name), lists.View(), true)) << name;
    EXPECT_EQ(HookWrapperKind(Windowed(name), lists.View()), Kind::TzLazyTreeViewWnd) << name;
    AdapterSections sections = SectionsFor(Kind::TzLazyTreeViewWnd, kAdaptAllSection);
    EXPECT_EQ(sections.skinData, "EDIT");
    EXPECT_EQ(sections.wrapper, "EDIT");
  }
  // Standard classes are not in the console's lists.
  for (const char* name : {"TEdit", "TButton", "TPanel", "TTreeView", "TLazyTree"})
    EXPECT_EQ(HookWrapperKind(Windowed(name), lists.View()), Kind::None) << name;
}

// "TShared" sits in lists 3, 12 and 15, and list 3 wins.
TEST(ControlAdapterRulesTest, ListsAreSearchedInIndexOrderThenEntryOrder) {
  Lists lists;
  lists.Set(15, {"TShared"}).Set(3, {"TFirst", "TShared"}).Set(12, {"TShared"});
  EXPECT_EQ(WrapperKindForClass("TShared", lists.View()), Kind::TzCheckBoxWnd);

  Lists twice;
  twice.Set(0, {"TDup"}).Set(16, {"TDup"});
  EXPECT_EQ(WrapperKindForClass("TDup", twice.View()), Kind::TzEditWnd);

  // A missing list holds nothing and does not stop the search.
  AdapterClassLists sparse = twice.View();
  // With list 0 gone, the copy in list 16 is found, giving TzStatusBarWnd.
  sparse[0] = nullptr;
  EXPECT_EQ(WrapperKindForClass("TDup", sparse), Kind::TzStatusBarWnd);
  AdapterClassLists none{};
  EXPECT_EQ(WrapperKindForClass("TDup", none), Kind::None);
}

TEST(ControlAdapterRulesTest, WhatIsAdaptable) {
  Lists lists = ConsoleLists();
  // Takes the control by value, applies the change and returns the copy, so tree itself stays
  // unchanged.
  auto with = [](AdaptedControl c, auto change) {
    change(c);
    return c;
  };
  const AdaptedControl tree = Windowed("TLazyStringTree");
  struct Case {
    const char* name;
    AdaptedControl control;
    bool canBeAdded;
    bool adaptable;
    bool asksEvent;
  } cases[] = {
      {"listed windowed control", tree, true, true, false},
      {"the event does not decide for a listed control", tree, false, true, false},
      {"Tag -98", with(tree, [](auto& c) { c.tag = -98; }), true, false, false},
      {"Tag -97 is no bar", with(tree, [](auto& c) { c.tag = -97; }), true, true, false},
      {"TabOrder -98 is still adaptable", with(tree, [](auto& c) { c.tabOrder = -98; }), true, true, false},
      {"no handle", with(tree, [](auto& c) { c.hasHandle = false; }), true, false, false},
      {"already skinned", with(tree, [](auto& c) { c.answersSkinned = true; }), true, false, false},
      {"unknown class", Windowed("TMystery"), true, false, false},
      {"custom label, event allows", OfKind(CK::CustomLabel), true, true, true},
      {"custom label, event refuses", OfKind(CK::CustomLabel), false, false, true},
      {"plain label", OfKind(CK::PlainLabel), true, true, true},
      {"skin's own label", OfKind(CK::SkinnedLabel), true, true, true},
      {"label with Tag -98", with(OfKind(CK::PlainLabel), [](auto& c) { c.tag = -98; }), true, false, false},
      // A label's lack of a handle is no reason: it never has one.
      {"label without handle", with(OfKind(CK::PlainLabel), [](auto& c) { c.hasHandle = false; }), true, true,
       true},
      {"frame, event allows", OfKind(CK::Frame), true, true, true},
      {"frame, event refuses", OfKind(CK::Frame), false, false, true},
      {"frame without handle", with(OfKind(CK::Frame), [](auto& c) { c.hasHandle = false; }), true, false, false},
      {"skinned frame", with(OfKind(CK::Frame), [](auto& c) { c.answersSkinned = true; }), true, false, false},
      {"graphic control, even listed", OfKind(CK::Graphic, "TLazyStringTree"), true, false, false},
      {"other non-windowed control, listed", OfKind(CK::Other, "TLazyDrawTree"), true, true, false},
      {"other non-windowed control, unlisted", OfKind(CK::Other, "TShape"), true, false, false},
  };
  // canBeAdded only matters for labels and frames, and the event is asked only for them.
  for (const Case& c : cases) {
    EXPECT_EQ(IsAdaptable(c.control, lists.View(), c.canBeAdded), c.adaptable) << c.name;
    EXPECT_EQ(AsksItemEventWhenTesting(c.control), c.asksEvent) << c.name;
  }
}

// TabOrder -98 bars hooking, though IsAdaptable still accepts it.
TEST(ControlAdapterRulesTest, HookingGivesNoWrapperWhenBarred) {
  Lists lists = ConsoleLists();
  auto tree = [] { return Windowed("TLazyStringTreeDB"); };
  struct Case {
    const char* name;
    AdaptedControl control;
    bool takes;
    Kind wrapper;
  } cases[] = {
      {"listed", tree(), true, Kind::TzLazyTreeViewWnd},
      {"TabOrder -98", [&] { auto c = tree(); c.tabOrder = -98; return c; }(), false, Kind::None},
      {"TabOrder 0", [&] { auto c = tree(); c.tabOrder = 0; return c; }(), true, Kind::TzLazyTreeViewWnd},
      {"no handle", [&] { auto c = tree(); c.hasHandle = false; return c; }(), false, Kind::None},
      {"skinned, with parent", [&] { auto c = tree(); c.answersSkinned = true; return c; }(), false, Kind::None},
      // Without a parent the control is taken but not asked and not wrapped.
      {"skinned, no parent", [&] { auto c = tree(); c.answersSkinned = true; c.hasParent = false; return c; }(),
       true, Kind::None},
      {"no parent", [&] { auto c = tree(); c.hasParent = false; return c; }(), true, Kind::None},
      {"unknown class", Windowed("TMystery"), true, Kind::None},
  };
  // KeepsNewItem must hold exactly when hooking gave a wrapper.
  for (const Case& c : cases) {
    EXPECT_EQ(HookTakesControl(c.control), c.takes) << c.name;
    EXPECT_EQ(HookWrapperKind(c.control, lists.View()), c.wrapper) << c.name;
    EXPECT_EQ(KeepsNewItem(HookWrapperKind(c.control, lists.View())), c.wrapper != Kind::None) << c.name;
  }
}

TEST(ControlAdapterRulesTest, SectionsPerWrapper) {
  struct Case {
    Kind wrapper;
    const char* skinData;
    const char* wrapperSection;
  } cases[] = {
      {Kind::TzEditWnd, "MyList", "EDIT"},          {Kind::TzBtnWnd, "BUTTON", "BUTTON"},
      {Kind::TzBitBtnWnd, "BUTTON", "BUTTON"},      {Kind::TzCheckBoxWnd, "CHECKBOX", ""},
      {Kind::TzComboBoxWnd, "MyList", "EDIT"},      {Kind::TzGridWnd, "MyList", "EDIT"},
      {Kind::TzGroupBoxWnd, "GROUPBOX", ""},        {Kind::TzListViewWnd, "MyList", "EDIT"},
      {Kind::TzPanelWnd, "PANEL", "PANEL"},         {Kind::TzTreeViewWnd, "MyList", "EDIT"},
      {Kind::TzWWComboBoxWnd, "MyList", "EDIT"},    {Kind::TzGridEhWnd, "MyList", "EDIT"},
      {Kind::TzLazyTreeViewWnd, "MyList", "EDIT"},  {Kind::TzPageControlWnd, "PAGECONTROL", "PAGECONTROL"},
      {Kind::TzTabControlWnd, "PAGECONTROL", "PAGECONTROL"},
      {Kind::TzToolBarVCLWnd, "TOOLBAR", "TOOLBAR"}, {Kind::TzStatusBarWnd, "STATUSBAR", "STATUSBAR"},
  };
  // Feeding "MyList" shows which wrappers keep the added section and which replace it.
  for (const Case& c : cases) {
    // The section the item event chose reaches only the edit-like wrappers.
    AdapterSections sections = SectionsFor(c.wrapper, "MyList");
    EXPECT_EQ(sections.skinData, c.skinData) << static_cast<int>(c.wrapper);
    EXPECT_EQ(sections.wrapper, c.wrapperSection) << static_cast<int>(c.wrapper);
  }
  // An empty added section is not replaced here: fixed wrappers ignore it, and edit-like ones pass
  // it through empty.
  EXPECT_EQ(SectionsFor(Kind::TzBtnWnd, "").skinData, "BUTTON");
  EXPECT_EQ(SectionsFor(Kind::TzEditWnd, "").skinData, "");
}

TEST(ControlAdapterRulesTest, AddingAControl) {
  auto tree = [] { return Windowed("TLazyStringTree"); };
  // A null control is ignored before any field is read.
  EXPECT_EQ(CheckAddItem(nullptr), AddItemAction::Ignore);

  struct Case {
    const char* name;
    AdaptedControl control;
    bool canBeAdded;
    ExistingItem existing;
    AddItemAction check;
    AddItemAction action;
  } cases[] = {
      {"new", tree(), true, ExistingItem::None, AddItemAction::AskItemEvent, AddItemAction::AddAndHook},
      {"event refuses", tree(), false, ExistingItem::None, AddItemAction::AskItemEvent, AddItemAction::Ignore},
      {"live item", tree(), true, ExistingItem::Live, AddItemAction::AskItemEvent, AddItemAction::KeepExisting},
      {"dead wrapper", tree(), true, ExistingItem::WrapperDestroyed, AddItemAction::AskItemEvent,
       AddItemAction::FreeWrapperAndHook},
      {"Tag -98", [&] { auto c = tree(); c.tag = -98; return c; }(), true, ExistingItem::None,
       AddItemAction::Ignore, AddItemAction::Ignore},
      {"no parent", [&] { auto c = tree(); c.hasParent = false; return c; }(), true, ExistingItem::None,
       AddItemAction::Ignore, AddItemAction::Ignore},
      {"already skinned", [&] { auto c = tree(); c.answersSkinned = true; return c; }(), true,
       ExistingItem::WrapperDestroyed, AddItemAction::Ignore, AddItemAction::Ignore},
      // Adding does not look at the handle or the TabOrder: hooking does.
      {"no handle", [&] { auto c = tree(); c.hasHandle = false; return c; }(), true, ExistingItem::None,
       AddItemAction::AskItemEvent, AddItemAction::AddAndHook},
      {"frame", OfKind(CK::Frame), true, ExistingItem::None, AddItemAction::AskItemEvent,
       AddItemAction::MakeFrameAdapter},
      {"frame with an item", OfKind(CK::Frame), true, ExistingItem::Live, AddItemAction::AskItemEvent,
       AddItemAction::MakeFrameAdapter},
      {"frame refused", OfKind(CK::Frame), false, ExistingItem::None, AddItemAction::AskItemEvent,
       AddItemAction::Ignore},
  };
  // Each case checks the pre-event answer and the final action together; refused or barred
  // controls end in Ignore whatever the existing item.
  for (const Case& c : cases) {
    EXPECT_EQ(CheckAddItem(&c.control), c.check) << c.name;
    EXPECT_EQ(DecideAddItem(c.control, c.canBeAdded, c.existing), c.action) << c.name;
  }
  EXPECT_STREQ(kFrameAdapterSection, "GROUPBOX");
}

TEST(ControlAdapterRulesTest, AddingWithoutAHandleHooksNothing) {
  // A listed control added before its window exists gets an item, hooking
  // gives it no wrapper, so the item goes again.
  Lists lists = ConsoleLists();
  AdaptedControl control = Windowed("TLazyDrawTree");
  control.hasHandle = false;
  // DecideAddItem ignores the handle, so the item is added, but HookTakesControl fails without a
  // handle, the wrapper is None and the new item is not kept.
  ASSERT_EQ(DecideAddItem(control, true, ExistingItem::None), AddItemAction::AddAndHook);
  EXPECT_FALSE(KeepsNewItem(HookWrapperKind(control, lists.View())));
}

TEST(ControlAdapterRulesTest, WalkingAForm) {
  // The walk runs only when none is under way and the rules include third-party controls.
  EXPECT_TRUE(WalksForm(false, true));
  EXPECT_FALSE(WalksForm(true, true));
  EXPECT_FALSE(WalksForm(false, false));
  EXPECT_STREQ(kAdaptAllSection, "EDIT");

  struct Case {
    const char* name;
    AdaptedControl control;
    bool added, recolourInComponents, recolourInControls, walksInto;
  } cases[] = {
      {"windowed", Windowed("TPanel"), true, false, false, true},
      {"frame", OfKind(CK::Frame), true, false, false, true},
      {"custom label", OfKind(CK::CustomLabel), false, true, false, false},
      {"plain label", OfKind(CK::PlainLabel), false, true, true, false},
      {"skin's own label", OfKind(CK::SkinnedLabel), false, false, false, false},
      {"graphic", OfKind(CK::Graphic), false, false, false, false},
      {"windowed without handle", [] { auto c = Windowed("TPanel"); c.hasHandle = false; return c; }(), true,
       false, false, false},
      {"windowed without parent", [] { auto c = Windowed("TPanel"); c.hasParent = false; return c; }(), true,
       false, false, false},
  };
  // Windowed controls without a handle or parent are still added by the walk but not descended
  // into.
  for (const Case& c : cases) {
    EXPECT_EQ(AddedByWalk(c.control), c.added) << c.name;
    EXPECT_EQ(RecoloursLabel(c.control, AdapterWalk::Components), c.recolourInComponents) << c.name;
    EXPECT_EQ(RecoloursLabel(c.control, AdapterWalk::Controls), c.recolourInControls) << c.name;
    EXPECT_EQ(WalksInto(c.control), c.walksInto) << c.name;
  }
}

}  // namespace
}  // namespace skin
