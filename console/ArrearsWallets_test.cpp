// Tests of the wallet rows, cent rounding, the write-off amount and the
// saving of pending write-offs into a debt database written by the test.
#include "console/ArrearsWallets.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "platform/core/FormatSettings.h"
#include "platform/text/CodePage.h"

namespace console {
namespace {

namespace fs = std::filesystem;
using plat::Ansi;

// Element names of Petr's and Anna's wallets in SampleDatabase, used to find their elements and to
// aim write-offs at them.
constexpr char kPetr[] = "_6F9619FF-8B86-D011-B42D-00C04FC964FF";
constexpr char kAnna[] = "_0B3C1D2E-1111-2222-3333-444455556666";

// Reads the file's bytes unchanged, so a test can check how a save begins, that the history
// survived, or that a failed save left every byte as it was.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Two wallets: Petr owes 30 after one top-up, Anna owes nothing.
std::string SampleDatabase() {
  // Ansi turns the UTF-8 literal into single-byte text, the form the row texts and the declared
  // Windows-1251 encoding expect; Petr's one history entry is his top-up of 30.
  return Ansi(u8"<?xml version=\"1.0\" encoding=\"Windows-1251\"?>\n<Arrears>"
              u8"<_6F9619FF-8B86-D011-B42D-00C04FC964FF Arrears=\"30\" UserName=\"Пётр\" Login=\"petr\" Group=\"Зал\">"
              u8"<_010224101500 AdminID=\"Desk\" Arrears=\"30\" Date=\"01.02.2024 10:15:00\"/>"
              u8"</_6F9619FF-8B86-D011-B42D-00C04FC964FF>"
              u8"<_0B3C1D2E-1111-2222-3333-444455556666 Arrears=\"0\" UserName=\"Анна\" Login=\"anna\" Group=\"VIP\"/>"
              u8"</Arrears>");
}

// Sets the process-wide currency format so amounts come out as the expectations spell them: two
// decimals, a comma, a space between thousands and the currency string after the number, so 30
// shows as "30,00 руб.".
class WalletFormat : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& format = plat::GlobalFormatSettings();
    format.currencyString = Ansi(u8"руб.");
    format.currencyFormat = 3;
    format.currencyDecimals = 2;
    format.decimalSeparator = ',';
    format.thousandSeparator = ' ';
  }

 private:
  // Constructed with the fixture, before SetUp changes the settings it guards.
  plat::FormatSettingsGuard guard_;
};

// Each case holds x and the expected result times 100. 30.0 - 1.10 and 0.285 are stored just below
// 28.9 and the half at 28.5 cents, yet must give 2890 and 29; 1.005 and 2.675 test the same at
// other magnitudes. -0.005 goes up to 0 while -0.006 goes down to -1, so halves round toward plus
// infinity, and 1e9 + 0.015 checks that the half still counts where fewer fraction bits are left.
TEST(RoundToCents, RoundsToTheNearestCentWithHalvesUpwards) {
  const struct {
    long double x;
    long double cents;  // the expected result times 100
  } cases[] = {
      {30.0L - 1.10L, 2890}, {0.25L, 25},   {0.285L, 29},  {0.284L, 28}, {1.005L, 101}, {2.675L, 268},
      {-0.005L, 0},          {-0.006L, -1}, {-1.104L, -110}, {0, 0},     {1e9L + 0.015L, 1e11L + 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<double>(c.x));
    const long double rounded = RoundToCents(c.x);
    // Exact equality: the result times 100 must be the whole number of cents, not merely close to
    // it.
    EXPECT_EQ(rounded * 100, c.cents);
    // Currency keeps four decimal places (30 is scaled 300000), so the expected scaled value is
    // the cents times 100; the rounded value must convert without a stray unit.
    EXPECT_EQ(plat::Currency::FromDouble(rounded).scaled, static_cast<int64_t>(c.cents) * 100);
  }
}

TEST_F(WalletFormat, RowsTakeKindTextsAndNoneFromTheirElements) {
  auto document = xml::NewXmlDocument();
  document->LoadXml(SampleDatabase() + "");
  auto root = document->DocumentElement();
  auto petr = root->FindElement(kPetr);
  auto anna = root->FindElement(kAnna);
  ASSERT_TRUE(petr && anna);

  // At level 0 Petr's element gives a wallet row: its debt of 30 is above zero, and the AdminID
  // and Date it lacks read None.
  const TVSTRecordData wallet = WalletRecord(*petr, 0);
  EXPECT_EQ(wallet.Name, kPetr);
  EXPECT_EQ(wallet.Kind, kRowWallet);
  EXPECT_EQ(wallet.Arrears.scaled, 300000);
  EXPECT_EQ(wallet.AdminID, "None");
  EXPECT_EQ(wallet.Date, "None");
  EXPECT_EQ(WalletCellText(wallet, 0), Ansi(u8"Пётр (petr)"));
  EXPECT_EQ(WalletCellText(wallet, 1), Ansi(u8"30,00 руб."));
  // The hint takes the element name without its leading underscore and puts it in braces, then the
  // group after CR LF.
  EXPECT_EQ(WalletHintText(wallet), Ansi(u8"GUID: {6F9619FF-8B86-D011-B42D-00C04FC964FF}\r\nГруппа: Зал"));

  // His first child, read at level 1, is a history row because its amount of 30 is above zero; the
  // wallet-only attributes read None.
  const TVSTRecordData history = WalletRecord(*petr->ChildNodes()->Item(0), 1);
  EXPECT_EQ(history.Kind, kRowHistory);
  EXPECT_EQ(history.UserName, "None");
  EXPECT_EQ(history.Group, "None");
  EXPECT_EQ(WalletCellText(history, 0), "01.02.2024 10:15:00 (Desk)");
  EXPECT_EQ(WalletHintText(history), "") << "only wallets have hints";

  // Anna's debt of 0 is not above zero, so her wallet is settled and has no hint.
  const TVSTRecordData settled = WalletRecord(*anna, 0);
  EXPECT_EQ(settled.Kind, kRowSettled);
  EXPECT_EQ(WalletHintText(settled), "");
  EXPECT_EQ(WalletCellText(settled, 1), Ansi(u8"0,00 руб."));
}

TEST_F(WalletFormat, AHistoryEntryNotAboveZeroIsSettledAndShowsNoneNone) {
  auto document = xml::NewXmlDocument();
  // This entry has Date and AdminID, yet the test expects None (None) in column 0 once its amount
  // of -5 makes it settled; the amount keeps its sign.
  document->LoadXml("<Arrears><_1 Arrears=\"5\"><_2 AdminID=\"Desk\" Arrears=\"-5\" Date=\"x\"/></_1></Arrears>");
  const TVSTRecordData row = WalletRecord(*document->DocumentElement()->FindElement("_1")->ChildNodes()->Item(0), 1);
  EXPECT_EQ(row.Kind, kRowSettled);
  EXPECT_EQ(WalletCellText(row, 0), "None (None)");
  EXPECT_EQ(WalletCellText(row, 1), Ansi(u8"-5,00 руб."));
}

TEST_F(WalletFormat, TheOperatorIsToldWhichWriteOffsWereNotSavedAndWhy) {
  // Two failures: a missing file names the file and keeps every write-off; missing wallets are
  // listed as user name and amount, comma-separated, in the order of NotFound.
  const std::vector<TDiscard> pending{{"_1", 1.10L, Ansi(u8"Иван")}, {"_2", 2, "Bob"}};
  TDiscardSaveResult missing;
  missing.FileMissing = true;
  EXPECT_EQ(UnsavedDiscardsMessage(missing, pending, "C:\\db\\Arrears.dba"),
            Ansi(u8"Файл базы данных с долгами \"C:\\db\\Arrears.dba\" не найден. Списания не сохранены: "
                 u8"они остаются в списке несохранённых."));
  // With nothing pending even a missing file yields no message.
  EXPECT_EQ(UnsavedDiscardsMessage(missing, {}, "x"), "") << "nothing was waiting";

  TDiscardSaveResult someMissing;
  someMissing.NotFound = pending;
  EXPECT_EQ(UnsavedDiscardsMessage(someMissing, pending, "x"),
            Ansi(u8"В базе данных нет кошельков для списаний: Иван (1,10 руб.), Bob (2,00 руб.). "
                 u8"Эти списания не сохранены: они остаются в списке несохранённых."));
  EXPECT_EQ(UnsavedDiscardsMessage(TDiscardSaveResult{}, pending, "x"), "") << "all saved";
}

// The filter hides only level-0 rows whose debt is zero or below; history rows stay whatever their
// amount, and with the filter up every wallet shows.
TEST(WalletRowShown, APressedFilterHidesOnlyWalletsNotAboveZero) {
  const struct {
    long double debt;
    int level;
    bool hide;
    bool shown;
  } cases[] = {
      {10, 0, true, true}, {0, 0, true, false}, {-3, 0, true, false}, {0, 0, false, true},
      {-3, 0, false, true}, {0, 1, true, true}, {-3, 1, true, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WalletRowShown(c.debt, c.level, c.hide), c.shown)
        << static_cast<double>(c.debt) << " level " << c.level << " hide " << c.hide;
  }
}

// The amount is read with the fixture's comma separator, so "1.10" is no decimal number and turns
// OK into Cancel with Sum 0, as letters and empty text do; a Cancel from the dialog keeps its
// parsed 7.
TEST_F(WalletFormat, TheWriteOffAmountMustBeADecimalNumber) {
  const struct {
    const char* text;
    int32_t modal;
    int32_t expectedModal;
    long double sum;
  } cases[] = {
      {"1,10", 1, 1, 1.10L}, {"5", 1, 1, 5}, {"1.10", 1, 2, 0}, {"abc", 1, 2, 0}, {"", 1, 2, 0}, {"7", 2, 2, 7},
  };
  for (const auto& c : cases) {
    const TDiscardMoneyResult result = DiscardMoneyResult(c.modal, c.text);
    EXPECT_EQ(result.ModalResult, c.expectedModal) << c.text;
    EXPECT_EQ(result.Sum, c.sum) << c.text;
  }
}

// Each test gets its own temporary folder, named after the test plus a random number so concurrent
// runs do not share a file, and TearDown removes it with everything in it.
class WalletFile : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("qv-wallets-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
            std::to_string(std::random_device{}()));
    fs::create_directories(dir_);
    file_ = (dir_ / "Arrears.dba").string();
  }
  void TearDown() override { fs::remove_all(dir_); }
  // Binary mode writes the bytes exactly, with no newline translation.
  void Write(const std::string& bytes) { std::ofstream(file_, std::ios::binary) << bytes; }
  // Reads the file again on each call, so it sees what the last save wrote; -999 stands for a
  // wallet or debt attribute that is not there. The file must exist, since its document is used
  // without a null check.
  double DebtOf(const char* wallet) {
    auto document = LoadWalletFile(file_);
    auto element = document->DocumentElement()->FindElement(wallet);
    return element ? element->AttrFloat("Arrears", -999) : -999;
  }

  fs::path dir_;
  std::string file_;
};

// No file is not an error: the loader gives null.
TEST_F(WalletFile, AMissingFileLoadsAsNothing) { EXPECT_EQ(LoadWalletFile(file_), nullptr); }

TEST_F(WalletFile, ARootlessFileIsRefused) {
  // An empty file has no root element, which the loader refuses.
  Write("");
  EXPECT_THROW(LoadWalletFile(file_), EDataFileCorrupt);
}

TEST_F(WalletFile, TwoWriteOffsOnOneWalletAreAppliedInOrderAndSavedAsText) {
  Write(SampleDatabase());
  // Both write-offs hit Petr in order: 30 - 1.10 - 0.25 = 28.65, while Anna keeps 0.
  const TDiscardSaveResult result = SaveDiscards(file_, {{kPetr, 1.10L, "p"}, {kPetr, 0.25L, "p"}});
  EXPECT_FALSE(result.FileMissing);
  EXPECT_TRUE(result.NotFound.empty());
  EXPECT_DOUBLE_EQ(DebtOf(kPetr), 28.65);
  EXPECT_DOUBLE_EQ(DebtOf(kAnna), 0);
  const std::string saved = ReadAll(file_);
  // The saved bytes begin with the XML declaration, so the file was written as text.
  EXPECT_EQ(saved.rfind("<?xml", 0), 0u) << "text XML";
  EXPECT_NE(saved.find("_010224101500"), std::string::npos) << "history kept";
}

TEST_F(WalletFile, AWriteOffForAMissingWalletComesBackAndTheOthersAreApplied) {
  Write(SampleDatabase());
  // The two write-offs for the absent wallet come back in their order with their sums and names,
  // while Petr's 10 is still applied: 30 - 10 = 20.
  const TDiscardSaveResult result =
      SaveDiscards(file_, {{"_GONE", 5, Ansi(u8"Иван")}, {kPetr, 10, "p"}, {"_GONE", 1, Ansi(u8"Иван")}});
  EXPECT_FALSE(result.FileMissing);
  ASSERT_EQ(result.NotFound.size(), 2u);
  EXPECT_EQ(result.NotFound[0].Sum, 5);
  EXPECT_EQ(result.NotFound[1].Sum, 1);
  EXPECT_EQ(result.NotFound[0].UserName, Ansi(u8"Иван"));
  EXPECT_DOUBLE_EQ(DebtOf(kPetr), 20);
}

TEST_F(WalletFile, AMissingFileAppliesNothingAndCreatesNothing) {
  // Without a file nothing is applied and no file is created.
  const TDiscardSaveResult result = SaveDiscards(file_, {{kPetr, 1, "p"}});
  EXPECT_TRUE(result.FileMissing);
  EXPECT_FALSE(fs::exists(file_));
}

TEST_F(WalletFile, AnUnreadableFileRaisesAndIsLeftAsItWas) {
  // The root is never closed, so reading fails; the save throws before writing and the bytes stay
  // as they were written.
  const std::string broken = "<Arrears><_1 Arrears=\"3\"";
  Write(broken);
  EXPECT_ANY_THROW(SaveDiscards(file_, {{"_1", 1, "x"}}));
  EXPECT_EQ(ReadAll(file_), broken);
}

}  // namespace
}  // namespace console
