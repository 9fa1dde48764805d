// Benchmark: opening the journal window over journals of 250 to 100,000
// entries (the sizes may be given on the command line). Opening is timed
// from showing the window, which reads the file and fills the list, until
// the window has painted; reading the file alone is timed beside it.
#include <windows.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "console/JournalRows.h"
#include "console/LogForm.h"
#include "console/Settings.h"
#include "console/SettingsSandbox_win.h"
#include "console/WindowBench_win.h"
#include "platform/text/CodePage.h"

namespace {

using namespace console;
using namespace console::bench;

// Entries as the console writes them: one element per operation, named by
// its time, with the operator, the user and the event.
void WriteJournal(const std::string& path, int entries) {
  std::ofstream out(path, std::ios::binary);
  out << "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<Log>\n";
  const std::string group = plat::Ansi(u8"Общий зал"), event = plat::Ansi(u8"Добавлено на счёт 100,00 руб.");
  char date[32];
  for (int i = 0; i < entries; ++i) {
    std::snprintf(date, sizeof date, "%02d.%02d.20%02d %02d:%02d:%02d", 1 + i % 28, 1 + i / 28 % 12, 10 + i / 336 % 20,
                  i / 3600 % 24, i / 60 % 60, i % 60);
    out << "<_" << i << " DateTime=\"" << date << "\" AdminID=\"Desk\" Group=\"" << group << "\" Name=\"User " << i
        << "\" Login=\"user" << i << "\" Log=\"" << event << "\"/>\n";
  }
  out << "</Log>\n";
}

}  // namespace

int main(int argc, char** argv) {
  const console::test::SettingsSandbox sandbox;
  for (const int entries : Sizes(argc, argv, {250, 1001, 2000, 100000})) {
    Settings().OpLog = sandbox.Dir() + "Log.dbl";
    WriteJournal(Settings().OpLog, entries);
    std::vector<double> reading, opening;
    for (int run = 0; run < RunsFor(entries); ++run) {
      Clock::time_point start = Clock::now();
      if (static_cast<int>(ReadJournal(Settings().OpLog).size()) != entries) {
        std::fprintf(stderr, "the journal did not read back\n");
        return 1;
      }
      reading.push_back(Milliseconds(start));

      plat::ComponentPtr<TClass_Logs> form(plat::NewForm<TClass_Logs>(nullptr));
      start = Clock::now();
      form->Show();
      Settle(form->Handle());
      opening.push_back(Milliseconds(start));
      plat::TListView& view = *form->LogView;
      if (view.Items().Count() != entries || !view.Selected() || view.Selected()->Index() != entries - 1) {
        std::fprintf(stderr, "the window did not show the %d entries with the last selected\n", entries);
        return 1;
      }
    }
    std::printf("journal window, %d entries: opened in %.1f ms (reading the file %.1f ms), median of %zu\n",
                entries, Median(opening), Median(reading), opening.size());
    std::fflush(stdout);
  }
  return 0;
}
