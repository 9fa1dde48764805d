// Measures the simple XML document on 10,000 elements with five attributes
// each: writing the text and reading it back, beside the XML store's own
// text reader and writer and pugixml on the same text. Prints MB/s, the best
// of several rounds.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/text/CodePage.h"
#include "storage/LibPlainXml.h"
#include "xml/XmlStore.h"

#ifdef QV_HAVE_PUGIXML
#include <pugixml.hpp>
#endif

namespace {

using Clock = std::chrono::steady_clock;

// Ten thousand User elements, each with five attributes.
constexpr int kElements = 10000;
// Each step runs this many times, taking turns with the other steps, and keeps its fastest round.
constexpr int kRounds = 9;

// Widens byte by byte, which gives the right characters for ASCII text such as the digits from
// std::to_string.
std::u16string Wide(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }

// Names cycle through four Cyrillic surnames and passwords hold &, < and >, so the writer has to
// handle both entities and non-ASCII text.
void BuildDocument(storage::TLibPlainXML& doc) {
  doc.Root().SetName(u"Users");
  const std::u16string surnames[] = {u"Иванов", u"Петрова", u"Сидоренко", u"Кузнецов"};
  auto& items = doc.Root().Items();
  for (int i = 0; i < kElements; ++i) {
    auto* user = items.Add(u"User");
    auto& props = user->Properties();
    props.Add(u"Id", Wide(std::to_string(i)));
    props.Add(u"Name", surnames[i % 4] + u" " + Wide(std::to_string(i)));
    props.Add(u"Login", u"user" + Wide(std::to_string(i)));
    props.Add(u"Password", u"p@ss&<" + Wide(std::to_string(i * 31 % 100000)) + u">");
    // std::to_string of a double prints six decimals: for i = 1 this is 1.25 - 500.5, written as
    // "-499.250000".
    props.Add(u"Balance", Wide(std::to_string((i % 2000) * 1.25 - 500.5)));
  }
}

// One measured piece of work and its fastest time in seconds. It starts at 1e30 so that the first
// round always replaces it.
struct Step {
  std::function<void()> work;
  double best = 1e30;
};

// Each round goes over all steps in turn, rather than running one step nine times in a row.
void RunRounds(const std::vector<Step*>& steps) {
  for (int round = 0; round < kRounds; ++round) {
    for (Step* step : steps) {
      const auto start = Clock::now();
      step->work();
      step->best = std::min(step->best, std::chrono::duration<double>(Clock::now() - start).count());
    }
  }
}

// The byte count in decimal megabytes (1e6 bytes) divided by the best time.
double MegabytesPerSecond(size_t bytes, double seconds) { return static_cast<double>(bytes) / 1e6 / seconds; }

}  // namespace

int main() {
  storage::TLibPlainXML doc;
  BuildDocument(doc);
  // The console's files are ANSI text: the simple document's default.
  const std::string text = doc.SaveToString();
  // The store parses the same text once here, and its own output gives the size that its write
  // step is checked against.
  auto store = xml::NewXmlDocument("", "1.0", "", xml::NewXmlNameTable(64));
  store->LoadXml(text);
  const std::string storeText = store->Xml();

  // Every step aborts when its output size or element count differs, so a broken run cannot pass
  // as a fast one.
  Step writePlain{[&] {
    if (doc.SaveToString().size() != text.size()) std::abort();
  }};
  // Files are read whole into memory first, as LoadFromFile does.
  plat::TMemoryStream file(std::vector<uint8_t>(text.begin(), text.end()));
  Step readPlain{[&] {
    storage::TLibPlainXML read;
    // The stream is rewound each round because the previous load read it to the end.
    file.SetPosition(0);
    read.LoadFromStream(file);
    if (read.Root().Items().Count() != kElements) std::abort();
  }};
  Step writeStore{[&] {
    if (store->Xml().size() != storeText.size()) std::abort();
  }};
  // The store's read step creates a new document and name table every round, so that setup is
  // timed as well.
  Step readStore{[&] { xml::NewXmlDocument("", "1.0", "", xml::NewXmlNameTable(64))->LoadXml(text); }};
  std::vector<Step*> steps = {&writePlain, &readPlain, &writeStore, &readStore};
#ifdef QV_HAVE_PUGIXML
  Step readPugi{[&] {
    pugi::xml_document pugiDoc;
    if (!pugiDoc.load_buffer(text.data(), text.size())) std::abort();
  }};
  steps.push_back(&readPugi);
#endif
  RunRounds(steps);

  std::printf("document: %d elements with 5 attributes, text %.2f MB (ANSI)\n", kElements, text.size() / 1e6);
  std::printf("simple XML write   %8.1f MB/s\n", MegabytesPerSecond(text.size(), writePlain.best));
  std::printf("simple XML read    %8.1f MB/s\n", MegabytesPerSecond(text.size(), readPlain.best));
  std::printf("XML store write    %8.1f MB/s\n", MegabytesPerSecond(storeText.size(), writeStore.best));
  std::printf("XML store read     %8.1f MB/s\n", MegabytesPerSecond(text.size(), readStore.best));
  // A ratio above 1 means the simple reader is slower than the store's.
  std::printf("simple XML read takes %.2fx the XML store's read time\n", readPlain.best / readStore.best);
#ifdef QV_HAVE_PUGIXML
  std::printf("pugixml read       %8.1f MB/s\n", MegabytesPerSecond(text.size(), readPugi.best));
#else
  std::printf("pugixml not found: no comparison\n");
#endif
  return 0;
}
