// Measures the XML store on a document shaped like the console's user list:
// 100,000 user elements with a dozen text, number and Boolean attributes,
// written and read as XML text and as binary XML, and the same text parsed
// by pugixml for comparison. Prints MB/s, the best of several runs.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/text/CodePage.h"
#include "xml/XmlStore.h"

#ifdef QV_HAVE_PUGIXML
#include <pugixml.hpp>
#endif

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kUsers = 100000;
constexpr int kRuns = 7;

xml::Ptr<xml::IXmlDocument> BuildUsers() {
  auto doc = xml::NewXmlDocument("Users", "1.0", "Windows-1251", xml::NewXmlNameTable(4096));
  auto root = doc->DocumentElement();
  const std::string surnames[] = {plat::Ansi("Иванов"), plat::Ansi("Петрова"), plat::Ansi("Сидоренко"),
                                  plat::Ansi("Кузнецов")};
  for (int i = 0; i < kUsers; ++i) {
    char guid[40];
    std::snprintf(guid, sizeof guid, "%08X-%04X-%04X-%04X-%012X", i * 2654435761u, i & 0xFFFF, (i * 7) & 0xFFFF,
                  (i * 13) & 0xFFFF, i * 40503u);
    auto user = root->AppendElement("_" + std::string(guid));
    user->SetAttrText("GUID", "{" + std::string(guid) + "}");
    user->SetAttrText("Group", plat::Ansi("Группа ") + std::to_string(i % 12));
    user->SetAttrText("Name", surnames[i % 4] + " " + std::to_string(i));
    user->SetAttrText("Login", "user" + std::to_string(i));
    user->SetAttrText("Password", "p@ss&<" + std::to_string(i * 31 % 100000) + ">");
    user->SetAttrFloat("Balance", (i % 2000) * 1.25 - 500.5);
    user->SetAttrInt("Id", i);
    user->SetAttrBool("Online", i % 3 == 0);
    user->SetAttrText("IP", "10." + std::to_string(i % 256) + "." + std::to_string(i / 256 % 256) + ".7");
    user->SetAttrText("LastLogon", "12.12.2026 04:0" + std::to_string(i % 10) + ":00");
    user->SetAttrInt("State", i % 4);
    user->SetAttrBool("Credit", i % 7 == 0);
  }
  return doc;
}

// Each measured step runs once per round, the rounds repeated, and the best
// time of each kept: a busy machine then slows all steps alike.
struct Step {
  std::function<void()> work;
  double best = 1e30;
};

void RunRounds(std::vector<Step*> steps) {
  for (int round = 0; round < kRuns; ++round) {
    for (Step* step : steps) {
      const auto start = Clock::now();
      step->work();
      step->best = std::min(step->best, std::chrono::duration<double>(Clock::now() - start).count());
    }
  }
}

double MegabytesPerSecond(size_t bytes, double seconds) { return bytes / 1e6 / seconds; }

}  // namespace

int main() {
  auto doc = BuildUsers();
  std::string text;
  std::string binary;
  Step writeText{[&] { text = doc->Xml(); }};
  Step writeBinary{[&] { binary = doc->BinaryXml(); }};
  writeText.work();
  writeBinary.work();
  // The console loads its files into documents made without a table of their
  // own, whose names the store-wide table knows after the first load; binary
  // files always bring a table of their own.
  Step readText{[&] { xml::NewXmlDocument()->LoadXml(text); }};
  Step readTextFreshTable{[&] { xml::NewXmlDocument("", "1.0", "", xml::NewXmlNameTable(4096))->LoadXml(text); }};
  Step readBinary{[&] { xml::NewXmlDocument()->LoadXml(binary); }};
#ifdef QV_HAVE_PUGIXML
  Step readPugi{[&] {
    pugi::xml_document pugiDoc;
    if (!pugiDoc.load_buffer(text.data(), text.size())) std::abort();
  }};
  RunRounds({&writeText, &writeBinary, &readText, &readTextFreshTable, &readBinary, &readPugi});
#else
  RunRounds({&writeText, &writeBinary, &readText, &readTextFreshTable, &readBinary});
#endif

  std::printf("document: %d users, text %.1f MB, binary %.1f MB\n", kUsers, text.size() / 1e6, binary.size() / 1e6);
  std::printf("write text    %8.1f MB/s\n", MegabytesPerSecond(text.size(), writeText.best));
  std::printf("read text     %8.1f MB/s\n", MegabytesPerSecond(text.size(), readText.best));
  std::printf("read text     %8.1f MB/s into a fresh name table\n",
              MegabytesPerSecond(text.size(), readTextFreshTable.best));
  std::printf("write binary  %8.1f MB/s\n", MegabytesPerSecond(binary.size(), writeBinary.best));
  std::printf("read binary   %8.1f MB/s\n", MegabytesPerSecond(binary.size(), readBinary.best));
  std::printf("binary read takes %.2f of the text read's time (same document)\n", readBinary.best / readText.best);
#ifdef QV_HAVE_PUGIXML
  std::printf("pugixml read  %8.1f MB/s\n", MegabytesPerSecond(text.size(), readPugi.best));
  std::printf("text read takes %.2fx the time of pugixml (%.2fx into a fresh name table)\n",
              readText.best / readPugi.best, readTextFreshTable.best / readPugi.best);
#else
  std::printf("pugixml not found: no comparison\n");
#endif
  return 0;
}
