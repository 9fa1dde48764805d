// The edit-like wrappers on real controls: the skin's colours come and the
// control's own colours come back exactly; the lazy tree's header painter
// is installed and taken away again.
#include <gtest/gtest.h>

#include "platform/classes/IdentMaps.h"
#include "platform/classes/PropertyTable.h"
#include "platform/controls/Memo.h"
#include "skin/engine/SkinCommands.h"
#include "skin/engine/SkinDataFixture_test.h"
#include "skin/engine/xCommonData.h"
#include "skin/windows/WrapperTestWindow_test.h"
#include "skin/engine/xManagerOptions.h"
#include "skin/windows/zCtrlAdapter.h"
#include "skin/windows/zEditWnd.h"
#include "tree/StringTree.h"

namespace skin::test {

// A memo of another library: it knows nothing of the skin and publishes
// a focus colour.
class TFocusMemo : public plat::TMemo {
 public:
  // A memo class the skin is not told about, except through its class name and published property.
  explicit TFocusMemo(plat::TComponent* owner) : plat::TMemo(owner) {}
  const char* ClassName() const override { return "TFocusMemo"; }
  // While the memo is skinned, the test expects this to hold the skin's background; afterwards it
  // expects the value it had before wrapping.
  plat::TColor focusColor = 0x123456;
};

// Publishes FocusColor with a member-pointer getter and a setter lambda, so code that knows only
// the property name can read and write it.
QV_PUBLISHED_PROPERTIES(TFocusMemo, TMemo) {
  props.Add("FocusColor", plat::TypeColor(), &TFocusMemo::focusColor,
            [](TFocusMemo& memo, plat::TColor color) { memo.focusColor = color; });
}

namespace {

using EditWrapperTest = SkinDataTest;

// The three colours the skin overrides, compared as one value so a single EXPECT_EQ or EXPECT_NE
// covers all of them.
struct OwnColours {
  plat::TColor color, font, focus;
  friend bool operator==(const OwnColours&, const OwnColours&) = default;
};

// Applying and withdrawing the skin on a live form: the adapter wraps the
// memo, painting applies the skin's colours, and the memo gets its exact
// own colours back whether the skin is withdrawn or the adapter freed.
TEST_F(EditWrapperTest, RemovingTheSkinGivesTheExactOwnColoursBack) {
  // Lists the memo's class name among the third-party edits and reloads the lists, which is what
  // lets AdaptAll below wrap exactly one control.
  manager->ThirdParty().SetByIndex(tpEdits, "TFocusMemo");
  manager->LoadThirdPartyLists(false);
  // Same setup twice: in one pass the skin is withdrawn by command before the adapter goes; in the
  // other, freeing the adapter alone must restore the colours.
  for (bool byCommand : {true, false}) {
    SCOPED_TRACE(byCommand ? "skin withdrawn" : "adapter freed");
    // The form owns the memo, but it is deleted by hand at the end of each pass, so the second
    // pass again adapts a single control.
    auto* memo = new TFocusMemo(form.get());
    memo->SetBounds(10, 10, 160, 110);
    memo->SetParent(form.get());
    // Own colours that differ from the skin's, so inequality while skinned shows they were
    // replaced and equality afterwards shows they came back.
    memo->SetColor(0x0000C0);
    memo->Font().SetColor(0x00A000);
    memo->focusColor = 0x00C0C0;
    // Reads the live colours on each call; own is the snapshot taken before any wrapping.
    auto colours = [&] { return OwnColours{memo->Color(), memo->Font().Color(), memo->focusColor}; };
    const OwnColours own = colours();

    // A null owner leaves the unique_ptr alone deciding when the adapter and its wrappers are
    // freed.
    auto adapter = std::make_unique<TzCtrlAdapter>(nullptr, manager.get());
    adapter->AdaptAll(form.get());
    ASSERT_EQ(adapter->Count(), 1);
    TxCommonData& data = *adapter->GetItem(0)->SkinData;
    // Colours are applied on painting, so the frame is invalidated and painted at once, then the
    // queued messages are pumped.
    RedrawWindow(memo->Handle(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
    plat::pump::PumpPending();
    ASSERT_TRUE(adapter->GetItem(0)->Wrapper->ColorsApplied) << "painting applies the skin's colours";
    // The skin's background as the section data reports it for this window; both the control
    // colour and the published focus colour must equal it.
    const plat::TColor skinBg = data.GetBgColor(0, memo->Handle());
    EXPECT_EQ(memo->Color(), skinBg);
    EXPECT_EQ(memo->focusColor, skinBg);
    EXPECT_EQ(memo->Font().Color(), data.SectionData()->HotFontColor[0]);
    EXPECT_NE(colours(), own);

    if (byCommand) {
      // The removal notice in the form the manager sends it, naming this manager in the LParam.
      plat::TMessage removed{SM_SKINCMD, SkinCmdWParam(SMC_SKINREMOVED), ManagerParam(), 0};
      adapter->SendToItems(removed);
      EXPECT_EQ(colours(), own);
    }
    // Freeing the adapter must leave already restored colours as they are, and restore them when
    // the skin was never withdrawn.
    adapter.reset();
    EXPECT_EQ(colours(), own);
    // No wrapper property may stay on the window handle once the adapter is gone.
    EXPECT_EQ(GetPropW(memo->Handle(), kWrapperProp), nullptr);
    delete memo;
  }
}

TEST_F(EditWrapperTest, AMemoLosesItsWrapperWithItsSectionAndKeepsItsOwnColours) {
  auto* memo = Add<SkinnedMemo>(7, "EDIT", nullptr, {10, 10, 160, 110});
  memo->SetColor(0x0000C0);
  memo->Font().SetColor(0x00A000);
  std::unique_ptr<TzScrollWnd> wrapper;
  // Creates the wrapper into the empty unique_ptr; for this section it must be an edit wrapper
  // that is registered on the handle.
  UpdateEditScrollWnd(&memo->Data(), wrapper);
  ASSERT_NE(dynamic_cast<TzEditWnd*>(wrapper.get()), nullptr);
  EXPECT_EQ(GetWrapperProp(memo->Handle()), wrapper.get());
  plat::pump::PumpPending();
  // The skin has no such section, so the next update must free the wrapper, clear the handle's
  // property and put back the exact own colours, not system ones.
  memo->Data().SetSkinSection("NOSUCHSECTION");
  UpdateEditScrollWnd(&memo->Data(), wrapper);
  EXPECT_EQ(wrapper, nullptr);
  EXPECT_EQ(GetPropW(memo->Handle(), kWrapperProp), nullptr);
  EXPECT_EQ(memo->Color(), 0x0000C0);
  EXPECT_EQ(memo->Font().Color(), 0x00A000);
}

TEST_F(EditWrapperTest, ADetachedWrapperIsReplacedAndAWrapperOnNoWindowStaysInert) {
  auto* memo = Add<SkinnedMemo>(7, "EDIT", nullptr, {10, 10, 160, 110});
  std::unique_ptr<TzScrollWnd> wrapper;
  UpdateEditScrollWnd(&memo->Data(), wrapper);
  // Raw pointer kept to tell whether a later update replaced the wrapper or kept it.
  TzScrollWnd* first = wrapper.get();
  ASSERT_NE(first, nullptr);
  UpdateEditScrollWnd(&memo->Data(), wrapper);
  EXPECT_EQ(wrapper.get(), first) << "a live wrapper stays";
  // After detaching, the next update must replace the held wrapper with a live one registered on
  // the handle.
  DetachScrollWnd(memo->Handle(), false, false, wrapper);
  UpdateEditScrollWnd(&memo->Data(), wrapper);
  ASSERT_NE(wrapper, nullptr);
  EXPECT_FALSE(wrapper->Detached);
  EXPECT_EQ(GetWrapperProp(memo->Handle()), wrapper.get());
  wrapper.reset();

  // Null handle and null skin data: the wrapper must come out detached and without a horizontal
  // bar, and must answer the is-skinned query with 0.
  auto inert = TzMainWnd::Wrap<TzEditWnd>(nullptr, nullptr, manager.get(), "EDIT", true);
  EXPECT_TRUE(inert->Detached);
  EXPECT_EQ(inert->HorzBar, nullptr);
  plat::TMessage message{SM_SKINCMD, SkinCmdWParam(SMC_ISSKINNED), 0, 0};
  inert->WndProc(message);
  EXPECT_EQ(message.Result, 0);
}

// The skinned frame: the memo's non-client area shows the cache's border
// strips instead of the system's edge.
TEST_F(EditWrapperTest, TheFrameIsPaintedFromTheCache) {
  auto* memo = Add<SkinnedMemo>(7, "EDIT", nullptr, {10, 10, 160, 110});
  memo->SetScrollBars(plat::ssVertical);
  std::unique_ptr<TzScrollWnd> wrapper;
  UpdateEditScrollWnd(&memo->Data(), wrapper);
  plat::pump::PumpPending();
  RedrawWindow(memo->Handle(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
  plat::pump::PumpPending();
  // The paint must have built the frame cache, or the pixel comparison below shows nothing.
  ASSERT_FALSE(memo->Data().CacheInvalid);
  HDC dc = GetWindowDC(memo->Handle());
  // Column 0 lies on the left border strip, and row 50 lies partway down the window.
  const COLORREF onScreen = GetPixel(dc, 0, 50);
  ReleaseDC(memo->Handle(), dc);
  HDC cache = memo->Data().CacheBmp->Canvas().Handle();
  // The frame is copied from the cache at the same window coordinates, so screen and cache pixels
  // must match.
  EXPECT_EQ(onScreen, GetPixel(cache, 0, 50));
  wrapper.reset();
}

// --- The lazy tree ---

class LazyTreeWrapperTest : public SkinDataTest {
 protected:
  lazytree::TLazyStringTree* MakeTree() {
    auto* tree = new lazytree::TLazyStringTree(form.get());
    tree->SetBounds(10, 10, 200, 150);
    tree->SetParent(form.get());
    // Adds hoVisible to the header options so a header band exists to be painted and to be offset
    // for.
    tree->Header().SetOptions(tree->Header().Options() + lazytree::TLTHeaderOptions{lazytree::TLTHeaderOption::hoVisible});
    // Wrap takes the window handle, so it is created here.
    tree->HandleNeeded();
    return tree;
  }
  // The wrapper with skin data of its own kind, as the adapter makes it.
  std::unique_ptr<TzLazyTreeViewWnd> Wrap(lazytree::TLazyStringTree* tree, TxCommonData& data) {
    // Fills the skin data as the adapter does; OwnerControl is what the wrapper's Tree() looks up.
    data.SetSkinManager(manager.get());
    data.SetSkinSection("EDIT");
    data.OwnerControl = tree;
    data.Owner = tree;
    return TzMainWnd::Wrap<TzLazyTreeViewWnd>(tree->Handle(), &data, manager.get(), "EDIT", true);
  }
};

TEST_F(LazyTreeWrapperTest, TheHeaderPainterComesWithTheSkinAndGoesWithIt) {
  auto* tree = MakeTree();
  tree->SetColor(0x303030);
  tree->Font().SetColor(0x0000FF);
  // The header's own-draw option before the skin, to check later that it comes back exactly.
  const bool ownerDrawBefore = tree->Header().Has(lazytree::TLTHeaderOption::hoOwnerDraw);
  ASSERT_FALSE(ownerDrawBefore);
  TxCommonData data(nullptr, true);
  auto wrapper = Wrap(tree, data);
  // Applying colours is the step that installs the header painter; no paint message is needed.
  wrapper->ApplySkinColors();
  EXPECT_TRUE(wrapper->OwnsHeaderDraw());
  EXPECT_TRUE(wrapper->OwnsHeaderQuery());
  EXPECT_TRUE(tree->Header().Has(lazytree::TLTHeaderOption::hoOwnerDraw));
  EXPECT_EQ(tree->Font().Color(), data.SectionData()->HotFontColor[0]);
  lazytree::THeaderPaintInfo info;
  lazytree::THeaderPaintElements elements;
  // Calls whatever query handler the tree now holds; the wrapper's handler must ask for the
  // background but not the header glyph.
  tree->OnHeaderDrawQueryElements(&tree->Header(), info, elements);
  EXPECT_TRUE(elements.Contains(lazytree::THeaderPaintElement::hpeBackground));
  EXPECT_FALSE(elements.Contains(lazytree::THeaderPaintElement::hpeHeaderGlyph));

  // Freeing the wrapper must clear both handlers it installed and restore the option and both
  // colours.
  wrapper.reset();
  EXPECT_FALSE(tree->OnAdvancedHeaderDraw);
  EXPECT_FALSE(tree->OnHeaderDrawQueryElements);
  EXPECT_EQ(tree->Header().Has(lazytree::TLTHeaderOption::hoOwnerDraw), ownerDrawBefore);
  EXPECT_EQ(tree->Color(), 0x303030);
  EXPECT_EQ(tree->Font().Color(), 0x0000FF);
}

TEST_F(LazyTreeWrapperTest, ATreeThatPaintsItsOwnHeaderKeepsIt) {
  auto* tree = MakeTree();
  int ownCalls = 0;
  // A draw handler of the tree's own: the wrapper must leave it, add no query handler and keep the
  // header options unchanged.
  tree->OnAdvancedHeaderDraw = [&](lazytree::TLTHeader*, lazytree::THeaderPaintInfo&, lazytree::THeaderPaintElements) {
    ++ownCalls;
  };
  const auto optionsBefore = tree->Header().Options();
  TxCommonData data(nullptr, true);
  auto wrapper = Wrap(tree, data);
  wrapper->ApplySkinColors();
  EXPECT_FALSE(wrapper->OwnsHeaderDraw());
  EXPECT_FALSE(tree->OnHeaderDrawQueryElements) << "no query handler without the painter";
  EXPECT_EQ(tree->Header().Options(), optionsBefore);
  wrapper.reset();
  // The tree's own handler survives the wrapper and is still the one that runs.
  ASSERT_TRUE(tree->OnAdvancedHeaderDraw);
  lazytree::THeaderPaintInfo info;
  tree->OnAdvancedHeaderDraw(&tree->Header(), info, {});
  EXPECT_EQ(ownCalls, 1);
}

TEST_F(LazyTreeWrapperTest, TheWrappedTreePaintsItsFrameAndHeader) {
  auto* tree = MakeTree();
  // One titled column, so the header has a cell to paint.
  tree->Header().Columns().Add()->SetText(u"Name");
  TxCommonData data(nullptr, true);
  auto wrapper = Wrap(tree, data);
  RedrawWindow(tree->Handle(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
  plat::pump::PumpPending();
  EXPECT_TRUE(wrapper->ColorsApplied);
  EXPECT_FALSE(data.CacheInvalid);
  // The wrapper's size follows the 200-pixel width given in MakeTree.
  EXPECT_EQ(wrapper->WndSize.cx, 200);
  wrapper.reset();
}

}  // namespace
}  // namespace skin::test
