// Measures the XML store on a document shaped like the console's user list:
// 100,000 user elements with a dozen text, number and Boolean attributes,
// written and read as XML text and as binary XML, and the same text parsed
// by pugixml for comparison. Prints MB/s and milliseconds, the best of
// several runs, and the peak of heap memory a load takes per user record.
//
// Memory the process has not touched before costs a page fault per page,
// which on a loaded virtual machine takes tens of microseconds: the heap is
// set to keep what it frees, so that the best runs measure the code and not
// where the C library happened to put a block, and the first writes, into
// fresh memory, are reported apart with the fresh pages they touched.
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "platform/core/Variant.h"
#include "platform/text/CodePage.h"
#include "xml/XmlStore.h"

#ifdef QV_HAVE_PUGIXML
#include <pugixml.hpp>
#endif

// Every allocation through operator new is counted, so a load's peak of live
// heap bytes can be measured. The count lives in this program only.
namespace {

size_t g_liveBytes = 0;
size_t g_peakBytes = 0;

// Each block carries its size in front, so the count can be lowered on free.
constexpr size_t kHeader = alignof(std::max_align_t);

void* CountedAlloc(size_t size) {
  auto* block = static_cast<char*>(std::malloc(size + kHeader));
  if (!block) throw std::bad_alloc();
  *reinterpret_cast<size_t*>(block) = size;
  g_liveBytes += size;
  g_peakBytes = std::max(g_peakBytes, g_liveBytes);
  return block + kHeader;
}

void CountedFree(void* p) noexcept {
  if (!p) return;
  char* block = static_cast<char*>(p) - kHeader;
  g_liveBytes -= *reinterpret_cast<size_t*>(block);
  std::free(block);
}

}  // namespace

void* operator new(size_t size) { return CountedAlloc(size); }
void* operator new[](size_t size) { return CountedAlloc(size); }
void operator delete(void* p) noexcept { CountedFree(p); }
void operator delete[](void* p) noexcept { CountedFree(p); }
void operator delete(void* p, size_t) noexcept { CountedFree(p); }
void operator delete[](void* p, size_t) noexcept { CountedFree(p); }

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

double Seconds(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Pages the process has touched for the first time so far.
long FreshPages() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_minflt;
}

// A write's best time over the rounds, and its time and fresh pages in the
// first round.
struct WriteStep {
  double best = 1e30;
  double first = 0;
  long firstPages = 0;
  void Run(int round, const std::function<void()>& write) {
    const long pages = FreshPages();
    const auto start = Clock::now();
    write();
    const double seconds = Seconds(start);
    best = std::min(best, seconds);
    if (round == 0) {
      first = seconds;
      firstPages = FreshPages() - pages;
    }
  }
};

// A load split in two timed halves, making the document and freeing it; the
// best of each half is kept. `load` makes and fills the document, `release`
// frees it.
struct Step {
  std::function<void()> load;
  std::function<void()> release = [] {};
  double bestLoad = 1e30;
  double bestRelease = 1e30;
  double bestTotal = 1e30;
};

// Each step runs once per round, the rounds repeated: a busy machine then
// slows all steps alike.
void RunRounds(const std::vector<Step*>& steps) {
  for (int round = 0; round < kRuns; ++round) {
    for (Step* step : steps) {
      const auto start = Clock::now();
      step->load();
      const double loaded = Seconds(start);
      const auto freeing = Clock::now();
      step->release();
      const double freed = Seconds(freeing);
      step->bestLoad = std::min(step->bestLoad, loaded);
      step->bestRelease = std::min(step->bestRelease, freed);
      step->bestTotal = std::min(step->bestTotal, loaded + freed);
    }
  }
}

// Heap bytes per user record at the peak of `load`, counted from before it
// starts, while the loaded document is still held.
double PeakBytesPerRecord(const std::function<void()>& load, const std::function<void()>& release) {
  const size_t before = g_liveBytes;
  g_peakBytes = before;
  load();
  const double perRecord = static_cast<double>(g_peakBytes - before) / kUsers;
  release();
  return perRecord;
}

double MegabytesPerSecond(size_t bytes, double seconds) { return bytes / 1e6 / seconds; }
double Ms(double seconds) { return seconds * 1e3; }

}  // namespace

int main() {
  // Every block comes from the heap, and the heap is never given back.
  mallopt(M_MMAP_MAX, 0);
  mallopt(M_TRIM_THRESHOLD, 1 << 30);
  auto doc = BuildUsers();
  std::string text;
  std::string binary;
  WriteStep writeText;
  WriteStep writeBinary;
  for (int round = 0; round < kRuns; ++round) {
    writeText.Run(round, [&] { text = doc->Xml(); });
    writeBinary.Run(round, [&] { binary = doc->BinaryXml(); });
  }
  doc = nullptr;

  // The console loads its files into documents made without a table of their
  // own, whose names the store-wide table knows after the first load; binary
  // files always bring a table of their own.
  xml::Ptr<xml::IXmlDocument> loaded;
  auto dropDocument = [&] { loaded = nullptr; };
  Step readText{[&] { (loaded = xml::NewXmlDocument())->LoadXml(text); }, dropDocument};
  Step readTextFreshTable{
      [&] { (loaded = xml::NewXmlDocument("", "1.0", "", xml::NewXmlNameTable(4096)))->LoadXml(text); },
      dropDocument};
  Step readBinary{[&] { (loaded = xml::NewXmlDocument())->LoadXml(binary); }, dropDocument};
  std::vector<Step*> steps = {&readText, &readTextFreshTable, &readBinary};
#ifdef QV_HAVE_PUGIXML
  pugi::xml_document* pugiDoc = nullptr;
  Step readPugi{[&] {
                  pugiDoc = new pugi::xml_document;
                  if (!pugiDoc->load_buffer(text.data(), text.size())) std::abort();
                },
                [&] { delete pugiDoc; }};
  steps.push_back(&readPugi);
#endif
  RunRounds(steps);

  std::printf("document: %d users, text %.1f MB, binary %.1f MB\n", kUsers, text.size() / 1e6, binary.size() / 1e6);
  auto reportWrite = [](const char* what, size_t bytes, const WriteStep& step) {
    std::printf("%-13s %8.1f MB/s  %7.1f ms (first write %.1f ms, %ld fresh pages = %.2fx the output)\n", what,
                MegabytesPerSecond(bytes, step.best), Ms(step.best), Ms(step.first), step.firstPages,
                static_cast<double>(step.firstPages) * sysconf(_SC_PAGESIZE) / bytes);
  };
  reportWrite("write text", text.size(), writeText);
  reportWrite("write binary", binary.size(), writeBinary);
  auto report = [](const char* what, size_t bytes, const Step& step) {
    std::printf("%-13s %8.1f MB/s  %7.1f ms (parse %.1f ms, free %.1f ms)\n", what,
                MegabytesPerSecond(bytes, step.bestTotal), Ms(step.bestTotal), Ms(step.bestLoad),
                Ms(step.bestRelease));
  };
  report("read text", text.size(), readText);
  report("read text*", text.size(), readTextFreshTable);
  report("read binary", binary.size(), readBinary);
  std::printf("  (* into a fresh name table)\n");
  std::printf("binary read takes %.2f of the text read's time (same document; %.2fx faster)\n",
              readBinary.bestTotal / readText.bestTotal, readText.bestTotal / readBinary.bestTotal);
#ifdef QV_HAVE_PUGIXML
  report("pugixml read", text.size(), readPugi);
  std::printf("text read takes %.2fx the time of pugixml (%.2fx into a fresh name table); parse alone %.2fx\n",
              readText.bestTotal / readPugi.bestTotal, readTextFreshTable.bestTotal / readPugi.bestTotal,
              readText.bestLoad / readPugi.bestLoad);
#else
  std::printf("pugixml not found: no comparison\n");
#endif
  std::printf("peak heap per user record: text load %.0f bytes, binary load %.0f bytes\n",
              PeakBytesPerRecord(readText.load, dropDocument), PeakBytesPerRecord(readBinary.load, dropDocument));
  return 0;
}
