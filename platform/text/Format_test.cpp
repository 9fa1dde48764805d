// Format: the console's own patterns, each specifier type, argument indexes,
// money in every placement, and the patterns that must be refused.
#include "platform/text/Format.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "platform/core/DateTime.h"
#include "platform/core/Exceptions.h"
#include "platform/text/CodePage.h"

namespace plat {
namespace {

// The console's settings: amount, blank, "руб."; negative amounts "-1 $".
FormatSettings Roubles() {
  FormatSettings fs;
  fs.decimalSeparator = ',';
  fs.thousandSeparator = ' ';
  fs.currencyString = Ansi(u8"руб.");
  // Form 3 of kPositiveForms is "1 $" and form 8 of kNegativeForms is "-1 $". With ',' and a blank
  // as separators, 1234567.891 shows as "1 234 567,89 руб.".
  fs.currencyFormat = 3;
  fs.negCurrencyFormat = 8;
  fs.currencyDecimals = 2;
  return fs;
}

// got is computed when the braced list is built, so every Format call of a test runs before the
// first comparison. A thrown EConvertError therefore aborts the whole test.
struct Case {
  std::string got, want;
};

// EXPECT_EQ goes on after a mismatch, so one bad case does not hide the others.
void ExpectAll(std::initializer_list<Case> cases) {
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(Format, ConsoleMessagesAndJournalTexts) {
  const FormatSettings fs = Roubles();
  // The "%m" stands right before the sentence's own period, so the expected text shows "руб.."
  // with two dots.
  const std::string popup =
      Ansi(u8"Уважаемый пользователь! Ваш баланс был пополнен на сумму %m. Спасибо за использование наших услуг.");
  ExpectAll({
      {Format(popup, {100.0L}, fs),
       Ansi(u8"Уважаемый пользователь! Ваш баланс был пополнен на сумму 100,00 руб.. Спасибо за "
            u8"использование наших услуг.")},
      {Format(Ansi(u8"Добавлено на счёт %m"), {150.5L}, fs), Ansi(u8"Добавлено на счёт 150,50 руб.")},
      {Format(Ansi(u8"Добавлено на счёт %m"), {-50.0L}, fs), Ansi(u8"Добавлено на счёт -50,00 руб.")},
      {Format(Ansi(u8"Добавлено на счёт %m"), {1234567.891L}, fs), Ansi(u8"Добавлено на счёт 1 234 567,89 руб.")},
      // A write-off of 1.10 from a wallet of 30.00, kept as Currency.
      {Format("%m", {Currency::FromDouble(30.0L - 1.10L)}, fs), Ansi(u8"28,90 руб.")},
      {Format(Ansi(u8"Общая сумма долгa: %m"), {0.0L}, fs), Ansi(u8"Общая сумма долгa: 0,00 руб.")},
      {Format(Ansi(u8"Пополнение счёта [%s]"), {Ansi(u8"Иванов")}, fs), Ansi(u8"Пополнение счёта [Иванов]")},
      {Format("Change pass for [%s]", {"petrov"}, fs), "Change pass for [petrov]"},
      {Format(Ansi(u8"Пароль пользователя [%s] успешно изменён на \"60817\"!"), {"ivanov"}, fs),
       Ansi(u8"Пароль пользователя [ivanov] успешно изменён на \"60817\"!")},
      {Format(Ansi(u8"Списание с кошелька [%s]"), {u"Сидоров"}, fs), Ansi(u8"Списание с кошелька [Сидоров]")},
  });
}

// For x and d, precision is a least digit count and never a cut, so "%.2x" of 0x402 still gives
// three digits. "%0:d" returns to the first argument, and "%0.2d" is width 0 with precision 2.
TEST(Format, StorageAndVersionTexts) {
  ExpectAll({
      {Format("(%dx%d)", {1280, 1024}), "(1280x1024)"},
      {Format("%d,%d,%d,%d", {-32000, -32000, -1, -1}), "-32000,-32000,-1,-1"},
      {Format("%dx%d", {1920, 1080}), "1920x1080"},
      {Format("The Default Root Value \"%0:s\" has been replaced with \"%1:s\".", {"APPL_NAME", "MyStLibApplication"}),
       "The Default Root Value \"APPL_NAME\" has been replaced with \"MyStLibApplication\"."},
      {Format("%.4x%.4x", {uint16_t{0x0419}, uint16_t{0x04E3}}), "041904E3"},
      {Format("$%.*x", {4 * 2, uint32_t{0x1F}}), "$0000001F"},
      {Format("%s%.8d", {"StartHTML:", 97}), "StartHTML:00000097"},
      {Format("padding-left:%dpx;padding-right:%0:dpx;", {4}), "padding-left:4px;padding-right:4px;"},
      {Format("&#x%.2x;", {0x402}), "&#x402;"},
      {Format("&#x%.2x;", {0x7}), "&#x07;"},
      {Format("Unrecognized extension block: %.2x", {uint8_t{0xF}}), "Unrecognized extension block: 0F"},
      {Format("{%.8x-%.4x-%.4x-%.2x%.2x}", {0x1234ABCDu, uint16_t{0x12}, uint16_t{0xBEEF}, uint8_t{0}, uint8_t{0xFF}}),
       "{1234ABCD-0012-BEEF-00FF}"},
      {Format("\\u%d\\'3f", {int16_t{-1234}}), "\\u-1234\\'3f"},
      {Format("Win32: %s (%u)", {"Access denied", 5u}), "Win32: Access denied (5)"},
      {Format("$%8.8x - [%8.8x]", {0x401000u, 0x400000u}), "$00401000 - [00400000]"},
      {Format("%s, %d %s %d %0.2d:%0.2d:%0.2d %s", {"Tue", 5, "Mar", 2024, 7, 8, 9, "+0300"}),
       "Tue, 5 Mar 2024 07:08:09 +0300"},
      {Format("%d%", {47}) + "%", "47%"},  // a lone "%" at the end adds nothing
      {Format("100%%", {}), "100%"},
      {Format("List index out of bounds (%d)", {-1}), "List index out of bounds (-1)"},
      {Format("Value must be between %d and %d", {0, std::numeric_limits<int32_t>::max()}),
       "Value must be between 0 and 2147483647"},
  });
}

// EnglishFormatSettings gives FormatDateTime the English day and month names. The std::string
// reaches "%s" as a view that stays valid for the call.
TEST(Format, BuildLineWithEnglishNames) {
  const TDateTime stamp = EncodeDateTime({2024, 3, 5, 14, 7, 9, 0});
  const std::string text = FormatDateTime("ddd mmm dd hh:nn:ss yyyy", stamp, EnglishFormatSettings());
  EXPECT_EQ(Format("Build: %s", {text}), "Build: Tue Mar 05 14:07:09 2024");
}

// "%d" of an unsigned 64-bit maximum prints it unsigned. An int8_t -1 under "%x" is sign-extended
// and then cut to 32 bits, hence FFFFFFFF. "[%6.3d]" zero-fills -7 to three digits, adds the
// minus, and then blank-pads to six.
TEST(Format, Integers) {
  ExpectAll({
      {Format("%d", {std::numeric_limits<int64_t>::min()}), "-9223372036854775808"},
      {Format("%d", {std::numeric_limits<uint64_t>::max()}), "18446744073709551615"},
      {Format("%d", {4294967295u}), "4294967295"},
      {Format("%u", {-1}), "4294967295"},
      {Format("%u", {int64_t{-1}}), "18446744073709551615"},
      {Format("%x", {-1}), "FFFFFFFF"},
      {Format("%x", {int8_t{-1}}), "FFFFFFFF"},
      {Format("%x", {int64_t{-1}}), "FFFFFFFFFFFFFFFF"},
      {Format("%X", {255}), "FF"},
      {Format("%D|%U", {-3, 3}), "-3|3"},
      {Format("%.8d", {-5}), "-00000005"},
      {Format("%.0d|%.1x", {0, 0}), "0|0"},
      {Format("%.3u", {uint8_t{7}}), "007"},
      {Format("%.2d", {12345}), "12345"},
      {Format("[%5d][%-5d][%2d]", {42, 42, 12345}), "[   42][42   ][12345]"},
      {Format("[%6.3d]", {-7}), "[  -007]"},
      {Format("[%*d][%-*d]", {4, 1, 3, 2}), "[   1][2  ]"},
      {Format("[%*d]", {-4, 1}), "[1]"},  // a negative count counts as none
      {Format("%.*d", {3, 9}), "009"},
  });
}

// A precision of 0 shows nothing, and one past the length shows the whole text. "%s" accepts a
// single char too, and "%p" of nullptr is all zeros.
TEST(Format, TextsCharactersAndPointers) {
  const std::string owned = "owned";
  const std::string_view view = "a view";
  ExpectAll({
      {Format("%s|%s|%s", {owned, view, "literal"}), "owned|a view|literal"},
      {Format("[%.3s][%.9s][%.0s]", {"abcdef", "abc", "abc"}), "[abc][abc][]"},
      {Format("[%6s][%-6s]", {"ab", "ab"}), "[    ab][ab    ]"},
      {Format("[%-6.2s]", {"abcdef"}), "[ab    ]"},
      {Format("%s", {u"Привет"}), Ansi(u8"Привет")},
      {Format("%s", {std::u16string(u"日本")}), "??"},  // not in the code page
      {Format("%s", {'z'}), "z"},
      {Format("%c%c [%3c]", {'o', 'k', '!'}), "ok [  !]"},
      {Format(Ansi(u8"Ожидается \"%c\""), {';'}), Ansi(u8"Ожидается \";\"")},
      {Format("%s", {""}), ""},
      {Format("%p", {reinterpret_cast<const void*>(uintptr_t{0x1234ABCD})}), "000000001234ABCD"},
      {Format("%p", {nullptr}), "0000000000000000"},
  });
  // The address of a local has no fixed value, so only the digit count, two per pointer byte, is
  // checked.
  int local = 0;
  EXPECT_EQ(Format("%p", {&local}).size(), sizeof(void*) * 2);
}

// In "%1:s %s %0:s" the index 1 gives b, the plain %s goes on to c, and %0:s goes back to a.
TEST(Format, IndexesSetThePositionForLaterSpecifiers) {
  ExpectAll({
      {Format("%s %0:s", {"a"}), "a a"},
      {Format("%1:s %s %0:s", {"a", "b", "c"}), "b c a"},
      {Format("%0:5d|%0:-5d|", {42}), "   42|42   |"},
      {Format("%2:s%s", {"a", "b", "c", "d"}), "cd"},
      {Format("%1:s %1:s", {"a", "b"}), "b b"},
  });
}

// Currency{12345000} is 1234.5 times 10000, the same amount as the float, so both kinds must place
// identically.
TEST(Format, MoneyInEveryPlacement) {
  FormatSettings fs;
  fs.decimalSeparator = '.';
  fs.thousandSeparator = ',';
  fs.currencyString = "$";
  // Indexed by form. Each string is kPositiveForms[form] with "$" in the '$' slot and "1,234.50"
  // in the '1' slot.
  const char* const positive[4] = {"$1,234.50", "1,234.50$", "$ 1,234.50", "1,234.50 $"};
  for (int form = 0; form < 4; ++form) {
    fs.currencyFormat = form;
    EXPECT_EQ(Format("%m", {1234.5}, fs), positive[form]) << form;
    EXPECT_EQ(Format("%m", {Currency{12345000}}, fs), positive[form]) << form;
  }
  const char* const negative[16] = {
      "($1,234.50)", "-$1,234.50",  "$-1,234.50",  "$1,234.50-",   "(1,234.50$)", "-1,234.50$",
      "1,234.50-$",  "1,234.50$-",  "-1,234.50 $", "-$ 1,234.50",  "1,234.50 $-", "$ 1,234.50-",
      "$ -1,234.50", "1,234.50- $", "($ 1,234.50)", "(1,234.50 $)",
  };
  for (int form = 0; form < 16; ++form) {
    fs.negCurrencyFormat = form;
    EXPECT_EQ(Format("%m", {-1234.5L}, fs), negative[form]) << form;
    EXPECT_EQ(Format("%m", {Currency{-12345000}}, fs), negative[form]) << form;
  }
}

TEST(Format, MoneyRoundsAtTheCurrencyDecimals) {
  const FormatSettings fs = Roubles();
  const std::string rub = Ansi(u8" руб.");
  FormatSettings noGroups = fs;
  noGroups.thousandSeparator = '\0';
  // "%.4m" keeps all four stored decimals, "%.6m" pads two zeros after them, and "%.0m" rounds 1.5
  // to 2 with no decimal separator. INT64_MIN ends in 5808, which rounds to ",58".
  ExpectAll({
      {Format("%m", {0.125L}, fs), "0,13" + rub},  // an exact half rounds away from zero
      {Format("%m", {-0.125L}, fs), "-0,13" + rub},
      {Format("%m", {2.675}, fs), "2,67" + rub},    // the double lies below the half
      {Format("%m", {0.005}, fs), "0,01" + rub},    // ... and this one above it
      {Format("%m", {0.999}, fs), "1,00" + rub},
      {Format("%m", {999999.999L}, fs), "1 000 000,00" + rub},
      {Format("%m", {-0.001L}, fs), "0,00" + rub},  // nothing left of the minus
      {Format("%m", {-0.0L}, fs), "0,00" + rub},
      {Format("%m", {123.0f}, fs), "123,00" + rub},
      {Format("%m", {1234567890123.456L}, fs), "1 234 567 890 123,46" + rub},
      {Format("%m", {1234567.0L}, noGroups), "1234567,00" + rub},
      {Format("%.0m|%.3m", {2.5L, 2.5L}, fs), "3" + rub + "|2,500" + rub},
      {Format("[%12m]", {1.5L}, fs), "[   1,50" + rub + "]"},
      {Format("%m", {Currency{1250}}, fs), "0,13" + rub},
      {Format("%m", {Currency{-50}}, fs), "-0,01" + rub},
      {Format("%m", {Currency{-49}}, fs), "0,00" + rub},
      {Format("%.4m|%.6m|%.0m", {Currency{12345}, Currency{12345}, Currency{15000}}, fs),
       "1,2345" + rub + "|1,234500" + rub + "|2" + rub},
      {Format("%m", {Currency{std::numeric_limits<int64_t>::min()}}, fs), "-922 337 203 685 477,58" + rub},
      {Format("%m", {std::numeric_limits<long double>::quiet_NaN()}, fs), "NAN"},
  });
}

TEST(Format, ProcessWideSettingsAreTheDefault) {
  FormatSettingsGuard guard;
  // Format without settings reads GlobalFormatSettings() at the call. The Roubles settings with
  // "EUR" swapped in therefore give "7,00 EUR".
  GlobalFormatSettings() = Roubles();
  GlobalFormatSettings().currencyString = "EUR";
  EXPECT_EQ(Format("%m", {7.0L}), "7,00 EUR");
}

// Each reason meets a check in Formatter. "50% discount" fails as the unknown type ' ',
// "%99999999d" on the ReadNumber cap, and the star of 1 << 30 on TakeCount's cap. "%0:" and "%-"
// fail in At at the end of the pattern.
TEST(Format, RefusedPatternsAndArguments) {
  // Captureless lambdas convert to the plain function pointer run, so each case calls Format
  // inside EXPECT_THROW.
  struct Refused {
    const char* why;
    std::string (*run)();
  } const cases[] = {
      {"no argument", [] { return Format("%d", {}); }},
      {"one argument short", [] { return Format("%s %s", {"a"}); }},
      {"index past the end", [] { return Format("%2:s", {"a", "b"}); }},
      {"text for a number", [] { return Format("%d", {"1"}); }},
      {"float for an integer", [] { return Format("%x", {1.0}); }},
      {"number for a text", [] { return Format("%s", {5}); }},
      {"integer for money", [] { return Format("%m", {100}); }},
      {"text for a character", [] { return Format("%c", {"a"}); }},
      {"integer for a pointer", [] { return Format("%p", {1}); }},
      {"text for a star", [] { return Format("%*d", {"a", 1}); }},
      {"unknown type", [] { return Format("%q", {1}); }},
      {"a printf type we do not have", [] { return Format("%n", {1}); }},
      {"a blank after the percent", [] { return Format("50% discount", {}); }},
      {"precision without digits", [] { return Format("%.d", {1}); }},
      {"ends in a width", [] { return Format("%5", {1}); }},
      {"ends in an index", [] { return Format("%0:", {1}); }},
      {"ends in a minus", [] { return Format("%-", {1}); }},
      {"a width nobody means", [] { return Format("%99999999d", {1}); }},
      {"a star width nobody means", [] { return Format("%*d", {1 << 30, 1}); }},
  };
  for (const Refused& c : cases) EXPECT_THROW(c.run(), EConvertError) << c.why;

  // A Cyrillic pattern checks that the message quotes the format's ANSI bytes unchanged.
  const std::string format = Ansi(u8"Сумма %d");
  try {
    Format(format, {"x"});
    FAIL() << "no exception";
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), "Format '" + format + "' invalid or incompatible with argument");
  }
}

}  // namespace
}  // namespace plat
