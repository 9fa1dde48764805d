// What the top-up dialog hands back, and the rule that turns its amount text
// into a sum.
#pragma once

#include <cstdint>
#include <string_view>

namespace console {

struct TAddMoneyResult {
  long double Sum = 0;
  bool OnCredit = false;      // "Пополнение в долг" was checked
  int32_t ModalResult = 0;    // 1 OK, 2 Cancel
};

// The dialog's answer from its modal result, its amount text (system code
// page) and the credit box. An amount that is not a decimal number (blanks,
// sign, digits, the locale's decimal separator with digits, an exponent)
// gives Cancel with Sum 0, whatever button closed the dialog. So does a
// number too large to be written to a balance, which would otherwise fail
// the conversion or reach the server as infinity.
TAddMoneyResult AddMoneyResult(int32_t modalResult, std::string_view amount, bool onCredit);

}  // namespace console
