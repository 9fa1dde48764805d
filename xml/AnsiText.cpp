// Single-byte Windows-1251 text routines.
#include "xml/AnsiText.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/core/FormatSettings.h"

namespace xml {

namespace {

// The case pairs of Windows-1251 (upper form first): Latin, the Cyrillic
// alphabet, and the letters of the upper half outside it.
constexpr std::pair<uint8_t, uint8_t> kExtraCasePairs[] = {
    {0x80, 0x90}, {0x81, 0x83}, {0x8A, 0x9A}, {0x8C, 0x9C}, {0x8D, 0x9D}, {0x8E, 0x9E}, {0x8F, 0x9F},
    {0xA1, 0xA2}, {0xA3, 0xBC}, {0xA5, 0xB4}, {0xA8, 0xB8}, {0xAA, 0xBA}, {0xAF, 0xBF}, {0xB2, 0xB3},
    {0xBD, 0xBE},
};

struct CaseTables {
  std::array<uint8_t, 256> upper{};
  std::array<uint8_t, 256> lower{};
};

// Every byte starts out mapping to itself; each pair then sets only upper[lower] and lower[upper],
// so a byte in no pair is unchanged by both tables.
constexpr CaseTables MakeCaseTables() {
  CaseTables t;
  for (int i = 0; i < 256; ++i) {
    t.upper[i] = static_cast<uint8_t>(i);
    t.lower[i] = static_cast<uint8_t>(i);
  }
  auto pair = [&t](int up, int low) {
    t.upper[low] = static_cast<uint8_t>(up);
    t.lower[up] = static_cast<uint8_t>(low);
  };
  for (int i = 0; i < 26; ++i) pair('A' + i, 'a' + i);
  for (int i = 0; i < 32; ++i) pair(0xC0 + i, 0xE0 + i);
  for (auto [up, low] : kExtraCasePairs) pair(up, low);
  return t;
}

constexpr CaseTables kCaseTables = MakeCaseTables();

}  // namespace

const std::array<uint8_t, 256> kAnsiUpperTable = kCaseTables.upper;
const std::array<uint8_t, 256> kAnsiLowerTable = kCaseTables.lower;

namespace {

// Returns the 1-based position of the first match at or after start, or 0. Example: "lo" in
// "hello" from 1 gives last 3; the head 'l' matches at indices 2 and 3, but only at 3 does the
// rest match, so 4 is returned.
template <bool kIgnoreCase>
int32_t Pos(std::string_view sub, std::string_view s, int32_t start) {
  if (sub.empty() || s.empty()) return 0;
  // A start below 1 counts as 1; a start beyond the end is rejected by the check that follows.
  if (start < 1) start = 1;
  const size_t first = static_cast<size_t>(start) - 1;
  if (first > s.size() || s.size() - first < sub.size()) return 0;
  auto same = [](unsigned char a, unsigned char b) {
    // Ignoring case, two bytes are equal when the upper table maps them to the same byte.
    return a == b || (kIgnoreCase && kAnsiUpperTable[a] == kAnsiUpperTable[b]);
  };
  const size_t last = s.size() - sub.size();
  const auto head = static_cast<unsigned char>(sub[0]);
  for (size_t i = first; i <= last; ++i) {
    if (!same(static_cast<unsigned char>(s[i]), head)) continue;
    // After the head matches, the rest is compared from the last byte back to the second; a
    // one-byte sub starts with k 0 and matches at once.
    size_t k = sub.size() - 1;
    while (k > 0 && same(static_cast<unsigned char>(s[i + k]), static_cast<unsigned char>(sub[k]))) --k;
    if (k == 0) return static_cast<int32_t>(i + 1);
  }
  return 0;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

template <size_t N>
void CopyFixed(const void* source, void* dest) {
  std::memcpy(dest, source, N);
}

template <size_t... N>
constexpr auto MakeSmallCopies(std::index_sequence<N...>) {
  return std::array<void (*)(const void*, void*), sizeof...(N)>{&CopyFixed<N>...};
}

// Entries for byte counts 0 through 32, each a memcpy with a compile-time size; MoveSmall and the
// 32-byte threshold in ReplaceAllStr depend on this size.
constexpr auto kSmallCopies = MakeSmallCopies(std::make_index_sequence<33>{});

}  // namespace

// Compares like C strings over at most maxLen bytes and returns the difference of the first
// unequal bytes, read as unsigned.
int32_t CompareStrBounded(const std::string& s1, const std::string& s2, int32_t maxLen) {
  if (maxLen <= 0) return 0;
  // An empty string acts as a lone terminator, so it equals any string whose first byte is zero.
  if (s1.empty() || s2.empty()) {
    if (s1.empty() && s2.empty()) return 0;
    if (s1.empty()) return s2[0] == '\0' ? 0 : -1;
    return s1[0] == '\0' ? 0 : 1;
  }
  // c_str() gives the terminating zero that the comparison includes.
  const size_t n = std::min(std::min(s1.size(), s2.size()) + 1, static_cast<size_t>(maxLen));
  const auto* a = reinterpret_cast<const unsigned char*>(s1.c_str());
  const auto* b = reinterpret_cast<const unsigned char*>(s2.c_str());
  for (size_t i = 0; i < n; ++i) {
    if (a[i] != b[i]) return static_cast<int32_t>(a[i]) - static_cast<int32_t>(b[i]);
  }
  return 0;
}

void LowerCaseInPlace(std::string& s) {
  for (char& c : s) c = static_cast<char>(kAnsiLowerTable[static_cast<unsigned char>(c)]);
}

void CapitalizeInPlace(std::string& s) {
  if (s.empty()) return;
  // Lowering everything first leaves only the first byte upper case: "hELLO" becomes "Hello".
  LowerCaseInPlace(s);
  s[0] = static_cast<char>(kAnsiUpperTable[static_cast<unsigned char>(s[0])]);
}

int32_t PosWithCase(std::string_view sub, std::string_view s, int32_t start) {
  return Pos<false>(sub, s, start);
}

int32_t PosNoCase(std::string_view sub, std::string_view s, int32_t start) {
  return Pos<true>(sub, s, start);
}

// Replaces non-overlapping matches from left to right; an empty find never matches, so s comes
// back unchanged.
std::string ReplaceAllStr(const std::string& s, std::string_view find, std::string_view repl) {
  std::vector<size_t> matches;
  for (int32_t at = PosWithCase(find, s, 1); at > 0;
       at = PosWithCase(find, s, at + static_cast<int32_t>(find.size()))) {
    matches.push_back(static_cast<size_t>(at) - 1);
  }
  if (matches.empty()) return s;
  // "a-b-c" with "-" replaced by "+=" has two matches, so the length is 5 - 2 + 4 = 7.
  const size_t length = s.size() - matches.size() * find.size() + matches.size() * repl.size();
  if (length == 0) return {};
  std::string out(length, '\0');
  auto copyRepl = [&repl](char* dest) {
    if (repl.size() <= 32) {
      MoveSmall(repl.data(), dest, repl.size());
    } else {
      MoveBytes(repl.data(), dest, repl.size());
    }
  };
  // Filled from the end backwards, as the result was sized once.
  size_t tail = length;
  size_t sourceEnd = s.size();
  // Tracing "a-b-c": the match at index 3 writes "c" at 6 and "+=" at 4, the match at 1 writes "b"
  // at 3 and "+=" at 1, and the final copy puts "a" at 0, giving "a+=b+=c".
  for (size_t i = matches.size(); i-- > 0;) {
    const size_t after = matches[i] + find.size();
    const size_t between = sourceEnd - after;
    tail -= between;
    MoveBytes(s.data() + after, out.data() + tail, between);
    tail -= repl.size();
    copyRepl(out.data() + tail);
    sourceEnd = matches[i];
  }
  MoveBytes(s.data(), out.data(), matches.front());
  return out;
}

std::string CopyFromTo(const std::string& s, int32_t from, int32_t to) {
  // Computed in 64 bits so that extreme from and to cannot overflow; from 2 and to 4 on "hello"
  // gives count 3 and "ell".
  const int64_t count = int64_t{to} - from + 1;
  if (count <= 0) return {};
  // Like the run time's substring copy: a start before 1 counts as 1, with
  // the length unchanged.
  const int64_t first = from < 1 ? 1 : from;
  const int64_t available = static_cast<int64_t>(s.size()) - (first - 1);
  if (available <= 0) return {};
  const int64_t take = std::min(count, available);
  return s.substr(static_cast<size_t>(first - 1), static_cast<size_t>(take));
}

// Accepts leading spaces, an optional sign, digits, optionally the separator followed by digits,
// then optionally E and an optionally signed exponent, with nothing after. With '.' as separator "
// -12.5e3" passes, while "12.", ".5", "1e" and "12 " fail.
bool IsDecimalNumber(std::string_view s) {
  const char separator = plat::GlobalFormatSettings().decimalSeparator;
  size_t i = 0;
  const size_t n = s.size();
  while (i < n && s[i] == ' ') ++i;
  if (i == n) return false;
  if (s[i] == '+' || s[i] == '-') {
    if (++i == n) return false;
  }
  auto digits = [&]() {
    const size_t begin = i;
    while (i < n && IsDigit(s[i])) ++i;
    return i > begin;
  };
  if (!digits()) return false;
  if (i == n) return true;
  if (s[i] == separator) {
    ++i;
    if (!digits()) return false;
    if (i == n) return true;
  }
  if (s[i] != 'E' && s[i] != 'e') return false;
  ++i;
  if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
  if (!digits()) return false;
  return i == n;
}

// Copies front to back. For 70 bytes to an address one past a multiple of four: 3 single bytes,
// one 64-byte block, no whole word, then the last 3 bytes.
void MoveBytes(const void* source, void* dest, size_t count) {
  const auto* from = static_cast<const uint8_t*>(source);
  auto* to = static_cast<uint8_t*>(dest);
  // Single bytes up to an aligned destination, then 64-byte blocks, whole
  // 32-bit words and the last one to three bytes.
  while (count > 0 && (reinterpret_cast<uintptr_t>(to) & 3) != 0) {
    *to++ = *from++;
    --count;
  }
  for (; count >= 64; count -= 64, from += 64, to += 64) std::memcpy(to, from, 64);
  for (; count >= 4; count -= 4, from += 4, to += 4) std::memcpy(to, from, 4);
  while (count-- > 0) *to++ = *from++;
}

// Counts 0 through 32 go through the fixed-size table; larger counts go to MoveBytes.
void MoveSmall(const void* source, void* dest, size_t count) {
  if (count < kSmallCopies.size()) {
    kSmallCopies[count](source, dest);
  } else {
    MoveBytes(source, dest, count);
  }
}

}  // namespace xml
