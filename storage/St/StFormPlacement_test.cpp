// Form placement with real windows under Wine: what a close writes, what a
// first show restores, and placements that must be brought back on screen.
#include "storage/St/StFormPlacement.h"

#include <gtest/gtest.h>

#include "platform/win/TestSupport_win.h"
#include "storage/St/StAppXmlStorage.h"

namespace storage {
namespace {

using plat::test::PumpUntil;

class FormPlacementTest : public plat::test::WinTest {
 protected:
  void SetUp() override {
    WinTest::SetUp();
    // Each test starts with an empty XML storage whose root node is "pos".
    storage_.reset(new TStAppXMLFileStorage(nullptr));
    storage_->SetRootNodeName(u"pos");
  }
  void TearDown() override {
    // Freeing the form runs its chained OnDestroy, so a form still alive at the end saves into the
    // storage before the storage goes.
    if (form_) plat::FreeComponent(form_);
    storage_.reset();
    WinTest::TearDown();
  }
  // A form with its placement component, built and loaded as a form is.
  TStFormPlacement* MakeForm(TPlacementOptions options = kDefaultPlacementOptions) {
    form_ = new plat::TForm(nullptr);
    form_->SetName("MainForm");
    form_->SetBounds(100, 100, 400, 300);
    // Owned by the form, so the constructor first turns on the default options, which the next
    // line then overrides.
    placement_ = new TStFormPlacement(form_);
    placement_->Options = options;
    placement_->SetAppStorage(storage_.get());
    // Ends loading as a streamed form would: Loaded resolves %FORM_NAME% and chains OnShow,
    // OnCloseQuery and OnDestroy.
    form_->FormCreated();
    return placement_;
  }
  void ShowForm() {
    form_->Show();
    // Messages are pumped until the window is visible, by which time the chained OnShow has run
    // its restore.
    PumpUntil([&] { return IsWindowVisible(form_->Handle()) != 0; });
  }
  std::u16string Text(const char16_t* name) { return storage_->ReadString(std::u16string(u"MainForm\\") + name); }
  plat::TRect WindowRect() {
    RECT r{};
    GetWindowRect(form_->Handle(), &r);
    return {r.left, r.top, r.right, r.bottom};
  }
  plat::TRect WorkArea() {
    RECT r{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &r, 0);
    return {r.left, r.top, r.right, r.bottom};
  }

  plat::ComponentPtr<TStAppXMLFileStorage> storage_;
  plat::TForm* form_ = nullptr;
  TStFormPlacement* placement_ = nullptr;
};

TEST_F(FormPlacementTest, AFirstCloseWritesEveryPlacementKey) {
  MakeForm();
  // The default path is assigned without the setter, so only the macro is replaced and no "\" is
  // appended.
  EXPECT_EQ(placement_->AppStoragePath(), u"MainForm");  // the default resolved without a "\"
  ShowForm();
  bool canClose = true;
  // Calls the chained handler directly: the form's own handler runs first, then, with canClose
  // still true and a window handle present, the save.
  form_->OnCloseQuery(form_, canClose);
  EXPECT_TRUE(placement_->Saved());
  EXPECT_EQ(Text(u"FormVersion"), u"0");
  EXPECT_EQ(Text(u"ShowCmd"), u"1");
  EXPECT_EQ(Text(u"PixelsPerInch"), u"96");
  const std::u16string norm = Text(u"NormPos");
  // NormPos is left,top,right,bottom: bounds 100,100 with 400x300 give 100,100,500,400.
  EXPECT_EQ(norm, u"100,100,500,400");
  // Each rectangle is written twice, plainly and with the screen-size suffix.
  EXPECT_EQ(storage_->ReadString(u"MainForm\\NormPos" + ScreenSizeSuffix()), norm);
  EXPECT_FALSE(Text(u"MinMaxPos").empty());
  EXPECT_FALSE(storage_->ReadString(u"MainForm\\MinMaxPos" + ScreenSizeSuffix()).empty());
  EXPECT_FALSE(Text(u"Flags").empty());
}

TEST_F(FormPlacementTest, AFirstShowRestoresSizeAndLocation) {
  storage_->WriteString(u"MainForm\\NormPos", u"10,20,810,620");
  storage_->WriteInteger(u"MainForm\\PixelsPerInch", 96);
  MakeForm();
  ShowForm();
  EXPECT_TRUE(placement_->Restored());
  EXPECT_EQ(WindowRect().Left, 10);
  EXPECT_EQ(WindowRect().Top, 20);
  EXPECT_EQ(form_->Width(), 800);
  // 10,20,810,620 gives a width of 810-10 = 800 and a height of 620-20 = 600.
  EXPECT_EQ(form_->Height(), 600);
}

TEST_F(FormPlacementTest, LocationAloneKeepsTheFormsOwnSize) {
  storage_->WriteString(u"MainForm\\NormPos", u"10,20,810,620");
  // Location alone moves the left edge to 10 but keeps the 400x300 the form was built with.
  MakeForm(PlacementBit(fpLocation));
  ShowForm();
  EXPECT_EQ(WindowRect().Left, 10);
  EXPECT_EQ(form_->Width(), 400);
  EXPECT_EQ(form_->Height(), 300);
}

TEST_F(FormPlacementTest, TheScreenQualifiedValueWinsOverThePlainOne) {
  // The suffixed 30,40,530,440 (width 500) is read in place of the plain 800-wide value.
  storage_->WriteString(u"MainForm\\NormPos" + ScreenSizeSuffix(), u"30,40,530,440");
  storage_->WriteString(u"MainForm\\NormPos", u"10,20,810,620");
  MakeForm();
  ShowForm();
  EXPECT_EQ(WindowRect().Left, 30);
  EXPECT_EQ(form_->Width(), 500);
}

TEST_F(FormPlacementTest, AnotherPixelsPerInchRestoresTheStateButNoRectangle) {
  storage_->WriteString(u"MainForm\\NormPos", u"10,20,810,620");
  // 120 differs from the screen's 96, so only ShowCmd is applied and the normal position stays at
  // the form's own 100.
  storage_->WriteInteger(u"MainForm\\PixelsPerInch", 120);
  storage_->WriteInteger(u"MainForm\\ShowCmd", SW_SHOWMAXIMIZED);
  MakeForm();
  ShowForm();
  EXPECT_EQ(form_->WindowState(), plat::wsMaximized);
  // The length must be set before GetWindowPlacement is called.
  WINDOWPLACEMENT placement{sizeof placement};
  GetWindowPlacement(form_->Handle(), &placement);
  EXPECT_EQ(placement.rcNormalPosition.left, 100);
}

TEST_F(FormPlacementTest, APlacementOutsideEveryMonitorComesBackOnScreen) {
  const plat::TRect work = WorkArea();
  struct Case {
    const char16_t* norm;
  } cases[] = {{u"5000,5000,5400,5300"}, {u"-3000,-2000,-2600,-1700"}, {u"0,0,9000,7000"}, {u"-50,-50,9000,7000"}};
  for (const Case& c : cases) {
    // Only the plain value: the qualified one the last form wrote goes.
    storage_->DeleteValue(u"MainForm\\NormPos" + ScreenSizeSuffix());
    storage_->WriteString(u"MainForm\\NormPos", c.norm);
    MakeForm();
    ShowForm();
    const plat::TRect r = WindowRect();
    // The first five characters of the case name the failing case in the message.
    EXPECT_GE(r.Left, work.Left) << std::string(c.norm, c.norm + 5);
    EXPECT_GE(r.Top, work.Top);
    EXPECT_LE(r.Right, work.Right);
    EXPECT_LE(r.Bottom, work.Bottom);
    // The fitted window keeps a usable width instead of collapsing.
    EXPECT_GT(r.Width(), 100);
    plat::FreeComponent(form_);
    form_ = nullptr;
  }
}

TEST_F(FormPlacementTest, FitRectIntoMovesAndShrinks) {
  const plat::TRect area{0, 0, 1000, 800};
  struct Case {
    plat::TRect in, out;
  } cases[] = {
      {{10, 10, 110, 110}, {10, 10, 110, 110}},
      {{5000, 5000, 5100, 5100}, {900, 700, 1000, 800}},
      {{-500, -500, -400, -400}, {0, 0, 100, 100}},
      {{-10, 0, 2000, 900}, {0, 0, 1000, 800}},
  };
  // Traced: 5000..5100 is moved so its right edge meets 1000, giving 900..1000; -500..-400 is
  // moved to 0..100; -10..2000 is wider than 1000, so it is cut to 0..1000, and 0..900 is cut to
  // 0..800.
  for (const Case& c : cases) {
    const plat::TRect r = FitRectInto(c.in, area);
    EXPECT_EQ(r.Left, c.out.Left);
    EXPECT_EQ(r.Top, c.out.Top);
    EXPECT_EQ(r.Right, c.out.Right);
    EXPECT_EQ(r.Bottom, c.out.Bottom);
  }
}

TEST_F(FormPlacementTest, ADestroyedFormIsSavedOnceFromItsDestruction) {
  MakeForm();
  int saves = 0;
  placement_->OnSavePlacement = [&saves](plat::TPersistent*) { ++saves; };
  ShowForm();
  // No close query ran, so saved_ is still false and OnDestroy does the one save.
  plat::FreeComponent(form_);
  form_ = nullptr;
  EXPECT_EQ(saves, 1);
  EXPECT_EQ(storage_->ReadString(u"MainForm\\NormPos"), u"100,100,500,400");
}

TEST_F(FormPlacementTest, ActiveControlAloneWritesNoPlacement) {
  MakeForm(PlacementBit(fpActiveControl));
  ShowForm();
  // With fpActiveControl as the only option, SavePlacement writes nothing, but SaveFormPlacement
  // still writes FormVersion because VersionCheck is not fpvcNocheck.
  placement_->SaveFormPlacement();
  EXPECT_EQ(Text(u"FormVersion"), u"0");
  EXPECT_FALSE(storage_->ValueStored(u"MainForm\\NormPos"));
  EXPECT_FALSE(storage_->ValueStored(u"MainForm\\ShowCmd"));
}

TEST_F(FormPlacementTest, PathsGetTheirSeparatorAndTheFormName) {
  MakeForm();
  placement_->SetAppStoragePath(u"MyPath");
  // The setter appends the separator.
  EXPECT_EQ(placement_->AppStoragePath(), u"MyPath\\");
  placement_->SetAppStoragePath(u"%FORM_NAME%");
  // Outside loading, the setter resolves the macro at once.
  EXPECT_EQ(placement_->AppStoragePath(), u"MainForm\\");
}

TEST_F(FormPlacementTest, AFailingVersionCheckSkipsTheRestoreButCountsAsRestored) {
  storage_->WriteString(u"MainForm\\NormPos", u"10,20,810,620");
  storage_->WriteInteger(u"MainForm\\FormVersion", 1);
  MakeForm();
  // Set after loading but before the show, which is when the version is checked: stored 1 >= 2
  // fails, so the form stays at 100.
  placement_->Version = 2;
  ShowForm();
  EXPECT_TRUE(placement_->Restored());
  EXPECT_EQ(WindowRect().Left, 100);
}

TEST_F(FormPlacementTest, SizeLimitsReplaceTheSystemsWhereTheyAreSet) {
  MakeForm();
  TStWinMinMaxInfo limits;
  limits.MinTrackWidth = 333;
  limits.MaxTrackHeight = 444;
  placement_->SetMinMaxInfo(limits);
  // Non-default limits attach the hook to the form.
  EXPECT_EQ(placement_->WindowHook().Control(), form_);
  ShowForm();
  MINMAXINFO info{};
  info.ptMinTrackSize = {11, 12};
  // Preset values show which fields the hook overwrites and which it leaves alone.
  info.ptMaxTrackSize = {21, 22};
  SendMessageW(form_->Handle(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  EXPECT_EQ(info.ptMinTrackSize.x, 333);
  EXPECT_EQ(info.ptMaxTrackSize.y, 444);
  // MaxTrackWidth is 0 in the limits, so that field is not set to 0.
  EXPECT_NE(info.ptMaxTrackSize.x, 0);  // a 0 keeps the system's value
  placement_->SetMinMaxInfo({});
  // Back to the defaults with no resize freeze, so the hook is detached.
  EXPECT_EQ(placement_->WindowHook().Control(), nullptr);
}

TEST_F(FormPlacementTest, PreventResizeFreezesTheFrame) {
  MakeForm();
  placement_->SetPreventResize(true);
  ShowForm();
  EXPECT_FALSE(form_->BorderIcons() & plat::biMaximize);
  RECT r{};
  GetWindowRect(form_->Handle(), &r);
  // The bottom-right pixel would hit the sizing corner; the hook turns any frame-sizing hit into
  // HTNOWHERE.
  const LRESULT hit = SendMessageW(form_->Handle(), WM_NCHITTEST, 0, MAKELPARAM(r.right - 1, r.bottom - 1));
  EXPECT_EQ(hit, HTNOWHERE);
  MINMAXINFO info{};
  SendMessageW(form_->Handle(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  // Minimum and maximum track sizes both equal the current size, so the size cannot change.
  EXPECT_EQ(info.ptMinTrackSize.x, form_->Width());
  EXPECT_EQ(info.ptMaxTrackSize.y, form_->Height());
  placement_->SetPreventResize(false);
  EXPECT_TRUE(form_->BorderIcons() & plat::biMaximize);
}

}  // namespace
}  // namespace storage
