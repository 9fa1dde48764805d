// Case-insensitive comparison and hashing of ANSI texts through the system's
// comparison, with a byte table of case classes drawn from that comparison.
#include "platform/lists/AnsiCompare.h"

#include <array>
#include <cstring>
#include <string>

#include "platform/text/CodePage.h"

namespace plat {
namespace {

constexpr int kIgnored = -1;

// For each byte, the smallest byte that the system's comparison finds equal
// to it, or kIgnored when the system finds it equal to no text at all. Asking
// the comparison itself keeps the table right for whatever case rules the
// system's locale has.
const std::array<int, 256>& CaseClasses() {
  static const auto table = [] {
    std::array<int, 256> t{};
    std::array<std::u16string, 256> wide;
    for (int b = 0; b < 256; ++b) {
      const char c = static_cast<char>(b);
      wide[b] = AnsiToWide(std::string_view(&c, 1));
    }
    for (int b = 0; b < 256; ++b) {
      if (CompareTextIgnoreCase(wide[b], u"") == 0) {
        t[b] = kIgnored;
        continue;
      }
      t[b] = b;
      for (int c = 0; c < b; ++c) {
        if (t[c] == c && CompareTextIgnoreCase(wide[b], wide[c]) == 0) {
          t[b] = c;
          break;
        }
      }
    }
    return t;
  }();
  return table;
}

// The next byte of `text` from `pos` that the comparison does not ignore, as
// its case class; -1 at the end.
int NextClass(const std::array<int, 256>& classes, std::string_view text, size_t& pos) {
  while (pos < text.size()) {
    const int c = classes[static_cast<unsigned char>(text[pos++])];
    if (c != kIgnored) return c;
  }
  return -1;
}

bool SameCaseClasses(std::string_view a, std::string_view b) {
  const auto& classes = CaseClasses();
  size_t i = 0, j = 0;
  for (;;) {
    const int ca = NextClass(classes, a, i);
    const int cb = NextClass(classes, b, j);
    if (ca != cb) return false;
    if (ca < 0) return true;
  }
}

constexpr uint32_t kFnvBasis = 2166136261u;
constexpr uint32_t kFnvPrime = 16777619u;

}  // namespace

int CompareAnsiText(std::string_view a, std::string_view b) {
  return CompareTextIgnoreCase(AnsiToWide(a), AnsiToWide(b));
}

int CompareAnsiStr(std::string_view a, std::string_view b) {
  const size_t n = a.size() < b.size() ? a.size() : b.size();
  const int r = n ? std::memcmp(a.data(), b.data(), n) : 0;
  if (r != 0) return r < 0 ? -1 : 1;
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

bool SameAnsiText(std::string_view a, std::string_view b) {
  return SameCaseClasses(a, b) && CompareAnsiText(a, b) == 0;
}

uint32_t HashAnsiText(std::string_view text, bool caseSensitive) {
  uint32_t h = kFnvBasis;
  if (caseSensitive) {
    for (const char c : text) h = (h ^ static_cast<unsigned char>(c)) * kFnvPrime;
    return h;
  }
  const auto& classes = CaseClasses();
  for (const char c : text) {
    const int k = classes[static_cast<unsigned char>(c)];
    if (k != kIgnored) h = (h ^ static_cast<uint32_t>(k)) * kFnvPrime;
  }
  return h;
}

}  // namespace plat
