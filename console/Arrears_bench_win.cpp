// Benchmark: the debt-wallet window over a debt database of 20,000 wallets
// with two history entries each (other sizes may be given on the command
// line); one wallet in five owes nothing. Timed until the window has
// painted: opening it, and reloading it with the zero-debt filter switched
// (every row deleted and the rows added again).
#include <windows.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "console/Arrears.h"
#include "console/Settings.h"
#include "console/SettingsSandbox_win.h"
#include "console/WindowBench_win.h"
#include "platform/text/CodePage.h"

namespace {

using namespace console;
using namespace console::bench;

void WriteDatabase(const std::string& path, int wallets) {
  std::ofstream out(path, std::ios::binary);
  out << "<?xml version=\"1.0\" encoding=\"Windows-1251\"?>\n<Arrears>";
  const std::string group = plat::Ansi(u8"Общий зал"), name = plat::Ansi(u8"Пользователь ");
  char guid[48];
  for (int i = 0; i < wallets; ++i) {
    std::snprintf(guid, sizeof guid, "_%08X-0000-0000-0000-%012d", static_cast<unsigned>(i), i);
    const int debt = i % 5 == 0 ? 0 : 10 + i % 90;
    out << '<' << guid << " Arrears=\"" << debt << "\" UserName=\"" << name << i << "\" Login=\"user" << i
        << "\" Group=\"" << group << "\">"
        << "<_010224101500 AdminID=\"Desk\" Arrears=\"" << debt + 5 << "\" Date=\"01.02.2024 10:15:00\"/>"
        << "<_020224101500 AdminID=\"Desk\" Arrears=\"-5\" Date=\"02.02.2024 10:15:00\"/>"
        << "</" << guid << '>';
  }
  out << "</Arrears>";
}

}  // namespace

int main(int argc, char** argv) {
  const console::test::SettingsSandbox sandbox;
  for (const int wallets : Sizes(argc, argv, {20000})) {
    WriteDatabase(Settings().DataDBArrears, wallets);
    // The zero-debt filter down: settled wallets hidden.
    Settings().ShowZeroArrears = true;
    std::vector<double> opening, reloading;
    for (int run = 0; run < RunsFor(wallets); ++run) {
      plat::ComponentPtr<TClass_Arrears> form(plat::NewForm<TClass_Arrears>(nullptr, nullptr));
      Clock::time_point start = Clock::now();
      form->Show();
      Settle(form->Handle());
      opening.push_back(Milliseconds(start));
      if (form->ARVST->RootNodeCount() != static_cast<uint32_t>(wallets - (wallets + 4) / 5)) {
        std::fprintf(stderr, "the window did not show the wallets that owe\n");
        return 1;
      }
      // What a click on the latching button does: it comes up, then clicks.
      start = Clock::now();
      form->btnShowZero->SetDown(false);
      form->btnShowZero->Click();
      Settle(form->Handle());
      reloading.push_back(Milliseconds(start));
      if (form->ARVST->RootNodeCount() != static_cast<uint32_t>(wallets)) {
        std::fprintf(stderr, "the window did not show every wallet\n");
        return 1;
      }
      // Closed without asking: nothing was written off.
      form->Close();
      Settings().ShowZeroArrears = true;
    }
    std::printf("debt-wallet window, %d wallets: opened in %.1f ms, reloaded with every wallet in %.1f ms, "
                "median of %zu\n",
                wallets, Median(opening), Median(reloading), opening.size());
    std::fflush(stdout);
  }
  return 0;
}
