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

#include "platform/text/CodePage.h"
#include "xml/XmlStore.h"

#ifdef QV_HAVE_PUGIXML
#include <pugixml.hpp>
#endif

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kUsers = 100000;
constexpr int kRuns = 5;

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

double BestSeconds(const std::function<void()>& work) {
  double best = 1e30;
  for (int run = 0; run < kRuns; ++run) {
    const auto start = Clock::now();
    work();
    best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
  }
  return best;
}

double MegabytesPerSecond(size_t bytes, double seconds) { return bytes / 1e6 / seconds; }

}  // namespace

int main() {
  auto doc = BuildUsers();
  std::string text;
  std::string binary;
  const double writeText = BestSeconds([&] { text = doc->Xml(); });
  const double writeBinary = BestSeconds([&] { binary = doc->BinaryXml(); });
  const double readText = BestSeconds([&] {
    auto loaded = xml::NewXmlDocument("", "1.0", "", xml::NewXmlNameTable(4096));
    loaded->LoadXml(text);
  });
  const double readBinary = BestSeconds([&] {
    auto loaded = xml::NewXmlDocument();
    loaded->LoadXml(binary);
  });

  std::printf("document: %d users, text %.1f MB, binary %.1f MB\n", kUsers, text.size() / 1e6, binary.size() / 1e6);
  std::printf("write text    %8.1f MB/s\n", MegabytesPerSecond(text.size(), writeText));
  std::printf("read text     %8.1f MB/s\n", MegabytesPerSecond(text.size(), readText));
  std::printf("write binary  %8.1f MB/s\n", MegabytesPerSecond(binary.size(), writeBinary));
  std::printf("read binary   %8.1f MB/s\n", MegabytesPerSecond(binary.size(), readBinary));
  std::printf("binary read is %.2fx faster than text read (same document)\n", readText / readBinary);
#ifdef QV_HAVE_PUGIXML
  const double readPugi = BestSeconds([&] {
    pugi::xml_document pugiDoc;
    if (!pugiDoc.load_buffer(text.data(), text.size())) std::abort();
  });
  std::printf("pugixml read  %8.1f MB/s\n", MegabytesPerSecond(text.size(), readPugi));
  std::printf("text read takes %.2fx the time of pugixml\n", readText / readPugi);
#else
  std::printf("pugixml not found: no comparison\n");
#endif
  return 0;
}
