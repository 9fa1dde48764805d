// The skin manager under Wine: where a skin name is looked for, what each
// property writer does, the announcements, and that a failed load leaves
// the skin before it and no flag set. Skin folders and packed files are
// written by each test into a folder of its own.
#include "skin/engine/xSkinManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "platform/text/CodePage.h"
#include "platform/win/Application.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Form.h"
#include "skin/engine/SkinMessages.h"
#include "skin/engine/xSkinManagerLoad.h"
#include "skin/engine/StoredSkinsBlob.h"
#include "skin/engine/zSkinPack.h"

namespace skin {
namespace {

namespace fs = std::filesystem;

// Builds a minimal Options.dat: a GLOBALINFO section with the version and author, and a BUTTON
// section, followed by `extra`; OptionsText("2.2") gives VERSION=2.2, which SkinInfo then reports
// as "2.2".
std::string OptionsText(const std::string& version, const std::string& extra = "") {
  return "[GLOBALINFO]\r\nVERSION=" + version + "\r\nAUTHOR=test\r\n[BUTTON]\r\nCOLOR=255\r\n" + extra;
}

std::vector<uint8_t> Bytes(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

// A one-entry packed skin holding only Options.dat; its version lets a test tell which source was
// loaded.
std::vector<uint8_t> PackedSkin(const std::string& version) {
  const PackedSkinEntry entries[] = {{"Options.dat", Bytes(OptionsText(version))}};
  return PackSkinEntries(entries);
}

void WriteFile(const fs::path& path, const std::vector<uint8_t>& bytes) {
  // Parent folders are created first so that nested names such as "Bad\\FACE.PNG" or
  // "X/Options.dat" can be written; binary mode keeps the CRLF line ends.
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A folder of skins that goes with the test.
class SkinFolder {
 public:
  explicit SkinFolder(const fs::path& root) : root_(root) { fs::create_directories(root_); }
  ~SkinFolder() {
    // Errors are ignored so that the destructor cannot throw when a file cannot be removed.
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }
  void AddPacked(const std::string& name, const std::string& version) {
    WriteFile(root_ / (name + ".skz"), PackedSkin(version));
  }
  void AddFolder(const std::string& name, const std::string& options) {
    WriteFile(root_ / name / "Options.dat", Bytes(options));
  }
  void AddFile(const std::string& name, const std::vector<uint8_t>& bytes) { WriteFile(root_ / name, bytes); }
  // Converted to an ANSI string because the manager takes narrow paths.
  std::string Path() const { return plat::WideToAnsi(root_.u16string()); }

 private:
  fs::path root_;
};

// Each call gives its own folder, built from the process id and a counter (qv-skins-<pid>-1, then
// -2, ...), so cases and concurrent test processes never share files.
fs::path TempRoot() {
  static int counter = 0;
  return fs::temp_directory_path() / ("qv-skins-" + std::to_string(GetCurrentProcessId()) + "-" +
                                      std::to_string(++counter));
}

class Manager : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each test needs its new manager to become the default; a manager that is still alive would
    // break that silently.
    ASSERT_EQ(DefaultManager(), nullptr) << "a manager of another test is still alive";
    manager_ = new TxSkinManager(nullptr);
  }
  void TearDown() override { plat::FreeComponent(manager_); }
  void AddStored(const std::string& name, const std::string& version) {
    TxStoredSkin* stored = manager_->InternalSkins().Add();
    stored->Name = name;
    stored->Data = PackedSkin(version);
  }

  TxSkinManager* manager_ = nullptr;
  // Fields are destroyed after TearDown has freed the manager, so the folder is removed only once
  // the manager is gone.
  SkinFolder skins_{TempRoot()};
};

TEST_F(Manager, ConstructorDefaults) {
  EXPECT_TRUE(manager_->IsDefault());
  EXPECT_TRUE(manager_->Active());
  EXPECT_EQ(manager_->SkinDirectory(), "c:\\Skins");
  EXPECT_EQ(manager_->SkinInfo(), "N/A");
  EXPECT_EQ(manager_->Version(), "6.13");
  EXPECT_EQ(manager_->SkinningRules(), kAllSkinningRules);
  EXPECT_TRUE(manager_->SkinnedPopups());
  EXPECT_TRUE(manager_->AllowGlowing());
  EXPECT_EQ(manager_->AnimEffects().SkinChanging.Time, 100);
  EXPECT_EQ(manager_->AnimEffects().DialogShow.Time, 0);
  EXPECT_EQ(manager_->AnimEffects().Buttons.Events, kAllBtnEvents);
  EXPECT_EQ(manager_->AnimEffects().Buttons.Manager, manager_);
  // Every third-party text starts as a single space, which gives a list of one line.
  for (int i = 0; i < kThirdPartyListCount; ++i) {
    EXPECT_EQ(manager_->ThirdParty().GetByIndex(i), " ") << i;
    EXPECT_EQ(manager_->ThirdPartyLists(i).Count(), 1) << i;
  }
  EXPECT_EQ(manager_->ThirdParty().GetByIndex(17), "");
  EXPECT_FALSE(manager_->SkinData().Active);
}

// Which source a name loads from; each source gives its own version.
TEST_F(Manager, LoadingPrecedence) {
  // The flags say which sources exist for the name "X"; each source carries a different version,
  // so info shows which one won.
  struct Case {
    bool packed, folder, storedNamed;
    const char* info;
    const char* nameAfter;
  } cases[] = {
      {true, true, true, "1.1", "X"},     // the packed file comes first
      {false, true, true, "2.2", "X"},    // then the folder
      {false, false, true, "3.3", "X"},   // then the stored skin of that name
      {false, false, false, "4.4", "First"},  // else the first stored skin, whose name it takes
  };
  int n = 0;
  for (const Case& c : cases) {
    SkinFolder folder(TempRoot());
    if (c.packed) folder.AddPacked("X", "1.1");
    if (c.folder) folder.AddFolder("X", OptionsText("2.2"));
    // Stored skins are reset in every case, so "First" is always the first stored skin and "X"
    // exists only when storedNamed is set.
    manager_->InternalSkins().Clear();
    AddStored("First", "4.4");
    if (c.storedNamed) AddStored("X", "3.3");
    manager_->SetSkinDirectory(folder.Path());
    manager_->SetSkinName("X");
    EXPECT_EQ(manager_->SkinInfo(), c.info) << "case " << n;
    EXPECT_EQ(manager_->SkinName(), c.nameAfter) << "case " << n;
    EXPECT_TRUE(manager_->SkinData().Active) << "case " << n;
    ++n;
  }
}

TEST_F(Manager, FolderSkinRecordsItsPathAndValues) {
  skins_.AddFolder("Blue", OptionsText("6.03"));
  manager_->SetSkinDirectory(skins_.Path());
  manager_->SetSkinName("Blue");
  // A folder skin's path is the directory plus the name plus a backslash, e.g. <root>\\Blue\\.
  EXPECT_EQ(manager_->SkinData().SkinPath, skins_.Path() + "\\Blue\\");
  EXPECT_EQ(manager_->SkinData().Author, "test");
  EXPECT_EQ(manager_->SkinInfo(), "6.03");
  EXPECT_GE(manager_->SectionIndexOf("BUTTON"), 0);
}

TEST_F(Manager, NoSkinAnywhereSwitchesActiveOffAndEmptiesTheTables) {
  skins_.AddFolder("Blue", OptionsText("6.03"));
  manager_->SetSkinDirectory(skins_.Path());
  manager_->SetSkinName("Blue");
  ASSERT_EQ(manager_->SkinInfo(), "6.03");
  int afterChange = 0;
  manager_->OnAfterChange = [&](plat::TPersistent*) { ++afterChange; };
  // With no folder, no packed file and no stored skin, the earlier skin is withdrawn, Active goes
  // off, and OnAfterChange still fires exactly once.
  manager_->SetSkinName("Nowhere");
  EXPECT_FALSE(manager_->Active());
  EXPECT_FALSE(manager_->SkinData().Active);
  EXPECT_EQ(manager_->SkinInfo(), "N/A");
  EXPECT_TRUE(manager_->Tables().Sections.empty());
  EXPECT_EQ(afterChange, 1);
}

TEST_F(Manager, StoredNameDifferingInCaseIsNotTheNamedOne) {
  AddStored("First", "4.4");
  AddStored("Blue", "3.3");
  manager_->SetSkinDirectory(skins_.Path());
  // Stored names are matched case-sensitively: "blue" misses "Blue", so the first stored skin
  // loads and its name replaces the one asked for.
  manager_->SetSkinName("blue");
  EXPECT_EQ(manager_->SkinName(), "First");
  EXPECT_EQ(manager_->SkinInfo(), "4.4");
}

// A relative directory is taken against the executable's folder, for the
// packed file as for the folder and the list, whatever the current folder.
TEST_F(Manager, RelativeSkinDirectoryIsResolvedOnceForEverySource) {
  const std::string relative = "qv-rel-skins-" + std::to_string(GetCurrentProcessId());
  // The skins sit beside the executable while the current folder points elsewhere, so only
  // resolution against the executable's folder can find them.
  SkinFolder besideExe(fs::path(plat::AnsiToWide(ExecutableFolder() + relative)));
  besideExe.AddPacked("X", "1.1");
  besideExe.AddFolder("X", OptionsText("2.2"));
  SkinFolder elsewhere(TempRoot());
  const fs::path before = fs::current_path();
  fs::current_path(plat::AnsiToWide(elsewhere.Path()));

  manager_->SetSkinDirectory(relative);
  EXPECT_EQ(manager_->ResolveSkinDirectory(), ExecutableFolder() + relative);
  manager_->SetSkinName("X");
  // The current folder is restored before the checks, which do not depend on it.
  fs::current_path(before);
  EXPECT_EQ(manager_->SkinInfo(), "1.1") << "the packed file beside the executable";
  // For a packed skin, SkinPath is the skin directory itself, not a folder named after the skin.
  EXPECT_EQ(manager_->SkinData().SkinPath, ExecutableFolder() + relative + "\\");
}

TEST_F(Manager, DamagedPackedFileCountsAsAbsent) {
  // X.skz fails to unpack, so the folder X wins with 2.2; Y.skz is not a packed skin and there is
  // no folder Y, so the first stored skin loads and its name is taken.
  skins_.AddFile("X.skz", Bytes("SKzf but nothing that unpacks"));
  skins_.AddFolder("X", OptionsText("2.2"));
  skins_.AddFile("Y.skz", Bytes("not a packed skin at all"));
  AddStored("First", "4.4");
  manager_->SetSkinDirectory(skins_.Path());
  manager_->SetSkinName("X");
  EXPECT_EQ(manager_->SkinInfo(), "2.2");
  manager_->SetSkinName("Y");
  EXPECT_EQ(manager_->SkinInfo(), "4.4");
  EXPECT_EQ(manager_->SkinName(), "First");
}

TEST_F(Manager, InactiveManagerOnlyStoresTheNameUntilActivated) {
  skins_.AddFolder("Blue", OptionsText("6.03"));
  manager_->SetSkinDirectory(skins_.Path());
  // While inactive, setting the name only stores it; turning Active on loads the stored name.
  manager_->SetActive(false);
  manager_->SetSkinName("Blue");
  EXPECT_EQ(manager_->SkinName(), "Blue");
  EXPECT_TRUE(manager_->Tables().Sections.empty());
  EXPECT_EQ(manager_->SkinInfo(), "N/A");
  manager_->SetActive(true);
  EXPECT_TRUE(manager_->SkinData().Active);
  EXPECT_EQ(manager_->SkinInfo(), "6.03");
}

TEST_F(Manager, HueOffsetReloadsFromTheStoredColoursWithoutAccumulating) {
  skins_.AddFolder("Blue", OptionsText("6.03"));
  manager_->SetSkinDirectory(skins_.Path());
  manager_->SetSkinName("Blue");
  const int section = manager_->SectionIndexOf("BUTTON");
  ASSERT_GE(section, 0);
  const TColor stored = manager_->Tables().Sections[section].Color;
  // Recolouring starts again from the skin's stored colours each time: an offset of 30 then 0
  // restores the original, and 30 again gives exactly the first shift rather than twice the shift.
  manager_->SetHueOffset(30);
  const TColor shifted = manager_->Tables().Sections[manager_->SectionIndexOf("BUTTON")].Color;
  EXPECT_NE(shifted, stored);
  manager_->SetHueOffset(0);
  EXPECT_EQ(manager_->Tables().Sections[manager_->SectionIndexOf("BUTTON")].Color, stored);
  manager_->SetHueOffset(30);
  EXPECT_EQ(manager_->Tables().Sections[manager_->SectionIndexOf("BUTTON")].Color, shifted);
}

TEST_F(Manager, HueOffsetWithoutASkinOnlyWaits) {
  // With no skin loaded, the value is kept and nothing is loaded.
  manager_->SetHueOffset(30);
  EXPECT_EQ(manager_->HueOffset(), 30);
  EXPECT_TRUE(manager_->Tables().Sections.empty());
}

// A load that throws leaves the skin before it, and no flag set.
TEST_F(Manager, ThrowingLoadClearsTheFlagsAndKeepsThePreviousSkin) {
  skins_.AddFolder("Good", OptionsText("6.03"));
  // EDIT's BORDERSMASK names FACE.PNG, and the replaced PNG decoder throws, so the load of Bad
  // fails partway; its fresh tables are dropped and Good stays in place.
  skins_.AddFolder("Bad", OptionsText("9.9", "[EDIT]\r\nBORDERSMASK=!FACE.PNG!1!0!0\r\n"));
  skins_.AddFile("Bad\\FACE.PNG", Bytes("png bytes"));
  manager_->SetSkinDirectory(skins_.Path());
  manager_->SetSkinName("Good");
  ASSERT_EQ(manager_->SkinInfo(), "6.03");
  SkinDecoders failing;
  failing.png = [](std::span<const uint8_t>) -> std::optional<SkinPixels> { throw std::runtime_error("decoder"); };
  manager_->SetDecoders(failing);

  EXPECT_THROW(manager_->SetSkinName("Bad"), std::runtime_error);
  EXPECT_FALSE(SkinLoading);
  EXPECT_FALSE(SkinApplying);
  EXPECT_FALSE(SkinRemoving);
  EXPECT_TRUE(manager_->SkinData().Active);
  EXPECT_EQ(manager_->SkinInfo(), "6.03");
  EXPECT_GE(manager_->SectionIndexOf("BUTTON"), 0);
  EXPECT_LT(manager_->SectionIndexOf("EDIT"), 0);

  // The hue change triggers a reload, and the throwing decoder is still installed, so that reload
  // throws too; SkinLoading must still end up cleared.
  EXPECT_THROW(manager_->SetHueOffset(30), std::runtime_error) << "a reload of a skin that now throws";
  EXPECT_FALSE(SkinLoading);
}

TEST_F(Manager, SecondManagerIsNotTheDefaultUntilSetSo) {
  auto* second = new TxSkinManager(nullptr);
  EXPECT_FALSE(second->IsDefault());
  // Switching the default off on a manager that is not the default changes nothing.
  second->SetIsDefault(false);
  EXPECT_FALSE(second->IsDefault());
  second->SetIsDefault(true);
  EXPECT_TRUE(second->IsDefault());
  EXPECT_FALSE(manager_->IsDefault());
  // Freeing the default manager leaves no default, even though another manager is still alive.
  plat::FreeComponent(second);
  EXPECT_EQ(DefaultManager(), nullptr) << "no other manager takes its place";
  manager_->SetIsDefault(false);  // no default: this one becomes it
  EXPECT_TRUE(manager_->IsDefault());
}

TEST_F(Manager, ListAvailableSkins) {
  skins_.AddFolder("beta", OptionsText("1"));
  // A folder without Options.dat is not a skin.
  WriteFile(fs::path(plat::AnsiToWide(skins_.Path())) / "NoOptions" / "readme.txt", Bytes("x"));
  skins_.AddPacked("Gamma", "1");
  skins_.AddPacked("delta.v2", "1");
  // "CAPS.SKZ" is not listed because the extension must be ".skz" exactly; "delta.v2" is listed as
  // "delta" (cut at the first "."), and ".hidden" is skipped.
  skins_.AddFile("CAPS.SKZ", PackedSkin("1"));
  skins_.AddPacked(".hidden", "1");
  AddStored("Zeta", "1");
  AddStored("alpha", "1");
  manager_->SetSkinDirectory(skins_.Path());
  struct Case {
    int types;
    std::vector<std::string> names;
  } cases[] = {
      {0, {"alpha", "beta", "Zeta"}},
      {1, {"alpha", "delta", "Gamma", "Zeta"}},
      {2, {"alpha", "beta", "delta", "Gamma", "Zeta"}},
  };
  for (const Case& c : cases) {
    plat::TStringList list;
    list.Add("left over");
    // The names are sorted ignoring case, yet the returned name is "Zeta", the first stored skin
    // added; the "left over" line disappears, so the list is cleared first.
    EXPECT_EQ(manager_->ListAvailableSkins(list, c.types), "Zeta") << c.types;
    std::vector<std::string> names;
    for (int i = 0; i < list.Count(); ++i) names.push_back(list.Strings(i));
    EXPECT_EQ(names, c.names) << c.types;
  }
  manager_->InternalSkins().Clear();
  plat::TStringList list;
  // With no stored skins, the first name comes from the directory: "beta", the only folder skin.
  const std::string first = manager_->ListAvailableSkins(list, 0);
  EXPECT_EQ(first, "beta");
}

TEST_F(Manager, CommonSectionsLoseTheirBlanksAndReload) {
  skins_.AddFolder("Blue", OptionsText("6.03"));
  manager_->SetSkinDirectory(skins_.Path());
  manager_->SetSkinName("Blue");
  plat::TStringList lines;
  lines.Add("[MY SECTION]");
  // Blanks are removed inside lines as well as at their ends: "[MY SECTION]" becomes "[MYSECTION]"
  // and "COLOR = 12 " becomes "COLOR=12", while ";" comment lines are kept unchanged; the reload
  // makes MYSECTION findable.
  lines.Add("COLOR = 12 ");
  lines.Add("; a comment stays as it is");
  manager_->SetCommonSections(lines);
  EXPECT_EQ(manager_->CommonSections().Strings(0), "[MYSECTION]");
  EXPECT_EQ(manager_->CommonSections().Strings(1), "COLOR=12");
  EXPECT_EQ(manager_->CommonSections().Strings(2), "; a comment stays as it is");
  EXPECT_GE(manager_->SectionIndexOf("MYSECTION"), 0);
}

TEST_F(Manager, DialogsSwitchFollowsTheRulesAndActive) {
  // The platform's latest-dialogs switch is off under all the rules, on when the rules are cut to
  // srStdForms, and on again when the manager is inactive, even with all the rules.
  manager_->SetSkinningRules(kAllSkinningRules);
  EXPECT_FALSE(plat::UseLatestCommonDialogs);
  manager_->SetSkinningRules(srStdForms);
  EXPECT_TRUE(plat::UseLatestCommonDialogs);
  manager_->SetSkinningRules(kAllSkinningRules);
  manager_->SetActive(false);
  EXPECT_TRUE(plat::UseLatestCommonDialogs);
}

// A window that records the skin commands it receives, with their LParam.
class Recorder {
 public:
  Recorder() {
    form_ = plat::NewForm<plat::TForm>(&plat::Application());
    // The hook runs before the form's own handling and returns false, so every message still
    // reaches the form; SMC_ISSKINNED queries are left out of the record.
    form_->AddMessageHook(plat::HookOrder::Before, [this](plat::TMessage& m) {
      if (m.Msg != SM_SKINCMD || SkinCmdCode(m.WParam) == SMC_ISSKINNED) return false;
      heard.emplace_back(SkinCmdCode(m.WParam), m.LParam);
      // Records whether SkinApplying was set at the moment the announcement arrived.
      if (SkinCmdCode(m.WParam) == SMC_SKINAPPLIED) applyingSeen = SkinApplying;
      return false;
    });
    // The window is created now so that it exists to hear the broadcast when the skin is applied.
    form_->HandleNeeded();
  }
  ~Recorder() { plat::FreeComponent(form_); }
  HWND Handle() { return form_->Handle(); }
  std::vector<std::pair<uint16_t, LPARAM>> heard;
  bool applyingSeen = false;

 private:
  plat::TForm* form_;
};

TEST_F(Manager, AnnouncesTheSkinAndWithdrawsIt) {
  skins_.AddFolder("Blue", OptionsText("6.03"));
  manager_->SetSkinDirectory(skins_.Path());
  Recorder recorder;
  manager_->SetSkinName("Blue");
  const LPARAM self = reinterpret_cast<LPARAM>(manager_);
  using Heard = std::vector<std::pair<uint16_t, LPARAM>>;
  // A load announces three commands in this order, each carrying the manager's address as LParam;
  // SkinApplying is set during the announcement and cleared after it.
  EXPECT_EQ(recorder.heard, (Heard{{SMC_SKINAPPLIED, self}, {SMC_ENDFADE, self}, {SMC_REPAINTSKIN, self}}));
  EXPECT_TRUE(recorder.applyingSeen);
  EXPECT_FALSE(SkinApplying);
  EXPECT_TRUE(manager_->HookInstalled());

  recorder.heard.clear();
  // Deactivating sends only SMC_SKINREMOVED, takes the window hook away and empties the tables.
  manager_->SetActive(false);
  EXPECT_EQ(recorder.heard, (Heard{{SMC_SKINREMOVED, self}}));
  EXPECT_FALSE(manager_->HookInstalled());
  EXPECT_TRUE(manager_->Tables().Sections.empty());
}

TEST_F(Manager, HotWindowHearsEnterAndLeaveWithTheManager) {
  Recorder first, second;
  const LPARAM self = reinterpret_cast<LPARAM>(manager_);
  manager_->SetHotWindow(first.Handle());
  manager_->SetHotWindow(first.Handle());  // the same window: nothing
  manager_->SetHotWindow(second.Handle());
  using Heard = std::vector<std::pair<uint16_t, LPARAM>>;
  // The first window hears enter once, despite being set twice, and then leave when the second
  // window takes over.
  EXPECT_EQ(first.heard, (Heard{{SMC_HOTENTER, self}, {SMC_HOTLEAVE, self}}));
  EXPECT_EQ(second.heard, (Heard{{SMC_HOTENTER, self}}));
  EXPECT_EQ(manager_->HotWindow(), second.Handle());
}

TEST_F(Manager, ThemeChangeIsSwallowedWhilePopupsAreSkinned) {
  HWND app = plat::Application().Handle();
  // The manager's hook takes it: the application's own handling never runs.
  int seen = 0;
  // The test's main-window hook sees WM_THEMECHANGED only when the manager's hook lets it pass,
  // which happens once SkinnedPopups is off.
  const int id = plat::Application().HookMainWindow([&](plat::TMessage& m) {
    if (m.Msg == WM_THEMECHANGED) ++seen;
    return false;
  });
  SendMessageW(app, WM_THEMECHANGED, 0, 0);
  EXPECT_EQ(seen, 0);
  manager_->SetSkinnedPopups(false);
  SendMessageW(app, WM_THEMECHANGED, 0, 0);
  EXPECT_EQ(seen, 1);
  plat::Application().UnhookMainWindow(id);
}

TEST(StoredSkins, FilledFromABlob) {
  TxSkinManager manager(nullptr);
  const std::vector<uint8_t> data = PackedSkin("6.03");
  // The name is given as UTF-8 with non-ASCII bytes and is expected back converted to the ANSI
  // code page.
  const StoredSkinsBlobEntry entries[] = {{"SteelBlue (\xD0\xB2\xD0\xBD)", data}};
  manager.InternalSkins().AddFromBlob(WriteStoredSkinsBlob(entries));
  ASSERT_EQ(manager.InternalSkins().Count(), 1);
  EXPECT_EQ(manager.InternalSkins().Items(0)->Name, plat::Utf8ToAnsi("SteelBlue (\xD0\xB2\xD0\xBD)"));
  EXPECT_EQ(manager.InternalSkins().Items(0)->Data, data);
  // A blob of only those four bytes is rejected with an exception, and no skin is added from it.
  EXPECT_THROW(manager.InternalSkins().AddFromBlob(Bytes("QVSS")), EStoredSkinsError);
  EXPECT_EQ(manager.InternalSkins().Count(), 1);
}

}  // namespace
}  // namespace skin
