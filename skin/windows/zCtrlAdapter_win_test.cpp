// The control adapter on a form: which controls it wraps and which it
// leaves alone, and that freeing it gives every window back.
#include <gtest/gtest.h>

#include "platform/controls/Label.h"
#include "platform/controls/Panel.h"
#include "skin/engine/SkinCommands.h"
#include "skin/engine/SkinDataFixture_test.h"
#include "skin/engine/xCommonData.h"
#include "skin/engine/xManagerOptions.h"
#include "skin/windows/zCtrlAdapter.h"
#include "skin/windows/zEditWnd.h"
#include "tree/StringTree.h"

namespace skin::test {
namespace {

// Every test here starts from this fixture. SetUp puts both lazy tree classes into the tpLazyTrees
// list and reloads the lists, so AdaptAll treats TLazyStringTree controls as candidates. A test
// that changes another list must reload the lists in the same way.
class AdapterTest : public SkinDataTest {
 protected:
  void SetUp() override {
    SkinDataTest::SetUp();
    // The list is a single string whose class names are separated by CRLF. Nothing changes until
    // LoadThirdPartyLists runs on the next line.
    manager->ThirdParty().SetByIndex(tpLazyTrees, "TLazyStringTree\r\nTLazyDrawTree");
    manager->LoadThirdPartyLists(false);
  }

  // The owner is always the form and only the parent varies. HandleNeeded forces the window to
  // exist, so Handle(), GetPropW and skin commands act on a real window before any adapting.
  lazytree::TLazyStringTree* AddTree(plat::TWinControl* parent, int top) {
    auto* tree = new lazytree::TLazyStringTree(form.get());
    tree->SetBounds(10, top, 150, 60);
    tree->SetParent(parent);
    tree->HandleNeeded();
    return tree;
  }

  // Searches the items in order by Control pointer and returns nullptr when the control was not
  // wrapped.
  static TzAdapterItem* ItemOf(TzCtrlAdapter& adapter, plat::TControl* control) {
    for (int i = 0; i < adapter.Count(); ++i)
      if (adapter.GetItem(i)->Control == control) return adapter.GetItem(i);
    return nullptr;
  }
};

TEST_F(AdapterTest, ListedTreesAreWrappedAndFreeingTheAdapterGivesThemBack) {
  auto* panel = new plat::TPanel(form.get());
  panel->SetBounds(0, 100, 300, 150);
  panel->SetParent(form.get());
  auto* top = AddTree(form.get(), 10);
  auto* nested = AddTree(panel, 10);  // owned by the form, parented by the panel
  // Saved before adapting so it can be compared after the adapter is freed, to show that the
  // tree's own procedure is back.
  const std::type_info& ownProc = top->WindowProc.target_type();

  auto adapter = std::make_unique<TzCtrlAdapter>(nullptr, manager.get());
  // The nested tree's parent is the panel, not the form, so a count of 2 shows that the walk
  // reaches grandchildren.
  adapter->AdaptAll(form.get());
  ASSERT_EQ(adapter->Count(), 2);
  for (auto* tree : {top, nested}) {
    TzAdapterItem* item = ItemOf(*adapter, tree);
    ASSERT_NE(item, nullptr);
    EXPECT_NE(dynamic_cast<TzLazyTreeViewWnd*>(item->Wrapper.get()), nullptr);
    EXPECT_EQ(item->SkinData->ControlKind, kKindAdaptedControl);
    EXPECT_EQ(item->SkinData->SkinSection(), "EDIT");
    EXPECT_EQ(SendSkinCmdToWnd(tree->Handle(), SMC_ISSKINNED, 0), 1);
  }
  // A second walk adds nothing: the trees answer that they are skinned.
  adapter->AdaptAll(form.get());
  EXPECT_EQ(adapter->Count(), 2);

  // Freeing the adapter is the only step between the two blocks, so it alone must restore each
  // tree's procedure, make it answer SMC_ISSKINNED with 0 and remove kWrapperProp.
  adapter.reset();
  EXPECT_EQ(top->WindowProc.target_type(), ownProc);
  for (auto* tree : {top, nested}) {
    EXPECT_EQ(SendSkinCmdToWnd(tree->Handle(), SMC_ISSKINNED, 0), 0);
    EXPECT_EQ(GetPropW(tree->Handle(), kWrapperProp), nullptr);
  }
}

// Controls the adapter must leave unwrapped.
TEST_F(AdapterTest, ControlsLeftAlone) {
  // prepare changes the tree before adapting, and skinItemRefuses installs an OnSkinItem handler
  // that sets canBeAdded to false.
  struct Case {
    const char* name;
    std::function<void(lazytree::TLazyStringTree&)> prepare;
    bool skinItemRefuses = false;
  };
  const Case cases[] = {
      {"Tag -98", [](lazytree::TLazyStringTree& t) { t.SetTag(-98); }},
      {"refused by the item event", [](lazytree::TLazyStringTree&) {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case makes its own tree and deletes it at the end, so the next case's AdaptAll never
    // finds an earlier tree.
    auto* tree = AddTree(form.get(), 10);
    c.prepare(*tree);
    TzCtrlAdapter adapter(nullptr, manager.get());
    if (c.skinItemRefuses)
      adapter.OnSkinItem = [](plat::TControl*, bool& canBeAdded, std::string&) { canBeAdded = false; };
    adapter.AdaptAll(form.get());
    EXPECT_EQ(adapter.Count(), 0);
    EXPECT_EQ(GetPropW(tree->Handle(), kWrapperProp), nullptr);
    delete tree;
  }
}

TEST_F(AdapterTest, AnAlreadySkinnedControlIsLeftAlone) {
  // The memo class is registered as an edit, which makes it a candidate, yet it already answers
  // SMC_ISSKINNED with 1. Neither the walk nor an explicit AddItem then adds it.
  manager->ThirdParty().SetByIndex(tpEdits, "TSkinnedMemoForAdapter");
  manager->LoadThirdPartyLists(false);
  auto* memo = Add<SkinnedMemo>(7, "EDIT", nullptr, {10, 10, 100, 60}, "TSkinnedMemoForAdapter");
  ASSERT_EQ(SendSkinCmdToWnd(memo->Handle(), SMC_ISSKINNED, 0), 1);
  TzCtrlAdapter adapter(nullptr, manager.get());
  adapter.AdaptAll(form.get());
  EXPECT_EQ(adapter.Count(), 0);
  adapter.AddItem(memo, "EDIT");
  EXPECT_EQ(adapter.Count(), 0);
}

TEST_F(AdapterTest, AClassInTwoListsGetsTheWrapperOfTheLowerIndex) {
  // TLazyStringTree is now in tpEdits as well as in tpLazyTrees from SetUp, and the expected
  // wrapper is the edit one, not the lazy tree one.
  manager->ThirdParty().SetByIndex(tpEdits, "TLazyStringTree");
  manager->LoadThirdPartyLists(false);
  auto* tree = AddTree(form.get(), 10);
  TzCtrlAdapter adapter(nullptr, manager.get());
  adapter.AdaptAll(form.get());
  TzAdapterItem* item = ItemOf(adapter, tree);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->WrapperKind, AdapterWrapperKind::TzEditWnd);
  EXPECT_EQ(dynamic_cast<TzLazyTreeViewWnd*>(item->Wrapper.get()), nullptr);
}

TEST_F(AdapterTest, WithoutTheThirdPartyRuleNothingIsAdaptedAndLabelsKeepTheirLook) {
  auto* tree = AddTree(form.get(), 10);
  auto* label = new plat::TLabel(form.get());
  label->SetParent(form.get());
  label->Font().SetColor(0x0000A0);
  // These rules leave out the third-party rule: nothing is wrapped and the label keeps its opaque
  // look and its own colour.
  manager->SetSkinningRules(srStdForms | srStdDialogs);
  TzCtrlAdapter adapter(nullptr, manager.get());
  adapter.AdaptAll(form.get());
  EXPECT_EQ(adapter.Count(), 0);
  EXPECT_EQ(GetPropW(tree->Handle(), kWrapperProp), nullptr);
  EXPECT_FALSE(label->Transparent());
  EXPECT_EQ(label->Font().Color(), 0x0000A0);

  manager->SetSkinningRules(kAllSkinningRules);
  adapter.AdaptAll(form.get());
  // The tree is the only item, since the label is restyled but not counted. The label becomes
  // transparent and takes the manager's global font colour in place of 0x0000A0.
  EXPECT_EQ(adapter.Count(), 1);
  EXPECT_TRUE(label->Transparent());
  EXPECT_EQ(label->Font().Color(), manager->GlobalFontColorRGB());
}

TEST_F(AdapterTest, ItemsWhoseWindowWentAreCleanedAndRemovalKeepsTheOthers) {
  auto* first = AddTree(form.get(), 10);
  auto* second = AddTree(form.get(), 80);
  auto* third = AddTree(form.get(), 150);
  TzCtrlAdapter adapter(nullptr, manager.get());
  adapter.AdaptAll(form.get());
  ASSERT_EQ(adapter.Count(), 3);
  // CleanUp drops only the item whose window is gone. The first and third trees stay, with the
  // first one at index 0.
  delete second;  // its window is destroyed: its wrapper detaches
  adapter.CleanUp();
  ASSERT_EQ(adapter.Count(), 2);
  EXPECT_NE(ItemOf(adapter, first), nullptr);
  EXPECT_NE(ItemOf(adapter, third), nullptr);
  // An index outside the items is ignored, so the count stays at 2 before RemoveItem(0) takes out
  // the first tree's item.
  adapter.RemoveItem(5);  // outside: nothing
  adapter.RemoveItem(0);
  ASSERT_EQ(adapter.Count(), 1);
  EXPECT_EQ(GetPropW(first->Handle(), kWrapperProp), nullptr);
  // With one item left, index 1 and index -1 both give nullptr.
  EXPECT_EQ(adapter.GetItem(1), nullptr);
  EXPECT_EQ(adapter.GetItem(-1), nullptr);
}

TEST_F(AdapterTest, SendToItemsReachesEveryWrappedControl) {
  auto* first = AddTree(form.get(), 10);
  auto* second = AddTree(form.get(), 80);
  TzCtrlAdapter adapter(nullptr, manager.get());
  adapter.AdaptAll(form.get());
  // The colour set here is overwritten by the SMC_SKINREMOVED handling below. The expected
  // 0x222222 comes from each wrapper's OwnColor, not from the 0x111111 set on the trees.
  for (auto* tree : {first, second}) tree->SetColor(0x111111);
  // Withdrawing the skin gives each tree its colour from before the skin.
  for (auto* tree : {first, second}) {
    auto* wrapper = static_cast<TzEditWnd*>(ItemOf(adapter, tree)->Wrapper.get());
    wrapper->OwnColor = 0x222222;
  }
  // Msg, then WParam holding the command code, then LParam with the manager parameter, then a
  // result of 0.
  plat::TMessage removed{SM_SKINCMD, SkinCmdWParam(SMC_SKINREMOVED), ManagerParam(), 0};
  adapter.SendToItems(removed);
  for (auto* tree : {first, second}) EXPECT_EQ(tree->Color(), 0x222222);
}

}  // namespace
}  // namespace skin::test
