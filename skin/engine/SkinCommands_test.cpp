// The skin command message between real windows: the send routines and
// the common answers of a control's skin data.
#include "skin/engine/SkinCommands.h"

#include <gtest/gtest.h>

#include "platform/gdi/Color.h"
#include "platform/win/Application.h"
#include "skin/engine/SkinDataFixture_test.h"

namespace skin::test {
namespace {

// Registered message numbers lie at 0xC000 or above, apart from the fixed number every send in the
// engine uses.
TEST(SkinCommandNumber, TheNameIsRegisteredAtStartAndTheFixedNumberUsed) {
  const uint32_t registered = RegisteredSkinCmdNumber();
  ASSERT_GE(registered, 0xC000u);
  wchar_t name[64] = {};
  // A registered message's name reads back like a clipboard format's.
  ASSERT_GT(GetClipboardFormatNameW(registered, name, 64), 0);
  EXPECT_STREQ(name, L"SM_SKINCMD");
  EXPECT_EQ(SM_SKINCMD, 0xA100u);
}

using SkinCommandTest = SkinDataTest;

// WndAnswersSkinCmd needs exactly 1, so a plain panel, whose window does not handle the command
// and answers 0, is not taken as skinned.
TEST_F(SkinCommandTest, IsSkinnedAnswersOneOnlyFromSkinnedWindows) {
  auto* skinned = Add<SkinnedPanel>(51, "PANEL");
  auto* plain = new plat::TPanel(form.get());
  plain->SetParent(form.get());
  EXPECT_TRUE(WndAnswersSkinCmd(skinned->Handle(), SMC_ISSKINNED));
  EXPECT_EQ(SendSkinCmdToWnd(plain->Handle(), SMC_ISSKINNED, 0), 0);
  EXPECT_FALSE(WndAnswersSkinCmd(plain->Handle(), SMC_ISSKINNED));
  // Exactly 1: a window answering 2 is not taken as skinned.
  skinned->Data().SectionIndex = 1;
  // SectionIndex 1 answers 1 + 1 = 2 for SMC_GETSECTIONINDEX, which WndAnswersSkinCmd rejects.
  EXPECT_FALSE(WndAnswersSkinCmd(skinned->Handle(), SMC_GETSECTIONINDEX));
}

// A control whose parent has no window gets 0 back; its handle stays unallocated and its codes
// list stays empty.
TEST_F(SkinCommandTest, ToControlNeverMakesAWindow) {
  auto* holder = new plat::TPanel(form.get());  // not on the form: no window
  auto* panel = new SkinnedPanel(form.get(), 51);
  panel->SetParent(holder);
  ASSERT_FALSE(panel->HandleAllocated());
  EXPECT_EQ(SendSkinCmdToControl(panel, SMC_ISSKINNED, 0), 0);
  EXPECT_EQ(SendSkinCmd(panel, SMC_ISSKINNED), 0);
  EXPECT_FALSE(panel->HandleAllocated());
  EXPECT_TRUE(panel->codes.empty());
  EXPECT_EQ(SendSkinCmdToControl(nullptr, SMC_ISSKINNED, 0), 0);
}

// A windowless graphic control is reached by Perform, answers 1 and records the one code.
TEST_F(SkinCommandTest, ToControlPerformsOnWindowlessControls) {
  auto* graphic = Add<SkinnedGraphic>(92, "PANEL");
  graphic->codes.clear();
  EXPECT_EQ(SendSkinCmdToControl(graphic, SMC_ISSKINNED, 0), 1);
  EXPECT_EQ(graphic->codes, std::vector<uint16_t>{SMC_ISSKINNED});
}

TEST_F(SkinCommandTest, ToControlSendsNothingToAControlBeingDestroyed) {
  auto* panel = Add<SkinnedPanel>(51, "PANEL");
  panel->HandleNeeded();
  panel->codes.clear();
  // The window exists after HandleNeeded, but once Destroying() is called the send is dropped and
  // returns 0.
  panel->Destroying();
  EXPECT_EQ(SendSkinCmdToControl(panel, SMC_ISSKINNED, 0), 0);
  EXPECT_TRUE(panel->codes.empty());
}

// SMC_SKINAPPLIED from a manager that is not the control's own changes nothing; SectionIndex stays
// 7 and the cache stays valid.
TEST_F(SkinCommandTest, SkinAppliedOfAnotherManagerLeavesIndexesAndCache) {
  auto* panel = Add<SkinnedPanel>(51, "PANEL");
  panel->HandleNeeded();
  plat::ComponentPtr<TxSkinManager> other(new TxSkinManager(nullptr));
  FillTestSkin(other->Tables());
  panel->Data().SectionIndex = 7;
  panel->Data().CacheInvalid = false;
  SendSkinCmdToWnd(panel->Handle(), SMC_SKINAPPLIED, reinterpret_cast<LPARAM>(other.get()));
  EXPECT_EQ(panel->Data().SectionIndex, 7);
  EXPECT_FALSE(panel->Data().CacheInvalid);
  // The own (default) manager resolves again.
  SkinApplying = true;
  // From the own manager the section is resolved again, the cache is invalidated and SkinApplying
  // is cleared.
  SendSkinCmdToWnd(panel->Handle(), SMC_SKINAPPLIED, ManagerParam());
  EXPECT_EQ(panel->Data().SectionIndex, kPanel);
  EXPECT_TRUE(panel->Data().CacheInvalid);
  EXPECT_FALSE(SkinApplying);
}

// Removing the skin sets every index to -1, defers painting, empties the cache bitmap to 0 x 0 and
// resets an edit's colours to the system window colours.
TEST_F(SkinCommandTest, SkinRemovedClearsIndexesCacheAndEditColours) {
  auto* edit = Add<SkinnedEdit>(3, "FRAMED");
  edit->Data().EnsureCache();
  ASSERT_GT(edit->Data().CacheBmp->Width(), 0);
  edit->SetColor(0x123456);
  edit->Font().SetColor(0x654321);
  PerformSkinCmd(edit, SMC_SKINREMOVED, 0, ManagerParam());
  const TxCommonData& data = edit->Data();
  EXPECT_EQ(data.SectionIndex, -1);
  EXPECT_EQ(data.BorderMaskIndex, -1);
  EXPECT_EQ(data.TextureIndex, -1);
  EXPECT_EQ(data.HotTextureIndex, -1);
  EXPECT_TRUE(data.PaintDeferred);
  EXPECT_EQ(data.CacheBmp->Width(), 0);
  EXPECT_EQ(data.CacheBmp->Height(), 0);
  EXPECT_EQ(edit->Color(), plat::clWindow);
  EXPECT_EQ(edit->Font().Color(), plat::clWindowText);
}

// With the custom colour and custom font flags set, the edit's own colours survive
// SMC_SKINREMOVED.
TEST_F(SkinCommandTest, SkinRemovedKeepsCustomColours) {
  auto* edit = Add<SkinnedEdit>(3, "EDIT");
  edit->Data().SetCustomColor(true);
  edit->Data().SetCustomFont(true);
  edit->SetColor(0x123456);
  edit->Font().SetColor(0x654321);
  PerformSkinCmd(edit, SMC_SKINREMOVED, 0, ManagerParam());
  EXPECT_EQ(edit->Color(), 0x123456);
  EXPECT_EQ(edit->Font().Color(), 0x654321);
}

// The EDIT section of the fixture gives colour 0x00FFEE and font colour 0x112233; the repaint also
// invalidates the cache and ends deferred painting.
TEST_F(SkinCommandTest, RepaintSkinGivesAnEditTheSectionColours) {
  auto* edit = Add<SkinnedEdit>(3, "EDIT");
  edit->SetColor(plat::clWindow);
  edit->Font().SetColor(plat::clWindowText);
  edit->Data().PaintDeferred = true;
  edit->Data().CacheInvalid = false;
  PerformSkinCmd(edit, SMC_REPAINTSKIN, 0, ManagerParam());
  EXPECT_EQ(edit->Color(), 0x00FFEE);
  EXPECT_EQ(edit->Font().Color(), 0x112233);
  EXPECT_TRUE(edit->Data().CacheInvalid);
  EXPECT_FALSE(edit->Data().PaintDeferred);
}

TEST_F(SkinCommandTest, FlagsSetByCommands) {
  auto* panel = Add<SkinnedPanel>(51, "PANEL");
  TxCommonData& data = panel->Data();
  PerformSkinCmd(panel, SMC_SETPAINTDEFERRED, 1);
  EXPECT_TRUE(data.PaintDeferred);
  PerformSkinCmd(panel, SMC_SETPAINTDEFERRED, 0);
  EXPECT_FALSE(data.PaintDeferred);
  PerformSkinCmd(panel, SMC_SETPAINTLOCK, 1);
  EXPECT_TRUE(data.PaintLock);
  // Argument 2 is not 1, so it turns the lock off.
  PerformSkinCmd(panel, SMC_SETPAINTLOCK, 2);
  EXPECT_FALSE(data.PaintLock);
  data.CacheInvalid = false;
  PerformSkinCmd(panel, SMC_INVALIDATECACHE);
  EXPECT_TRUE(data.CacheInvalid);
  data.PartlyHidden = false;
  EXPECT_EQ(PerformSkinCmd(panel, SMC_ISPARTLYHIDDEN), 0);
  PerformSkinCmd(panel, SMC_SETPARTLYHIDDEN);
  EXPECT_EQ(PerformSkinCmd(panel, SMC_ISPARTLYHIDDEN), 1);
  // SMC_SETREPAINTCHILD stores the LParam pointer as it stands.
  PerformSkinCmd(panel, SMC_SETREPAINTCHILD, 0, reinterpret_cast<LPARAM>(form.get()));
  EXPECT_EQ(data.RepaintChild, form.get());
}

TEST_F(SkinCommandTest, IsPaintDeferredAnswersCacheOrDeferredFlag) {
  auto* panel = Add<SkinnedPanel>(51, "PANEL");
  TxCommonData& data = panel->Data();
  struct Case {
    bool cacheInvalid, deferred;
    LRESULT answer;
  };
  // All four combinations: only both flags false answers 0.
  for (const Case& c : {Case{false, false, 0}, Case{true, false, 1}, Case{false, true, 1}, Case{true, true, 1}}) {
    data.CacheInvalid = c.cacheInvalid;
    data.PaintDeferred = c.deferred;
    EXPECT_EQ(PerformSkinCmd(panel, SMC_ISPAINTDEFERRED), c.answer) << c.cacheInvalid << c.deferred;
  }
}

// HALF has transparency 50 and PANEL none; argument 0 does nothing, and argument 1 invalidates
// only the transparent one.
TEST_F(SkinCommandTest, InvalidateIfTransparentOnlyWithSwitchAndTransparency) {
  auto* half = Add<SkinnedPanel>(51, "HALF");
  auto* plain = Add<SkinnedPanel>(51, "PANEL");
  for (auto* panel : {half, plain}) panel->Data().CacheInvalid = false;
  PerformSkinCmd(half, SMC_INVALIDATEIFTRANSPARENT, 0);
  EXPECT_FALSE(half->Data().CacheInvalid);
  PerformSkinCmd(half, SMC_INVALIDATEIFTRANSPARENT, 1);
  EXPECT_TRUE(half->Data().CacheInvalid);
  PerformSkinCmd(plain, SMC_INVALIDATEIFTRANSPARENT, 1);
  EXPECT_FALSE(plain->Data().CacheInvalid);
}

// PANEL is the fixture's first section, index 0, and answers 1; an unknown section has index -1
// and answers 0.
TEST_F(SkinCommandTest, SectionIndexAnswersIndexPlusOne) {
  auto* none = Add<SkinnedPanel>(51, "NOSUCHSECTION");
  auto* first = Add<SkinnedPanel>(51, "PANEL");
  auto* third = Add<SkinnedPanel>(51, "HALF");
  EXPECT_EQ(SendSkinCmdToWnd(none->Handle(), SMC_GETSECTIONINDEX, 0), 0);
  EXPECT_EQ(SendSkinCmdToWnd(first->Handle(), SMC_GETSECTIONINDEX, 0), 1);
  EXPECT_EQ(SendSkinCmdToWnd(third->Handle(), SMC_GETSECTIONINDEX, 0), kHalf + 1);
}

// Black at transparency 50 over the white PANEL parent gives 255 / 2 = 127 per channel, 0x7F7F7F.
TEST_F(SkinCommandTest, BgColorMixesHalfTransparentBlackOverWhite) {
  auto* parent = Add<SkinnedPanel>(51, "PANEL", nullptr, {0, 0, 300, 200});
  auto* child = Add<SkinnedPanel>(51, "HALF", parent);
  EXPECT_EQ(SendSkinCmdToWnd(child->Handle(), SMC_GETBGCOLOR, 0), 0x7F7F7F);
}

// An opaque section answers its own colour, a fully transparent one the parent's white, and an
// unskinned control its own Color as RGB.
TEST_F(SkinCommandTest, BgColorByTransparency) {
  auto* parent = Add<SkinnedPanel>(51, "PANEL", nullptr, {0, 0, 300, 200});
  auto* opaque = Add<SkinnedPanel>(51, "FRAMED", parent);
  auto* clear = Add<SkinnedPanel>(51, "CLEAR", parent);
  auto* unskinned = Add<SkinnedPanel>(51, "NOSUCHSECTION", parent);
  unskinned->SetColor(plat::clBtnFace);
  EXPECT_EQ(SendSkinCmdToWnd(opaque->Handle(), SMC_GETBGCOLOR, 0), 0xC0C0C0);
  EXPECT_EQ(SendSkinCmdToWnd(clear->Handle(), SMC_GETBGCOLOR, 0), 0xFFFFFF);
  EXPECT_EQ(SendSkinCmdToWnd(unskinned->Handle(), SMC_GETBGCOLOR, 0), plat::ColorToRGB(plat::clBtnFace));
}

// With no parent, CLEAR falls back to the control's own colour, and HALF mixes its black over the
// own white to 0x7F7F7F.
TEST_F(SkinCommandTest, BgColorWithoutParentIsTheOwnColour) {
  plat::ComponentPtr<SkinnedPanel> orphan(new SkinnedPanel(nullptr, 51));
  orphan->Data().SetSkinSection("CLEAR");
  orphan->SetColor(plat::clBtnFace);
  EXPECT_EQ(PerformSkinCmd(orphan.get(), SMC_GETBGCOLOR), plat::ColorToRGB(plat::clBtnFace));
  orphan->Data().SetSkinSection("HALF");
  orphan->SetColor(0xFFFFFF);
  EXPECT_EQ(PerformSkinCmd(orphan.get(), SMC_GETBGCOLOR), 0x7F7F7F);
}

// Bit 0 is set for a child on a skinned parent; the query only reads the stored value, so a stale
// 6 comes back as 6.
TEST_F(SkinCommandTest, BgFlagsQueryAndDeepReevaluation) {
  auto* parent = Add<SkinnedPanel>(51, "PANEL", nullptr, {0, 0, 300, 200});
  auto* child = Add<SkinnedPanel>(51, "PANEL", parent);
  ASSERT_EQ(child->Data().BgFlags & 1, 1);
  child->Data().BgFlags = 6;  // stale: bit 0 lost
  EXPECT_EQ(SendSkinCmdToWnd(child->Handle(), SMC_BGFLAGS, 0), 6);
  EXPECT_EQ(child->Data().BgFlags, 6);
  // Only bit 0 is worked out again, down the whole tree.
  SendSkinCmdToWnd(parent->Handle(), SMC_BGFLAGS, 1);
  // Re-evaluation sent to the parent reaches the child and restores bit 0: 6 | 1 = 7.
  EXPECT_EQ(child->Data().BgFlags, 7);
}

// GRADIENT (percent 40) is textured; CLEAR is fully transparent and answers as its parent does;
// plain and unskinned panels answer 0.
TEST_F(SkinCommandTest, IsBgTexturedAsksThroughFullyTransparentSections) {
  auto* gradient = Add<SkinnedPanel>(51, "GRADIENT", nullptr, {0, 0, 300, 200});
  auto* clear = Add<SkinnedPanel>(51, "CLEAR", gradient);
  auto* plain = Add<SkinnedPanel>(51, "PANEL", nullptr, {0, 200, 100, 250});
  auto* clearOverPlain = Add<SkinnedPanel>(51, "CLEAR", plain, {0, 0, 20, 20});
  auto* none = Add<SkinnedPanel>(51, "NOSUCHSECTION");
  EXPECT_EQ(SendSkinCmdToWnd(gradient->Handle(), SMC_ISBGTEXTURED, 0), 1);
  EXPECT_EQ(SendSkinCmdToWnd(clear->Handle(), SMC_ISBGTEXTURED, 0), 1);
  EXPECT_EQ(SendSkinCmdToWnd(plain->Handle(), SMC_ISBGTEXTURED, 0), 0);
  EXPECT_EQ(SendSkinCmdToWnd(clearOverPlain->Handle(), SMC_ISBGTEXTURED, 0), 0);
  EXPECT_EQ(SendSkinCmdToWnd(none->Handle(), SMC_ISBGTEXTURED, 0), 0);
}

TEST_F(SkinCommandTest, PositionChangedPassesOnOnlyWhenTheBackgroundMoves) {
  auto* gradient = Add<SkinnedPanel>(51, "GRADIENT", nullptr, {0, 0, 300, 200});
  auto* half = Add<SkinnedPanel>(51, "HALF", gradient, {0, 0, 200, 150});
  auto* inner = Add<SkinnedPanel>(51, "PANEL", half, {0, 0, 20, 20});
  auto* plain = Add<SkinnedPanel>(51, "PANEL", gradient, {0, 160, 20, 180});
  auto* plainChild = Add<SkinnedPanel>(51, "PANEL", plain, {0, 0, 10, 10});
  // Pending messages are pumped before the codes are cleared, so only the command sent below is
  // recorded.
  plat::pump::PumpPending();
  for (auto* p : {half, inner, plain, plainChild}) {
    p->codes.clear();
    p->Data().CacheInvalid = false;
  }
  // Half transparent over a gradient: its background moves with it.
  SendSkinCmdToWnd(half->Handle(), SMC_POSITIONCHANGED, 0);
  EXPECT_TRUE(half->Data().CacheInvalid);
  // The half-transparent panel's cache is invalidated and the command reaches its child.
  EXPECT_EQ(inner->codes, std::vector<uint16_t>{SMC_POSITIONCHANGED});
  // Opaque and plain: nothing moves, nothing is passed on.
  SendSkinCmdToWnd(plain->Handle(), SMC_POSITIONCHANGED, 0);
  EXPECT_FALSE(plain->Data().CacheInvalid);
  EXPECT_TRUE(plainChild->codes.empty());
}

// The command acts only when ChangedSectionName equals the control's section; a match clears
// SkinApplying and invalidates the cache.
TEST_F(SkinCommandTest, SectionChangedComparesTheChangedName) {
  auto* panel = Add<SkinnedPanel>(51, "PANEL");
  panel->Data().CacheInvalid = false;
  ChangedSectionName = "EDIT";
  SkinApplying = true;
  PerformSkinCmd(panel, SMC_SECTIONCHANGED);
  EXPECT_TRUE(SkinApplying);
  EXPECT_FALSE(panel->Data().CacheInvalid);
  ChangedSectionName = "PANEL";
  PerformSkinCmd(panel, SMC_SECTIONCHANGED);
  EXPECT_FALSE(SkinApplying);
  EXPECT_TRUE(panel->Data().CacheInvalid);
  // Cleared so later tests see the name empty again.
  ChangedSectionName.clear();
}

// The answer is the application pointer at full width, while false tells the caller to go on
// handling the message.
TEST_F(SkinCommandTest, AppObjectIsAnsweredAtFullWidthAndPassedOn) {
  auto* panel = Add<SkinnedPanel>(51, "PANEL");
  plat::TMessage message{SM_SKINCMD, SkinCmdWParam(SMC_GETAPPOBJECT), 0, 0};
  EXPECT_FALSE(HandleSkinCommand(message, &panel->Data()));
  EXPECT_EQ(message.Result, reinterpret_cast<LRESULT>(&plat::Application()));
}

// With LParam 0 nothing is filled, Result stays 0 and the message is passed on.
TEST_F(SkinCommandTest, BackgroundRequestIsLeftUnanswered) {
  auto* panel = Add<SkinnedPanel>(51, "PANEL");
  plat::TMessage message{SM_SKINCMD, SkinCmdWParam(SMC_GETBG), 0, 0};
  EXPECT_FALSE(HandleSkinCommand(message, &panel->Data()));
  EXPECT_EQ(message.Result, 0);
}

// Null data and another message number both return false and leave Result 0; the same data then
// answers SMC_ISSKINNED with 1.
TEST(HandleSkinCommand, IgnoresNullDataAndOtherMessages) {
  plat::TMessage skinCmd{SM_SKINCMD, SkinCmdWParam(SMC_ISSKINNED), 0, 0};
  EXPECT_FALSE(HandleSkinCommand(skinCmd, nullptr));
  EXPECT_EQ(skinCmd.Result, 0);
  TxCommonData data(nullptr, false);
  plat::TMessage other{WM_USER, SkinCmdWParam(SMC_ISSKINNED), 0, 0};
  EXPECT_FALSE(HandleSkinCommand(other, &data));
  EXPECT_EQ(other.Result, 0);
  EXPECT_TRUE(HandleSkinCommand(skinCmd, &data));
  EXPECT_EQ(skinCmd.Result, 1);
}

}  // namespace
}  // namespace skin::test
