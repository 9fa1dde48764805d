// Tests of the debt database and journal writer: file contents after a run of
// operations, the journal's length, broken and busy files, and two writers.
#include "console/ArrearsLog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <thread>
#include <vector>

#include "platform/core/FormatSettings.h"
#include "platform/core/Variant.h"
#include "platform/io/Stream.h"
#include "platform/text/CodePage.h"
#include "xml/XmlStore.h"

namespace console {
namespace {

namespace fs = std::filesystem;
using plat::Ansi;

// Element names of two wallets. The header says a row's name is "_" plus the GUID without braces,
// and the tests find wallets by these names.
constexpr char kGuidA[] = "_6F9619FF-8B86-D011-B42D-00C04FC964FF";
constexpr char kGuidB[] = "_0B3C1D2E-1111-2222-3333-444455556666";

// Reads a whole file as raw bytes. A missing file gives an empty string, so byte-for-byte
// comparisons also catch a file that was removed.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Binary mode keeps "\r\n" and "\n" as given. The temporary stream closes at the end of the
// statement, before the code under test opens the file.
void WriteAll(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// Reads a saved file into a fresh document with its own name table. The tests use it on the binary
// files the writer makes, and Xml() then renders them as text for comparison.
xml::Ptr<xml::IXmlDocument> Load(const std::string& path) {
  auto document = xml::NewXmlDocument({}, "1.0", {}, xml::NewXmlNameTable(4096));
  document->LoadFromFile(path);
  return document;
}

// Takes name, login and group in that order and puts them into TUserParam's own order (GUID,
// Group, UserName, Login, Sum, Kind). All are strings, so mixing up the two orders swaps fields
// without a compile error.
TUserParam User(const char* guid, const std::string& name, const std::string& login, const std::string& group,
                long double sum, uint8_t kind) {
  return TUserParam{guid, group, name, login, sum, kind};
}

// Each test gets a fresh folder, a clock that steps one second per reading, and fixed currency
// formats, so file contents and journal texts can be compared exactly.
class ArrearsLogFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test name and a random number keep tests and runs from sharing a folder. The remove_all
    // clears a leftover folder of the same name.
    dir_ = fs::temp_directory_path() /
           ("qv-arrears-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
            std::to_string(std::random_device{}()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    target_.DataDBArrears = (dir_ / "Arrears.dba").string();
    target_.OpLog = (dir_ / "Log.dbl").string();
    target_.AdminID = "Operator";
    // Every reading of the clock is one second after the one before,
    // starting at 12.12.2026 05:30:00.
    target_.Now = [this] { return start_ + (readings_++) / 86400.0; };
    // From here to the end of SetUp, the name fs means the global format settings, not the
    // std::filesystem alias. These values shape how "%m" prints amounts in the expected journal
    // texts; JournalTextPerKind sets the same ones.
    auto& fs = plat::GlobalFormatSettings();
    fs.currencyString = Ansi("руб.");
    fs.currencyFormat = 3;
    fs.negCurrencyFormat = 8;
    fs.currencyDecimals = 2;
    fs.decimalSeparator = ',';
    fs.thousandSeparator = ' ';
  }
  // Errors are swallowed so that a folder that cannot be removed does not fail a test that already
  // passed.
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }

  // The folder's files other than the lock files, which stay by design.
  std::vector<std::string> DataFiles() const {
    // Sorted so that comparisons do not depend on the order in which the directory lists its
    // entries.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) {
      if (entry.path().extension() != ".lck") names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  // As a member, it is built with the fixture, before SetUp changes the global settings.
  plat::FormatSettingsGuard formats_;
  fs::path dir_;
  TRecordTarget target_;
  // The first clock reading. readings_ counts the readings made so far, so a test can check
  // whether the clock was read at all.
  const plat::TDateTime start_ = plat::EncodeDateTime({2026, 12, 12, 5, 30, 0, 0});
  int readings_ = 0;
};

TEST_F(ArrearsLogFiles, DebtDatabaseAfterThreeCreditTopUps) {
  WriteUserRecord(kRecordDebt, User(kGuidA, Ansi("Иванов"), "ivanov", Ansi("Бухгалтерия"), 150.5, 0), target_);
  // A new wallet may start below zero.
  WriteUserRecord(kRecordDebt, User(kGuidB, Ansi("Петров"), "petrov", "VIP", -20, 0), target_);
  // The second top-up adds up; the wallet keeps the names it was made with.
  target_.AdminID = "Second";
  WriteUserRecord(kRecordDebt, User(kGuidA, Ansi("Другое имя"), "other", "Other", 49.25, 0), target_);

  // rfind(..., 0) == 0 checks that the file starts with the binary signature. The writer saves
  // binary XML even though the test compares the content as text.
  ASSERT_EQ(ReadAll(target_.DataDBArrears).rfind(xml::BinaryXmlSignature, 0), 0u);
  // In each history entry, the element name and the Date attribute come from two clock readings
  // one second apart, so each debt record reads the clock twice. The first wallet totals 150.5 +
  // 49.25 = 199.75, and its second write leaves UserName, Login and Group as the first write set
  // them.
  const std::string expected = Ansi(
      "<?xml version=\"1.0\" encoding=\"Windows-1251\"?>\r\n"
      "<Arrears>\r\n"
      "\t<_6F9619FF-8B86-D011-B42D-00C04FC964FF Arrears=\"199.75\" UserName=\"Иванов\" Login=\"ivanov\""
      " Group=\"Бухгалтерия\">\r\n"
      "\t\t<_121226053000 AdminID=\"Operator\" Arrears=\"150.5\" Date=\"12.12.2026 05:30:01\"/>\r\n"
      "\t\t<_121226053004 AdminID=\"Second\" Arrears=\"49.25\" Date=\"12.12.2026 05:30:05\"/>\r\n"
      "\t</_6F9619FF-8B86-D011-B42D-00C04FC964FF>\r\n"
      "\t<_0B3C1D2E-1111-2222-3333-444455556666 Arrears=\"-20\" UserName=\"Петров\" Login=\"petrov\" Group=\"VIP\">\r\n"
      "\t\t<_121226053002 AdminID=\"Operator\" Arrears=\"-20\" Date=\"12.12.2026 05:30:03\"/>\r\n"
      "\t</_0B3C1D2E-1111-2222-3333-444455556666>\r\n"
      "</Arrears>");
  const auto document = Load(target_.DataDBArrears);
  EXPECT_EQ(document->Xml(), expected);
  // The amounts stay typed numbers in the binary file, the names texts.
  const auto wallet = document->DocumentElement()->FindElement(kGuidA);
  EXPECT_EQ(wallet->AttrType("Arrears"), plat::varDouble);
  EXPECT_EQ(wallet->AttrType("Login"), plat::varString);
  // Item(1) is the wallet's second history entry, the one added to a wallet that already existed.
  EXPECT_EQ(wallet->ChildNodes()->Item(1)->AttrType("Arrears"), plat::varDouble);
  EXPECT_EQ(wallet->ChildNodes()->Item(1)->AttrType("Date"), plat::varString);
  // Only the database file is made. Lock files are left out by DataFiles.
  EXPECT_EQ(DataFiles(), std::vector<std::string>{"Arrears.dba"});
}

TEST_F(ArrearsLogFiles, JournalAfterTopUpPasswordChangeAndReset) {
  WriteUserRecord(kRecordJournal, User(kGuidA, Ansi("Иванов"), "ivanov", Ansi("Бухгалтерия"), 1234.5, 0), target_);
  WriteUserRecord(kRecordJournal, User(kGuidB, Ansi("Петров"), "petrov", "VIP", 0, 1), target_);
  WriteUserRecord(kRecordJournal, User(kGuidA, Ansi("Иванов"), "ivanov", Ansi("Бухгалтерия"), 0, 2), target_);

  ASSERT_EQ(ReadAll(target_.OpLog).rfind(xml::BinaryXmlSignature, 0), 0u);
  // Each journal entry also takes two clock readings. "%m" prints 1234.5 with the fixture's
  // separators and currency text, and the quotes in the reset text become &quot; inside the
  // attribute.
  const std::string expected = Ansi(
      "<?xml version=\"1.0\" encoding=\"Windows-1251\"?>\r\n"
      "<Log>\r\n"
      "\t<_121226053000 DateTime=\"12.12.2026 05:30:01\" AdminID=\"Operator\" Group=\"Бухгалтерия\" Name=\"Иванов\""
      " Login=\"ivanov\" Log=\"Добавлено на счёт 1 234,50 руб.\"/>\r\n"
      "\t<_121226053002 DateTime=\"12.12.2026 05:30:03\" AdminID=\"Operator\" Group=\"VIP\" Name=\"Петров\""
      " Login=\"petrov\" Log=\"Изменён пароль\"/>\r\n"
      "\t<_121226053004 DateTime=\"12.12.2026 05:30:05\" AdminID=\"Operator\" Group=\"Бухгалтерия\" Name=\"Иванов\""
      " Login=\"ivanov\" Log=\"Пароль сброшен в &quot;60817&quot;\"/>\r\n"
      "</Log>");
  EXPECT_EQ(Load(target_.OpLog)->Xml(), expected);
  EXPECT_EQ(DataFiles(), std::vector<std::string>{"Log.dbl"});
}

TEST_F(ArrearsLogFiles, KindsOtherThanDebtAndJournalWriteNothing) {
  // Here 2 is a record kind, not TUserParam::kPasswordReset. As a record kind it is neither
  // kRecordDebt nor kRecordJournal, so no file is made, and readings_ staying 0 shows the clock is
  // not read either.
  for (const uint8_t kind : {uint8_t{2}, uint8_t{255}}) {
    WriteUserRecord(kind, User(kGuidA, "a", "b", "c", 5, 0), target_);
  }
  EXPECT_TRUE(DataFiles().empty());
  EXPECT_EQ(readings_, 0);
}

TEST_F(ArrearsLogFiles, TextFilesOfAnotherToolAreReadAndRewrittenAsBinary) {
  struct Case {
    uint8_t kind;
    std::string path;
    const char* root;
  };
  for (const Case& c :
       {Case{kRecordDebt, target_.DataDBArrears, "Arrears"}, Case{kRecordJournal, target_.OpLog, "Log"}}) {
    SCOPED_TRACE(c.root);
    // A plain text file, as another program might leave it, with one entry already under the root.
    WriteAll(c.path, std::string("<?xml version=\"1.0\"?>\n<") + c.root +
                         ">\n  <_Old Arrears=\"7\" Login=\"old\"/>\n</" + c.root + ">\n");
    WriteUserRecord(c.kind, User(kGuidA, "n", "new", "g", 3, 0), target_);
    // After one write, the file is binary and keeps the old entry first, with the new record
    // appended after it: two children in all.
    ASSERT_EQ(ReadAll(c.path).rfind(xml::BinaryXmlSignature, 0), 0u);
    const auto root = Load(c.path)->DocumentElement();
    ASSERT_EQ(root->NodeName(), c.root);
    const auto children = root->ChildNodes();
    ASSERT_EQ(children->Count(), 2);
    EXPECT_EQ(children->Item(0)->NodeName(), "_Old");
    EXPECT_EQ(children->Item(0)->AttrText("Login"), "old");
    EXPECT_EQ(children->Item(1)->AttrText("Login"), "new");
  }
}

TEST_F(ArrearsLogFiles, JournalKeepsAtMostOneThousandAndOneEntries) {
  struct Case {
    int before;
    int after;
    const char* firstLogAfter;
  };
  // The journal grows to 1001 entries. Once it holds more than kJournalKeep (1000) before an
  // append, its first entry is dropped, so 1001 stays 1001 and 1005 stays 1005: one entry goes per
  // append, not enough to get back down to the limit.
  for (const Case& c : {Case{999, 1000, "0"}, Case{1000, 1001, "0"}, Case{1001, 1001, "1"}, Case{1005, 1005, "1"}}) {
    SCOPED_TRACE(c.before);
    // Builds the starting journal directly with the XML store, so setting it up uses no clock
    // readings or locks.
    auto journal = xml::NewXmlDocument("Log", "1.0", "Windows-1251", xml::NewXmlNameTable(4096));
    for (int i = 0; i < c.before; ++i) {
      journal->DocumentElement()->AppendElement("_010126000000")->SetAttrText("Log", std::to_string(i));
    }
    journal->SaveBinaryToFile(target_.OpLog, 0);

    WriteUserRecord(kRecordJournal, User(kGuidA, "n", "l", "g", 0, 1), target_);
    const auto entries = Load(target_.OpLog)->DocumentElement()->ChildNodes();
    ASSERT_EQ(entries->Count(), c.after);
    EXPECT_EQ(entries->Item(0)->AttrText("Log"), c.firstLogAfter);
    // Item(after - 2) is the last old entry. It shows that only the first entry was removed and
    // the rest kept their order.
    EXPECT_EQ(entries->Item(c.after - 2)->AttrText("Log"), std::to_string(c.before - 1));
    EXPECT_EQ(entries->Item(c.after - 1)->AttrText("Log"), Ansi("Изменён пароль"));
  }
}

TEST_F(ArrearsLogFiles, BrokenFileRaisesAndStaysByteForByte) {
  const std::string binaryHead(xml::BinaryXmlSignature);
  struct Case {
    const char* what;
    std::string bytes;
  };
  // Every case, including an empty file and one of blanks only, must make the write raise rather
  // than start a new document over the bytes.
  const std::vector<Case> cases = {
      {"unclosed text", "<?xml version=\"1.0\"?><Log><_010126000000 Log=\"x\"/>"},
      {"bad attribute", "<Arrears><_A Arrears=\"1></Arrears>"},
      {"cut binary", binaryHead + std::string("\x03\x00\x00\x00\x01", 5)},
      {"empty", ""},
      {"blanks only", "  \r\n  "},
  };
  for (const uint8_t kind : {kRecordDebt, kRecordJournal}) {
    const std::string& path = kind == kRecordDebt ? target_.DataDBArrears : target_.OpLog;
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (kind == kRecordDebt ? " debt" : " journal"));
      WriteAll(path, c.bytes);
      EXPECT_THROW(WriteUserRecord(kind, User(kGuidA, "n", "l", "g", 1, 0), target_), plat::Exception);
      // The bytes are unchanged and the folder holds only the data file, so a failed write leaves
      // no partial or temporary file behind.
      EXPECT_EQ(ReadAll(path), c.bytes);
      EXPECT_EQ(DataFiles().size(), 1u);  // no temporary file left behind
      // Removed so that the next case starts from its own bytes.
      fs::remove(path);
    }
  }
}

TEST_F(ArrearsLogFiles, FailureBetweenLoadAndSaveLeavesTheFile) {
  WriteUserRecord(kRecordDebt, User(kGuidA, "n", "l", "g", 10, 0), target_);
  WriteUserRecord(kRecordJournal, User(kGuidA, "n", "l", "g", 10, 0), target_);
  const std::string debt = ReadAll(target_.DataDBArrears);
  const std::string journal = ReadAll(target_.OpLog);
  // The clock is read after the file was loaded and changed in memory, so a throwing clock fails
  // the write between load and save. Both files must keep their earlier bytes.
  target_.Now = []() -> plat::TDateTime { throw plat::EConvertError("clock failed"); };
  EXPECT_THROW(WriteUserRecord(kRecordDebt, User(kGuidA, "n", "l", "g", 5, 0), target_), plat::EConvertError);
  EXPECT_THROW(WriteUserRecord(kRecordJournal, User(kGuidA, "n", "l", "g", 5, 0), target_), plat::EConvertError);
  EXPECT_EQ(ReadAll(target_.DataDBArrears), debt);
  EXPECT_EQ(ReadAll(target_.OpLog), journal);
  // The lock went with the failed call: the next writer is not kept waiting.
  target_.Now = [] { return 46000.0; };
  // With a zero wait, the write would fail at once if the failed calls had left the lock held. The
  // total is 10 + 5 = 15 because the failed 5s were never saved.
  target_.LockWait = std::chrono::milliseconds(0);
  WriteUserRecord(kRecordDebt, User(kGuidA, "n", "l", "g", 5, 0), target_);
  EXPECT_DOUBLE_EQ(Load(target_.DataDBArrears)->DocumentElement()->FindElement(kGuidA)->AttrFloat("Arrears"), 15.0);
}

#ifdef _WIN32
TEST_F(ArrearsLogFiles, SaveThatCannotReplaceTheFileLeavesIt) {
  for (const uint8_t kind : {kRecordDebt, kRecordJournal}) {
    const std::string& path = kind == kRecordDebt ? target_.DataDBArrears : target_.OpLog;
    WriteUserRecord(kind, User(kGuidA, "n", "l", "g", 10, 0), target_);
    const std::string before = ReadAll(path);
    // Another program opens the file after it was read, so the save cannot
    // put the new file in its place.
    std::unique_ptr<plat::TFileStream> other;
    // The file is opened exclusively on the first clock reading, which comes after the writer has
    // read the file. So only the save runs into it, and it must raise.
    target_.Now = [&]() -> plat::TDateTime {
      if (!other)
        other = std::make_unique<plat::TFileStream>(path, plat::FileMode::OpenRead, plat::FileShare::Exclusive);
      return 46000.0;
    };
    EXPECT_THROW(WriteUserRecord(kind, User(kGuidA, "n", "l", "g", 5, 0), target_), plat::Exception);
    // The other handle is closed before the check so that the file can be read again.
    other.reset();
    EXPECT_EQ(ReadAll(path), before);
  }
  // No temporary file is left beside either data file.
  EXPECT_EQ(DataFiles(), (std::vector<std::string>{"Arrears.dba", "Log.dbl"}));
}
#endif

TEST_F(ArrearsLogFiles, BusyFileIsWaitedForWithinTheBound) {
  WriteUserRecord(kRecordJournal, User(kGuidA, "n", "l", "g", 0, 1), target_);
  const std::string before = ReadAll(target_.OpLog);
  {
    // The lock another console would hold, kept for this block only.
    const TDataFileLock other(target_.OpLog);
    target_.LockWait = std::chrono::milliseconds(150);
    const auto started = std::chrono::steady_clock::now();
    try {
      WriteUserRecord(kRecordJournal, User(kGuidA, "n", "l", "g", 0, 1), target_);
      ADD_FAILURE() << "a held journal was written";
    } catch (const EDataFileBusy& e) {
      EXPECT_NE(e.Message().find(target_.OpLog), std::string::npos) << e.Message();
    }
    // The writer waited the full LockWait before giving up, and the busy error names the data
    // file.
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(150));
    EXPECT_EQ(ReadAll(target_.OpLog), before);
  }
  // Released part-way through the wait: the writer goes on.
  auto other = std::make_unique<TDataFileLock>(target_.OpLog);
  // The lock is released from another thread after 100 ms, well within the 10 s wait, so the
  // writer must take it and go on rather than fail.
  std::thread release([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    other.reset();
  });
  target_.LockWait = std::chrono::milliseconds(10000);
  WriteUserRecord(kRecordJournal, User(kGuidA, "n", "l", "g", 0, 2), target_);
  release.join();
  // Two entries: the first write of this test and this one. The failed write added nothing.
  EXPECT_EQ(Load(target_.OpLog)->DocumentElement()->ChildNodes()->Count(), 2);
}

// A record made ready ahead finds whatever would keep it from being saved:
// its constructor raises and the file stays as it was.
TEST_F(ArrearsLogFiles, PendingRecordFindsWhatWouldStopItsSave) {
  WriteUserRecord(kRecordJournal, User(kGuidA, "n", "l", "g", 0, 1), target_);
  const std::string before = ReadAll(target_.OpLog);
  const TUserParam entry = User(kGuidA, "n", "l", "g", 0, 1);
  {
    SCOPED_TRACE("another program reads the journal and denies writing");
    // A reader that denies writing. The pending record opens the file with a handle able to write,
    // so its constructor raises EFOpenError before anything is changed.
    const plat::TFileStream reader(target_.OpLog, plat::FileMode::OpenRead, plat::FileShare::DenyWrite);
    EXPECT_THROW(TPendingRecord(kRecordJournal, entry, target_), plat::EFOpenError);
  }
  {
    SCOPED_TRACE("a folder by the debt database's name");
    // A folder where the debt file should be makes the constructor fail with EFCreateError. The
    // folder is removed again so that DataFiles sees only the journal.
    fs::create_directories(target_.DataDBArrears);
    EXPECT_THROW(TPendingRecord(kRecordDebt, User(kGuidA, "n", "l", "g", 1, 0), target_), plat::EFCreateError);
    fs::remove(target_.DataDBArrears);
  }
  EXPECT_EQ(ReadAll(target_.OpLog), before);
  EXPECT_EQ(DataFiles(), std::vector<std::string>{"Log.dbl"});
}

// Until it is saved or dropped, a pending record holds its file against
// other writers; dropped unsaved, it leaves the file as it was.
TEST_F(ArrearsLogFiles, PendingRecordHoldsTheFileUntilSavedOrDropped) {
  WriteUserRecord(kRecordJournal, User(kGuidA, "n", "l", "g", 0, 1), target_);
  const std::string before = ReadAll(target_.OpLog);
  target_.LockWait = std::chrono::milliseconds(0);
  {
    const TPendingRecord pending(kRecordJournal, User(kGuidA, "n", "l", "g", 0, 2), target_);
    // With a zero wait, any other lock on the journal fails at once as busy while pending is
    // alive.
    EXPECT_THROW(TDataFileLock(target_.OpLog, std::chrono::milliseconds(0)), EDataFileBusy);
  }
  EXPECT_EQ(ReadAll(target_.OpLog), before) << "dropped unsaved";
  TPendingRecord pending(kRecordJournal, User(kGuidA, "n", "l", "g", 0, 2), target_);
  pending.Save();
  // Another lock is taken at once after Save, so Save released the file. That temporary lock is
  // dropped at the end of the statement.
  EXPECT_NO_THROW(TDataFileLock(target_.OpLog, std::chrono::milliseconds(0))) << "let go once saved";
  pending.Save();  // a second save writes nothing more
  // Two entries in all show that the second Save added nothing.
  EXPECT_EQ(Load(target_.OpLog)->DocumentElement()->ChildNodes()->Count(), 2);
}

// A lock file that cannot be made will not come free by waiting: the
// failure is told at once with the system's reason, never as a busy file.
TEST_F(ArrearsLogFiles, LockThatCannotBeCreatedIsReportedAtOnce) {
  const fs::path lockAsFolder = dir_ / "Log.dbl.lck";
  const struct {
    const char* what;
    std::string dataFile;
  } cases[] = {
      {"the folder is missing", (dir_ / "no-such-folder" / "Log.dbl").string()},
      {"the lock's name is a folder", (dir_ / "Log.dbl").string()},
  };
  // A folder named like the lock file for Log.dbl, so the second case cannot make its lock. The
  // first case fails because its parent folder does not exist.
  fs::create_directories(lockAsFolder);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    target_.OpLog = c.dataFile;
    // The full default wait. A lock failure treated as busy would spend it, which the elapsed-time
    // check below rules out.
    target_.LockWait = TDataFileLock::kDefaultWait;
    const auto started = std::chrono::steady_clock::now();
    try {
      WriteUserRecord(kRecordJournal, User(kGuidA, "n", "l", "g", 0, 1), target_);
      ADD_FAILURE() << "written";
    } catch (const EDataFileBusy& e) {
      ADD_FAILURE() << "told as busy: " << e.Message();
    } catch (const plat::EFileStreamError& e) {
      // The error names the lock file, whose name LockFileName derives from the data file's,
      // rather than reporting the data file as busy.
      EXPECT_NE(e.Message().find(TDataFileLock::LockFileName(c.dataFile)), std::string::npos) << e.Message();
      EXPECT_EQ(e.Message().find(Ansi("занят")), std::string::npos) << e.Message();
    }
    EXPECT_LT(std::chrono::steady_clock::now() - started, TDataFileLock::kDefaultWait) << "waited for nothing";
    // A failure at the lock stage means the data file is never created.
    EXPECT_FALSE(fs::exists(c.dataFile));
  }
}

TEST_F(ArrearsLogFiles, TwoWritersAtOnceLoseNoRecord) {
  constexpr int kEach = 40;
  std::atomic<int> go{0};
  auto writer = [&](int who) {
    // Each writer copies the target and uses a fixed clock, so every record of both writers gets
    // the same time stamp and element name. The history count below then shows that same-named
    // entries are all kept.
    TRecordTarget mine = target_;
    mine.Now = [] { return 46000.25; };
    // A start barrier for two: each thread counts itself in and spins until both have, so their
    // writes overlap.
    ++go;
    while (go.load() < 2) std::this_thread::yield();
    try {
      for (int i = 0; i < kEach; ++i) {
        const std::string login = "w" + std::to_string(who) + "-" + std::to_string(i);
        WriteUserRecord(kRecordDebt, User(kGuidA, "n", login, "g", 1.25, 0), mine);
        WriteUserRecord(kRecordJournal, User(kGuidA, "n", login, "g", 1.25, 0), mine);
      }
    } catch (const plat::Exception& e) {
      ADD_FAILURE() << "writer " << who << ": " << e.Message();
    }
  };
  std::thread first(writer, 0), second(writer, 1);
  first.join();
  second.join();

  const auto journal = Load(target_.OpLog)->DocumentElement()->ChildNodes();
  // 2 × 40 = 80 entries, so no save overwrote the other writer's entry.
  ASSERT_EQ(journal->Count(), 2 * kEach);
  std::vector<std::string> logins;
  for (int i = 0; i < journal->Count(); ++i) logins.push_back(journal->Item(i)->AttrText("Login"));
  for (int who = 0; who < 2; ++who) {
    // Each writer's entries are all there, in the order it wrote them.
    std::vector<std::string> own;
    for (const auto& login : logins) {
      // rfind(prefix, 0) == 0 is a starts-with test, and "w0-" cannot match the other writer's
      // logins.
      if (login.rfind("w" + std::to_string(who) + "-", 0) == 0) own.push_back(login);
    }
    ASSERT_EQ(own.size(), static_cast<size_t>(kEach));
    for (int i = 0; i < kEach; ++i) EXPECT_EQ(own[i], "w" + std::to_string(who) + "-" + std::to_string(i));
  }
  const auto wallet = Load(target_.DataDBArrears)->DocumentElement()->FindElement(kGuidA);
  ASSERT_TRUE(wallet);
  // 80 top-ups of 1.25 make 100.
  EXPECT_DOUBLE_EQ(wallet->AttrFloat("Arrears"), 2 * kEach * 1.25);
  EXPECT_EQ(wallet->ChildNodes()->Count(), 2 * kEach);
}

TEST(ArrearsLogTexts, TimeStampsInBothForms) {
  struct Case {
    plat::DateTimeParts when;
    const char* name;
    const char* text;
  };
  // The name shows day, month, the year's last two digits and the time with no separators, while
  // the text shows the full year. The milliseconds of the second case appear in neither.
  for (const Case& c : {Case{{2009, 1, 5, 7, 8, 9, 0}, "_050109070809", "05.01.2009 07:08:09"},
                        Case{{2026, 12, 31, 23, 59, 58, 400}, "_311226235958", "31.12.2026 23:59:58"},
                        Case{{1999, 10, 1, 0, 0, 0, 0}, "_011099000000", "01.10.1999 00:00:00"}}) {
    SCOPED_TRACE(c.text);
    const plat::TDateTime value = plat::EncodeDateTime(c.when);
    EXPECT_EQ(TimeStampName(value), c.name);
    EXPECT_EQ(TimeStampText(value), c.text);
  }
}

TEST(ArrearsLogTexts, JournalTextPerKind) {
  // This test has no fixture, so it sets its own formats. The guard is made first, before the
  // settings change.
  plat::FormatSettingsGuard guard;
  auto& fs = plat::GlobalFormatSettings();
  fs.currencyString = Ansi("руб.");
  fs.currencyFormat = 3;
  fs.negCurrencyFormat = 8;
  fs.currencyDecimals = 2;
  fs.decimalSeparator = ',';
  fs.thousandSeparator = ' ';
  struct Case {
    uint8_t kind;
    long double sum;
    std::string text;
  };
  // Kind 3 has no text, a negative top-up prints with a minus sign, and kinds 1 and 2 ignore the
  // sum.
  for (const Case& c :
       {Case{0, 1500.5, Ansi("Добавлено на счёт 1 500,50 руб.")}, Case{0, -3, Ansi("Добавлено на счёт -3,00 руб.")},
        Case{1, 99, Ansi("Изменён пароль")}, Case{2, 99, Ansi("Пароль сброшен в \"60817\"")}, Case{3, 99, ""}}) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(JournalText(User(kGuidA, "n", "l", "g", c.sum, c.kind)), c.text);
  }
}

TEST(ArrearsLogTexts, LocalClockIsNearTheSystemClock) {
  const plat::TDateTime now = LocalNow();
  // The system time is read just after LocalNow and converted with the C library, then compared
  // within a small margin.
  const std::time_t seconds = std::time(nullptr);
  std::tm local{};
#ifdef _WIN32
  localtime_s(&local, &seconds);
#else
  localtime_r(&seconds, &local);
#endif
  // tm_year counts from 1900 and tm_mon from 0. tm_sec may reach 60 at a leap second, so it is
  // capped at 59 to stay in the usual 0–59 range.
  const plat::TDateTime expected = plat::EncodeDateTime({local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                                                         local.tm_hour, local.tm_min, std::min(local.tm_sec, 59), 0});
  // Five seconds of slack, written in days.
  EXPECT_NEAR(now, expected, 5.0 / 86400);
}

}  // namespace
}  // namespace console
