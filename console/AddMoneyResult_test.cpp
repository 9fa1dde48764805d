// The top-up dialog's amount rule: decimal numbers in the locale's form give
// their value; anything else, or a value no balance can hold, is a Cancel
// with a zero sum.
#include "console/AddMoneyResult.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/core/FormatSettings.h"

namespace console {
namespace {

// SetUp makes the comma the decimal separator for every test; guard_ is built before SetUp runs
// and destroyed only after the test ends.
class AddMoneyResultTest : public ::testing::Test {
 protected:
  void SetUp() override { plat::GlobalFormatSettings().decimalSeparator = ','; }

 private:
  plat::FormatSettingsGuard guard_;
};

TEST_F(AddMoneyResultTest, ANumberKeepsTheModalResultAndGivesItsValue) {
  const struct {
    std::string text;
    long double sum;
  } cases[] = {
      {"150", 150}, {"12,5", 12.5L}, {"-50", -50}, {"+7", 7}, {"   3", 3}, {"0", 0}, {"2e3", 2000}, {"1,5E-1", 0.15L},
  };
  for (const auto& c : cases) {
    // Both modal results are tried to show that a valid amount leaves the result untouched; the
    // credit flag follows the modal result only to show that it is passed through.
    for (const int32_t modal : {1, 2}) {
      const TAddMoneyResult r = AddMoneyResult(modal, c.text, modal == 1);
      EXPECT_EQ(r.ModalResult, modal) << c.text;
      EXPECT_DOUBLE_EQ(static_cast<double>(r.Sum), static_cast<double>(c.sum)) << c.text;
      EXPECT_EQ(r.OnCredit, modal == 1);
    }
  }
}

TEST_F(AddMoneyResultTest, AnythingElseIsACancelWithAZeroSum) {
  // Trailing blanks, a bare or leading separator, the other separator, grouping blanks, an
  // exponent without digits and values beyond a double's range must all fail.
  const std::string cases[] = {
      "", "   ", "abc", "12abc", "12 ", "12,", ",5", "12.5", "-", "1e", "1e+", "1 000", "1e5000", "1e400", "-1e309",
  };
  for (const std::string& text : cases) {
    const TAddMoneyResult r = AddMoneyResult(1, text, true);
    EXPECT_EQ(r.ModalResult, 2) << '"' << text << '"';
    EXPECT_EQ(r.Sum, 0) << '"' << text << '"';
    EXPECT_TRUE(r.OnCredit) << "the credit box is still read";
  }
}

TEST_F(AddMoneyResultTest, TheSeparatorIsTheLocales) {
  // This replaces SetUp's comma, so "12.5" now parses and "12,5" is refused.
  plat::GlobalFormatSettings().decimalSeparator = '.';
  EXPECT_DOUBLE_EQ(static_cast<double>(AddMoneyResult(1, "12.5", false).Sum), 12.5);
  EXPECT_EQ(AddMoneyResult(1, "12,5", false).ModalResult, 2);
}

}  // namespace
}  // namespace console
