// The per-control skin data on real windows: its writers, the kind
// defaults and sets, the state queries and the common window messages.
#include "skin/engine/xCommonData.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "skin/engine/SkinDataFixture_test.h"
#include "skin/engine/zGlow.h"

namespace skin::test {
namespace {

// The ranges are inclusive and each set is probed on its edges: 74 is the last of 51..74 and 75 is
// outside it. 256, -1 and 1000 fall outside 0..255 and are in no set.
TEST(KindSets, MembersAndKindsBeyondTheSet) {
  struct Case {
    int kind;
    bool noHover, noGlow, editLike;
  };
  const Case cases[] = {
      {3, false, false, true},     {19, true, false, false},  {51, true, true, false},    {55, true, false, false},
      {74, true, true, false},     {75, false, false, false}, {92, false, false, false},  {97, false, false, true},
      {110, true, true, false},    {140, false, false, true}, {141, true, true, false},   {161, true, true, false},
      {162, false, false, false},  {226, false, true, false}, {256, false, false, false}, {-1, false, false, false},
      {1000, false, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NoHoverKinds.Contains(c.kind), c.noHover) << c.kind;
    EXPECT_EQ(NoGlowKinds.Contains(c.kind), c.noGlow) << c.kind;
    EXPECT_EQ(EditLikeKinds.Contains(c.kind), c.editLike) << c.kind;
  }
}

// An empty string marks a kind that takes its owner's class name; kind 0, among others, has no
// default section.
TEST(KindSections, DefaultSectionOfEveryListedKind) {
  struct Case {
    int kind;
    const char* section;
  };
  const Case cases[] = {
      {2, "EDIT"},
      {8, "EDIT"},
      {9, ""},
      {10, "EDIT"},
      {11, "COMBOBOX"},
      {18, "COMBOBOX"},
      {19, "BAR"},
      {20, "BARTITLE"},
      {32, "CHECKBOX"},
      {33, "RADIOBUTTON"},
      {41, "EDIT"},
      {51, "PANEL"},
      {52, "PANEL_LOW"},
      {53, "TOOLBAR"},
      {54, "TOOLBAR"},
      {55, ""},
      {56, "DRAGBAR"},
      {57, "TABSHEET"},
      {58, "PANEL_LOW"},
      {59, "PANEL"},
      {60, "TOOLBAR"},
      {68, "PANEL"},
      {73, "PANEL"},
      {74, "GROUPBOX"},
      {75, "SPLITTER"},
      {76, "EDIT"},
      {77, ""},
      {78, "EDIT"},
      {81, "COMBOBOX"},
      {82, "COMBOBOX"},
      {83, "EDIT"},
      {84, "EDIT"},
      {92, "SPEEDBUTTON"},
      {93, "BUTTON"},
      {94, "BUTTON"},
      {95, "SPEEDBUTTON"},
      {96, "EDIT"},
      {97, "EDIT"},
      {98, "TOOLBUTTON"},
      {131, "EDIT"},
      {133, ""},
      {138, ""},
      {140, "EDIT"},
      {141, "PAGECONTROL"},
      {143, "PAGECONTROL"},
      {151, "STATUSBAR"},
      {152, "CHECKBOX"},
      {161, "GAUGE"},
      {165, "TRACKBAR"},
      {224, ""},
      {226, "GROUPBOX"},
      {227, "EDIT"},
      {0, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(DefaultSectionOfKind(c.kind), c.section) << c.kind;
}

// With a null owner there is no owner control, so nothing is resolved and the cache bitmap keeps
// width 0 but is already 24-bit.
TEST(CommonDataCreate, StartValues) {
  TxCommonData withCache(nullptr, true);
  EXPECT_EQ(withCache.GlowIndex, -1);
  EXPECT_EQ(withCache.SectionIndex, -1);
  EXPECT_EQ(withCache.BorderMaskIndex, -1);
  EXPECT_EQ(withCache.TextureIndex, -1);
  EXPECT_EQ(withCache.HotTextureIndex, -1);
  EXPECT_TRUE(withCache.CacheInvalid);
  EXPECT_TRUE(withCache.PartlyHidden);
  EXPECT_FALSE(withCache.PaintDeferred);
  EXPECT_EQ(withCache.BgFlags, 0);
  EXPECT_TRUE(withCache.SkinSection().empty());
  ASSERT_TRUE(withCache.CacheBmp);
  EXPECT_EQ(withCache.CacheBmp->Width(), 0);
  EXPECT_EQ(withCache.CacheBmp->PixelFormat(), plat::pf24bit);
  TxCommonData withoutCache(nullptr, false);
  EXPECT_FALSE(withoutCache.CacheBmp);
}

using CommonDataTest = SkinDataTest;

// "UNKNOWN" has no section in the test skin, so the panel hears SMC_SKINREMOVED. A lower-case name
// is upper-cased before lookup and then resolves to kHalf.
TEST_F(CommonDataTest, SkinSectionWriter) {
  auto* panel = Add<SkinnedPanel>(51, "PANEL");
  TxCommonData& data = panel->Data();
  panel->codes.clear();
  data.SetSkinSection("");
  EXPECT_EQ(data.SkinSection(), "UNKNOWN");
  EXPECT_EQ(data.SectionIndex, -1);
  EXPECT_EQ(panel->codes, std::vector<uint16_t>{SMC_SKINREMOVED});
  data.SetSkinSection("half");
  EXPECT_EQ(data.SkinSection(), "HALF");
  EXPECT_EQ(data.SectionIndex, kHalf);
  EXPECT_EQ(panel->codes.back(), SMC_REPAINTSKIN);
  // The same name again: nothing, not even a repaint notice.
  panel->codes.clear();
  data.SetSkinSection("HALF");
  EXPECT_TRUE(panel->codes.empty());
}

// Without a parent the indexes are still resolved, but the writer sends no skin command.
TEST_F(CommonDataTest, SectionWriterWithoutParentSendsNothing) {
  plat::ComponentPtr<SkinnedPanel> orphan(new SkinnedPanel(nullptr, 51));
  orphan->Data().SetSkinSection("Panel");
  EXPECT_EQ(orphan->Data().SkinSection(), "PANEL");
  EXPECT_EQ(orphan->Data().SectionIndex, kPanel);
  EXPECT_TRUE(orphan->codes.empty());
}

// Kind 133 has no default, so the class name upper-cased becomes the section. The test skin lacks
// it, and the edit stays unskinned.
TEST_F(CommonDataTest, FilenameEditTakesItsClassName) {
  auto* edit = Add<SkinnedEdit>(133, "", nullptr, {10, 10, 110, 30}, "TxFilenameEdit");
  EXPECT_EQ(edit->Data().SkinSection(), "TXFILENAMEEDIT");
  EXPECT_EQ(edit->Data().SectionIndex, -1);
  EXPECT_FALSE(edit->Data().IsSkinned());
  // A kind with a default section takes that one.
  auto* memo = Add<SkinnedEdit>(7, "");
  EXPECT_EQ(memo->Data().SkinSection(), "EDIT");
  EXPECT_TRUE(memo->Data().IsSkinned());
  EXPECT_EQ(memo->Color(), 0x00FFEE);
  EXPECT_EQ(memo->Font().Color(), 0x112233);
}

// FRAMED resolves its BORDERSMASK to mask 1 and has no PATTERN. CLEAR has PATTERN texture 0 but no
// HOTPATTERN.
TEST_F(CommonDataTest, ResolveIndexesFindsMaskAndTextures) {
  auto* framed = Add<SkinnedPanel>(51, "FRAMED");
  auto* clear = Add<SkinnedPanel>(51, "CLEAR");
  EXPECT_EQ(framed->Data().SectionIndex, kFramed);
  EXPECT_EQ(framed->Data().BorderMaskIndex, 1);
  EXPECT_EQ(framed->Data().TextureIndex, -1);
  EXPECT_EQ(clear->Data().TextureIndex, 0);
  EXPECT_EQ(clear->Data().HotTextureIndex, -1);
}

// Starts on the default manager, which is stored as none. A manager without sections drops the
// section and sends SMC_SKINREMOVED.
TEST_F(CommonDataTest, SkinManagerWriter) {
  auto* panel = Add<SkinnedPanel>(51, "PANEL");
  TxCommonData& data = panel->Data();
  EXPECT_EQ(data.SkinManager(), manager.get());
  EXPECT_EQ(data.AssignedManager(), nullptr);
  plat::ComponentPtr<TxSkinManager> other(new TxSkinManager(nullptr));
  panel->codes.clear();
  data.SetSkinManager(other.get());  // a manager with no sections
  EXPECT_EQ(data.AssignedManager(), other.get());
  EXPECT_EQ(data.SectionIndex, -1);
  EXPECT_EQ(panel->codes, std::vector<uint16_t>{SMC_SKINREMOVED});
  // Filling the second manager does not change what the panel holds; the switch back to the
  // default re-resolves PANEL and repaints.
  FillTestSkin(other->Tables());
  data.SetSkinManager(manager.get());  // the default one: stored as none
  EXPECT_EQ(data.AssignedManager(), nullptr);
  EXPECT_EQ(data.SectionIndex, kPanel);
  EXPECT_EQ(panel->codes.back(), SMC_REPAINTSKIN);
  panel->codes.clear();
  data.SetSkinManager(nullptr);  // equal to what is stored: nothing
  EXPECT_TRUE(panel->codes.empty());
}

// While CustomColor is set, the red colour written here is kept. Clearing the flag makes the
// skinned edit take the section colour again and invalidates its cache.
TEST_F(CommonDataTest, CustomColorWriterOnAnEdit) {
  auto* edit = Add<SkinnedEdit>(3, "EDIT");
  edit->Data().SetCustomColor(true);
  edit->SetColor(0x0000FF);
  edit->Data().SetCustomColor(false);
  EXPECT_EQ(edit->Color(), 0x00FFEE);
  EXPECT_TRUE(edit->Data().CacheInvalid);
}

// Kind 51 is in NoHoverKinds, so entering the panel leaves it unhovered, unhot and without a glow,
// even on a GLOWING section.
TEST_F(CommonDataTest, PanelNeverHotByHoverNorGlowing) {
  auto* panel = Add<SkinnedPanel>(51, "GLOWING");
  panel->HandleNeeded();
  panel->Perform(plat::CM_MOUSEENTER);
  EXPECT_FALSE(panel->Data().Hovered);
  EXPECT_FALSE(panel->Data().IsHot());
  EXPECT_EQ(panel->Data().GlowIndex, -1);
}

// Kind 3 is in neither NoHoverKinds nor NoGlowKinds. Entering makes it hovered, hot, the manager's
// hot window and the owner of a glow window. Leaving takes the window away.
TEST_F(CommonDataTest, HoveredControlOfAGlowKindShowsItsGlow) {
  auto* edit = Add<SkinnedEdit>(3, "GLOWING");
  edit->HandleNeeded();
  plat::pump::PumpPending();
  edit->Perform(plat::CM_MOUSEENTER);
  EXPECT_TRUE(edit->Data().Hovered);
  EXPECT_TRUE(edit->Data().IsHot());
  EXPECT_EQ(manager->HotWindow(), edit->Handle());
  ASSERT_NE(edit->Data().GlowIndex, -1);
  EXPECT_NE(GlowWindow(edit->Data().GlowIndex), nullptr);
  edit->Perform(plat::CM_MOUSELEAVE);
  EXPECT_FALSE(edit->Data().Hovered);
  EXPECT_EQ(GlowWindow(edit->Data().GlowIndex), nullptr);
}

// Focus changes mark both caches invalid. Only kind 3, an EditLikeKinds member, gets its
// non-client frame repainted after the queue is pumped; the panel kind 51 does not.
TEST_F(CommonDataTest, EditRedrawsItsFrameOnFocusChanges) {
  auto* edit = Add<SkinnedEdit>(3, "EDIT", nullptr, {10, 10, 110, 30});
  auto* panel = Add<SkinnedPanel>(51, "PANEL", nullptr, {10, 60, 110, 100});
  edit->SetTabStop(true);
  panel->SetTabStop(true);
  plat::pump::PumpPending();
  for (auto* control : std::initializer_list<plat::TWinControl*>{edit, panel}) {
    auto& data = control == edit ? edit->Data() : panel->Data();
    int& ncPaints = control == edit ? edit->ncPaints : panel->ncPaints;
    data.CacheInvalid = false;
    ncPaints = 0;
    control->Perform(WM_SETFOCUS);
    EXPECT_TRUE(data.Focused);
    EXPECT_TRUE(data.CacheInvalid);
    plat::pump::PumpPending();
    EXPECT_EQ(ncPaints > 0, control == edit) << control->ClassName();
    ncPaints = 0;
    control->Perform(WM_KILLFOCUS);
    EXPECT_FALSE(data.Focused);
    plat::pump::PumpPending();
    EXPECT_EQ(ncPaints > 0, control == edit) << control->ClassName();
  }
}

// Entering the parent with LParam naming a child clears the hover of the speed button (kind 92)
// unless it is the named child. Kind 93 keeps its flag.
TEST_F(CommonDataTest, HoveredSpeedButtonLetsGoWhenAnotherChildIsEntered) {
  auto* panel = Add<SkinnedPanel>(51, "PANEL", nullptr, {0, 0, 300, 200});
  auto* speed = Add<SkinnedGraphic>(92, "PANEL", panel, {0, 0, 20, 20});
  auto* other = Add<SkinnedGraphic>(93, "PANEL", panel, {30, 0, 50, 20});
  speed->Perform(plat::CM_MOUSEENTER);
  ASSERT_TRUE(speed->Data().Hovered);
  // Another child (a kind other than the speed button's) stays hovered.
  other->Data().Hovered = true;
  speed->codes.clear();
  panel->Perform(plat::CM_MOUSEENTER, 0, reinterpret_cast<LPARAM>(other));
  EXPECT_FALSE(speed->Data().Hovered);
  EXPECT_TRUE(other->Data().Hovered);
  // The control named by LParam is left alone.
  speed->Data().Hovered = true;
  panel->Perform(plat::CM_MOUSEENTER, 0, reinterpret_cast<LPARAM>(speed));
  EXPECT_TRUE(speed->Data().Hovered);
}

// Both messages reset hover and focus flags, so a font or enabled change cannot leave a stale hot
// state.
TEST_F(CommonDataTest, FontChangeAndEnabledChangeClearHoverAndFocus) {
  auto* edit = Add<SkinnedEdit>(3, "EDIT");
  for (UINT msg : {UINT(WM_FONTCHANGE), plat::CM_ENABLEDCHANGED}) {
    edit->Data().Hovered = true;
    edit->Data().Focused = true;
    edit->Perform(msg);
    EXPECT_FALSE(edit->Data().Hovered) << msg;
    EXPECT_FALSE(edit->Data().Focused) << msg;
  }
}

// WM_UPDATEUISTATE is swallowed only for skinned data; unresolved data and a null pointer leave it
// to the caller.
TEST_F(CommonDataTest, UpdateUiStateIsSwallowedOnlyWhenSkinned) {
  auto* skinned = Add<SkinnedPanel>(51, "PANEL");
  auto* unskinned = Add<SkinnedPanel>(51, "NOSUCHSECTION");
  plat::TMessage message{WM_UPDATEUISTATE, 0, 0, 0};
  EXPECT_TRUE(CommonSkinWndProc(message, &skinned->Data()));
  EXPECT_FALSE(CommonSkinWndProc(message, &unskinned->Data()));
  EXPECT_FALSE(CommonSkinWndProc(message, nullptr));
}

// EnsureCache sizes the cache to the 50×20 panel as a DIB. Hiding shrinks it to 0×0, and showing
// clears the deferred flag and marks the cache invalid.
TEST_F(CommonDataTest, HidingEmptiesTheCacheAndShowingInvalidatesIt) {
  auto* panel = Add<SkinnedPanel>(51, "PANEL", nullptr, {0, 0, 50, 20});
  TxCommonData& data = panel->Data();
  data.EnsureCache();
  EXPECT_EQ(data.CacheBmp->Width(), 50);
  EXPECT_EQ(data.CacheBmp->Height(), 20);
  EXPECT_EQ(data.CacheBmp->HandleType(), plat::bmDIB);
  panel->Hide();
  EXPECT_EQ(data.CacheBmp->Width(), 0);
  EXPECT_EQ(data.CacheBmp->Height(), 0);
  data.PaintDeferred = true;
  data.CacheInvalid = false;
  panel->Show();
  EXPECT_FALSE(data.PaintDeferred);
  EXPECT_TRUE(data.CacheInvalid);
}

// CLEAR has a texture but, placed over the plain PANEL parent (bit 0 set), it has no background of
// its own and is plain too.
TEST_F(CommonDataTest, FullyTransparentSectionOverPlainParentCountsAsPlain) {
  auto* parent = Add<SkinnedPanel>(51, "PANEL", nullptr, {0, 0, 300, 200});
  auto* clear = Add<SkinnedPanel>(51, "CLEAR", parent);
  ASSERT_GE(clear->Data().TextureIndex, 0);
  EXPECT_EQ(parent->Data().BgFlags & 1, 1);
  EXPECT_FALSE(clear->Data().HasOwnBackground());
  EXPECT_EQ(clear->Data().BgFlags & 1, 1);
  // Over a gradient it has a background of its own.
  auto* gradient = Add<SkinnedPanel>(51, "GRADIENT", nullptr, {0, 200, 100, 250});
  auto* clearOverGradient = Add<SkinnedPanel>(51, "CLEAR", gradient, {0, 0, 20, 20});
  EXPECT_EQ(gradient->Data().BgFlags & 1, 0);
  EXPECT_TRUE(clearOverGradient->Data().HasOwnBackground());
  EXPECT_EQ(clearOverGradient->Data().BgFlags & 1, 0);
}

// Expected: PANEL is plain; GRADIENT, HALF and SEETHROUGH have their own background; an unresolved
// section has none.
TEST_F(CommonDataTest, OwnBackgroundByTransparencyAndBorder) {
  struct Case {
    const char* section;
    bool own;
  };
  auto* parent = Add<SkinnedPanel>(51, "PANEL", nullptr, {0, 0, 300, 200});
  for (const Case& c : {Case{"PANEL", false}, Case{"GRADIENT", true}, Case{"HALF", true}, Case{"SEETHROUGH", true},
                        Case{"NOSUCHSECTION", false}}) {
    auto* panel = Add<SkinnedPanel>(51, c.section, parent);
    EXPECT_EQ(panel->Data().HasOwnBackground(), c.own) << c.section;
  }
  // Borders wider than 30 pixels on one axis give a background of their own.
  manager->Tables().Masks[1].WL = 20;
  manager->Tables().Masks[1].WR = 11;
  auto* wide = Add<SkinnedPanel>(51, "FRAMED", parent);
  EXPECT_TRUE(wide->Data().HasOwnBackground());
}

// The edit's PANEL section has no own background, yet only containers set bit 0, so the edit's bit
// stays clear.
TEST_F(CommonDataTest, OnlyContainersReportAPlainBackground) {
  auto* edit = Add<SkinnedEdit>(3, "PANEL");
  EXPECT_FALSE(edit->Data().HasOwnBackground());
  EXPECT_EQ(edit->Data().BgFlags & 1, 0);
}

// FRAMED's widest edge is 8. FRAMEDHOT's mask has stretch mode 2 and counts as borderless. PANEL
// has no mask.
TEST_F(CommonDataTest, MaxBorderWidthAndStretchModeTwo) {
  auto* framed = Add<SkinnedPanel>(51, "FRAMED");
  auto* hotOnly = Add<SkinnedPanel>(51, "FRAMEDHOT");
  auto* plain = Add<SkinnedPanel>(51, "PANEL");
  EXPECT_EQ(framed->Data().MaxBorderWidth(), 8);
  EXPECT_EQ(hotOnly->Data().MaxBorderWidth(), 0);
  EXPECT_EQ(plain->Data().MaxBorderWidth(), 0);
}

// IsSkinned(false) skips the Active test. The flag is restored because the fixture's manager is
// shared by the test's controls.
TEST_F(CommonDataTest, IsSkinnedNeedsAnActiveSkinUnlessAskedWithout) {
  auto* panel = Add<SkinnedPanel>(51, "PANEL");
  EXPECT_TRUE(panel->Data().IsSkinned());
  manager->SkinData().Active = false;
  EXPECT_FALSE(panel->Data().IsSkinned());
  EXPECT_TRUE(panel->Data().IsSkinned(false));
  manager->SkinData().Active = true;
}

// HALF is not plain, so it needs a cache and follows its parent's SMC_ISPAINTDEFERRED answer. With
// the gradient's cache invalid the child is deferred; once the parent's flags are cleared it is
// not.
TEST_F(CommonDataTest, PaintDeferredFollowsTheParent) {
  auto* gradient = Add<SkinnedPanel>(51, "GRADIENT", nullptr, {0, 0, 300, 200});
  auto* child = Add<SkinnedPanel>(51, "HALF", gradient);
  child->Data().PaintDeferred = false;
  gradient->Data().CacheInvalid = true;
  EXPECT_TRUE(child->Data().NeedsCache());
  EXPECT_TRUE(child->Data().IsPaintDeferred());
  gradient->Data().CacheInvalid = false;
  gradient->Data().PaintDeferred = false;
  EXPECT_FALSE(child->Data().IsPaintDeferred());
  // Suspending sets the child's own flag, which makes it deferred regardless of the parent, and
  // sends SMC_PAINTSUSPENDED; resuming undoes both.
  child->Data().SuspendPainting();
  EXPECT_TRUE(child->Data().IsPaintDeferred());
  EXPECT_EQ(child->codes.back(), SMC_PAINTSUSPENDED);
  child->Data().ResumePainting();
  EXPECT_FALSE(child->Data().IsPaintDeferred());
  EXPECT_EQ(child->codes.back(), SMC_PAINTRESUMED);
}

// Over a textured GRADIENT parent: transparent HALF moves its background, opaque enabled PANEL
// does not, and an unresolved section always counts as moving.
TEST_F(CommonDataTest, BgChangesOnMove) {
  auto* gradient = Add<SkinnedPanel>(51, "GRADIENT", nullptr, {0, 0, 300, 200});
  auto* half = Add<SkinnedPanel>(51, "HALF", gradient);
  auto* opaque = Add<SkinnedPanel>(51, "PANEL", gradient, {0, 100, 20, 120});
  auto* unskinned = Add<SkinnedPanel>(51, "NOSUCHSECTION", gradient, {30, 100, 50, 120});
  EXPECT_TRUE(half->Data().BgChangesOnMove());
  EXPECT_FALSE(opaque->Data().BgChangesOnMove());
  EXPECT_TRUE(unskinned->Data().BgChangesOnMove());
  // Disabling the opaque panel sends it to the parent's texture answer, which is true over the
  // gradient.
  opaque->SetEnabled(false);
  EXPECT_TRUE(opaque->Data().BgChangesOnMove());
  EXPECT_TRUE(half->Data().ParentBgTextured());
}

// The label's parent SEETHROUGH is climbed through to FONTY, which gives its own font. PANEL gives
// none, so -7 comes back; a null control returns -7 at once.
TEST_F(CommonDataTest, ParentFontSectionIndexClimbsThroughTransparentParents) {
  auto* fonty = Add<SkinnedPanel>(51, "FONTY", nullptr, {0, 0, 300, 200});
  auto* seeThrough = Add<SkinnedPanel>(51, "SEETHROUGH", fonty, {0, 0, 200, 150});
  auto* label = Add<SkinnedGraphic>(92, "PANEL", seeThrough, {0, 0, 20, 20});
  auto* plain = Add<SkinnedPanel>(51, "PANEL", nullptr, {0, 200, 100, 250});
  auto* onPlain = Add<SkinnedGraphic>(92, "PANEL", plain, {0, 0, 20, 20});
  EXPECT_EQ(ParentFontSectionIndex(label, -7, manager.get()), kFonty);
  EXPECT_EQ(ParentFontSectionIndex(onPlain, -7, manager.get()), -7);
  EXPECT_EQ(ParentFontSectionIndex(nullptr, -7, manager.get()), -7);
}

// Data with no owner control leaves CacheInvalid untouched.
TEST_F(CommonDataTest, RepaintOwnerInvalidatesTheCache) {
  auto* panel = Add<SkinnedPanel>(51, "PANEL");
  panel->Data().CacheInvalid = false;
  panel->Data().RepaintOwner();
  EXPECT_TRUE(panel->Data().CacheInvalid);
  TxCommonData alone(nullptr, false);
  alone.CacheInvalid = false;
  alone.RepaintOwner();
  EXPECT_FALSE(alone.CacheInvalid);
}

// The cache is black and the target white. After the copy, pixels outside the windowless child at
// 10..30 are black, and 15,15 inside it stays white.
TEST_F(CommonDataTest, CopyCacheLeavesWindowlessChildrenUnpainted) {
  auto* panel = Add<SkinnedPanel>(51, "PANEL", nullptr, {0, 0, 60, 40});
  auto* child = Add<SkinnedGraphic>(92, "PANEL", panel, {10, 10, 30, 30});
  TxCommonData& data = panel->Data();
  data.EnsureCache();
  HDC cacheDc = data.CacheBmp->Canvas().Handle();
  PatBlt(cacheDc, 0, 0, 60, 40, BLACKNESS);
  plat::TBitmap target;
  target.SetPixelFormat(plat::pf24bit);
  target.SetSize(60, 40);
  HDC dc = target.Canvas().Handle();
  PatBlt(dc, 0, 0, 60, 40, WHITENESS);
  CopyCacheExcludingChildren(panel, &data, plat::Rect(0, 0, 60, 40), plat::Rect(0, 0, 60, 40), dc, false, 0, 0);
  EXPECT_EQ(GetPixel(dc, 5, 5), RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(dc, 15, 15), RGB(255, 255, 255));
  EXPECT_EQ(GetPixel(dc, 35, 35), RGB(0, 0, 0));
  // The clip region is given back.
  PatBlt(dc, 15, 15, 1, 1, BLACKNESS);
  EXPECT_EQ(GetPixel(dc, 15, 15), RGB(0, 0, 0));
  (void)child;
}

// A raw STATIC child window at 10..30 inside the panel is left out of the copy as a whole.
TEST_F(CommonDataTest, CopyCacheOverRawChildWindowsExcludesThemWhole) {
  auto* panel = Add<SkinnedPanel>(51, "PANEL", nullptr, {0, 0, 60, 40});
  HWND raw = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 10, 10, 20, 20, panel->Handle(), nullptr,
                             nullptr, nullptr);
  ASSERT_NE(raw, nullptr);
  TxCommonData& data = panel->Data();
  data.EnsureCache();
  PatBlt(data.CacheBmp->Canvas().Handle(), 0, 0, 60, 40, BLACKNESS);
  plat::TBitmap target;
  target.SetPixelFormat(plat::pf24bit);
  target.SetSize(60, 40);
  HDC dc = target.Canvas().Handle();
  PatBlt(dc, 0, 0, 60, 40, WHITENESS);
  // The panel has no frame: its window and client origins agree.
  CopyCacheExcludingChildWindows(panel->Handle(), &data, plat::Rect(0, 0, 60, 40), plat::Rect(0, 0, 60, 40), dc, false,
                                 0, 0);
  EXPECT_EQ(GetPixel(dc, 5, 5), RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(dc, 15, 15), RGB(255, 255, 255));
  DestroyWindow(raw);
}

// Moving the transparent HALF panel over the gradient invalidates its cache and sends
// SMC_POSITIONCHANGED. Moving the opaque PANEL does neither.
TEST_F(CommonDataTest, MoveOfAControlWhoseBackgroundMovesRepaintsIt) {
  auto* gradient = Add<SkinnedPanel>(51, "GRADIENT", nullptr, {0, 0, 300, 200});
  auto* half = Add<SkinnedPanel>(51, "HALF", gradient, {10, 10, 60, 40});
  auto* plain = Add<SkinnedPanel>(51, "PANEL", gradient, {100, 10, 160, 40});
  plat::pump::PumpPending();
  for (auto* p : {half, plain}) {
    p->codes.clear();
    p->Data().CacheInvalid = false;
  }
  half->SetBounds(20, 10, 50, 30);
  plain->SetBounds(110, 10, 60, 30);
  EXPECT_TRUE(half->Data().CacheInvalid);
  EXPECT_NE(std::find(half->codes.begin(), half->codes.end(), SMC_POSITIONCHANGED), half->codes.end());
  EXPECT_FALSE(plain->Data().CacheInvalid);
  EXPECT_EQ(std::find(plain->codes.begin(), plain->codes.end(), SMC_POSITIONCHANGED), plain->codes.end());
}

// Resizing the gradient panel invalidates its cache. The child anchored only left and top is told
// SMC_POSITIONCHANGED; the child anchored right is not.
TEST_F(CommonDataTest, SizeOfAGradientPanelTellsChildrenNotAnchoredRightOrBottom) {
  auto* gradient = Add<SkinnedPanel>(51, "GRADIENT", nullptr, {0, 0, 300, 200});
  auto* free = Add<SkinnedPanel>(51, "PANEL", gradient, {10, 10, 40, 40});
  auto* anchored = Add<SkinnedPanel>(51, "PANEL", gradient, {50, 10, 80, 40});
  anchored->SetAnchors(plat::akLeft | plat::akTop | plat::akRight);
  plat::pump::PumpPending();
  free->codes.clear();
  anchored->codes.clear();
  gradient->Data().CacheInvalid = false;
  gradient->SetBounds(0, 0, 320, 210);
  EXPECT_TRUE(gradient->Data().CacheInvalid);
  EXPECT_NE(std::find(free->codes.begin(), free->codes.end(), SMC_POSITIONCHANGED), free->codes.end());
  EXPECT_EQ(std::find(anchored->codes.begin(), anchored->codes.end(), SMC_POSITIONCHANGED), anchored->codes.end());
}

// The hook records SMC_ADAPTCONTROL commands reaching the form and returns false so each message
// still goes on. Creating a raw child under the panel sends exactly one, with LParam the panel.
TEST_F(CommonDataTest, ChildWindowCreatedAsksTheFormToAdaptTheControl) {
  auto* panel = Add<SkinnedPanel>(51, "PANEL");
  std::vector<LPARAM> adapted;
  const int hook = form->AddMessageHook(plat::HookOrder::Before, [&](plat::TMessage& m) {
    if (m.Msg == SM_SKINCMD && SkinCmdCode(m.WParam) == SMC_ADAPTCONTROL) adapted.push_back(m.LParam);
    return false;
  });
  HWND raw = CreateWindowExW(0, L"STATIC", L"", WS_CHILD, 0, 0, 5, 5, panel->Handle(), nullptr, nullptr, nullptr);
  form->RemoveMessageHook(hook);
  EXPECT_EQ(adapted, std::vector<LPARAM>{reinterpret_cast<LPARAM>(panel)});
  DestroyWindow(raw);
}

// Real focus makes the edit hot. Once disabled it is never hot, even with the Focused flag forced
// back on.
TEST_F(CommonDataTest, HotWhenFocusedButNeverWhenDisabled) {
  auto* edit = Add<SkinnedEdit>(3, "EDIT");
  edit->SetTabStop(true);
  EXPECT_FALSE(edit->Data().IsHot());
  edit->SetFocus();
  plat::pump::PumpPending();
  EXPECT_TRUE(edit->Data().IsHot());
  edit->Data().Focused = true;
  edit->SetEnabled(false);
  edit->Data().Focused = true;
  EXPECT_FALSE(edit->Data().IsHot());
}

// The graphic starts 10 pixels left of the panel's client area. The glow is placed only over the
// visible part, and vertically by the inset minus the border.
TEST_F(CommonDataTest, WindowlessControlClippedOnTheLeftGlowsOnlyWhereSeen) {
  auto* panel = Add<SkinnedPanel>(51, "PANEL", nullptr, {50, 50, 250, 150});
  auto* graphic = Add<SkinnedGraphic>(93, "GLOWING", panel, {-10, 20, 90, 60});
  plat::pump::PumpPending();
  graphic->Data().Hovered = true;
  graphic->Data().ShowGlow(false, nullptr);
  ASSERT_NE(graphic->Data().GlowIndex, -1);
  RECT placed{};
  GetWindowRect(GlowWindow(graphic->Data().GlowIndex), &placed);
  const plat::TPoint origin = graphic->ClientToScreen(plat::Point(0, 0));
  // 10 pixels hidden: borders 3, inset 2, so the window starts at origin + 10.
  EXPECT_EQ(placed.left, origin.X + 10);
  EXPECT_EQ(placed.top, origin.Y + 2 - 3);
  // Refreshing while a glow exists, or not hovered: the glow goes.
  graphic->Data().ShowGlow(true, nullptr);
  EXPECT_EQ(graphic->Data().GlowIndex, -1);
  ClearGlowEffects();
}

// With glowing forbidden by the manager, a hovered GLOWING edit gets no glow. The setting is
// restored for the other tests.
TEST_F(CommonDataTest, NoGlowWhenTheManagerForbidsIt) {
  auto* edit = Add<SkinnedEdit>(3, "GLOWING");
  manager->SetAllowGlowing(false);
  edit->Data().Hovered = true;
  edit->Data().ShowGlow(false, nullptr);
  EXPECT_EQ(edit->Data().GlowIndex, -1);
  manager->SetAllowGlowing(true);
}

// A SMC_SKINREMOVED whose LParam is the assigned manager, sent while that manager is being
// destroyed, makes the data forget it and its section index.
TEST_F(CommonDataTest, SkinRemovedByAManagerBeingDestroyedDropsIt) {
  auto* panel = Add<SkinnedPanel>(51, "PANEL");
  auto* other = new TxSkinManager(nullptr);
  FillTestSkin(other->Tables());
  panel->Data().SetSkinManager(other);
  ASSERT_EQ(panel->Data().AssignedManager(), other);
  other->Destroying();
  PerformSkinCmd(panel, SMC_SKINREMOVED, 0, reinterpret_cast<LPARAM>(other));
  EXPECT_EQ(panel->Data().AssignedManager(), nullptr);
  EXPECT_EQ(panel->Data().SectionIndex, -1);
  plat::FreeComponent(other);
}

// Writing the current value does nothing. A real change stores the flag and, through RepaintOwner,
// invalidates the cache.
TEST_F(CommonDataTest, CustomFontWriterRepaints) {
  auto* panel = Add<SkinnedPanel>(51, "PANEL");
  panel->Data().CacheInvalid = false;
  panel->Data().SetCustomFont(false);  // unchanged: nothing
  EXPECT_FALSE(panel->Data().CacheInvalid);
  panel->Data().SetCustomFont(true);
  EXPECT_TRUE(panel->Data().CustomFont());
  EXPECT_TRUE(panel->Data().CacheInvalid);
}

}  // namespace
}  // namespace skin::test
