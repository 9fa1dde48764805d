// The native build's fixed Windows-1251 code page: conversion tables, letter
// classes and a case-insensitive comparison that folds the scripts 1251 shows.
#include <array>
#include <cstdint>

#include "platform/text/CodePage.h"

namespace plat {
namespace {

constexpr unsigned kCodePage = 1251;
constexpr char16_t kUnassigned = 0xFFFD;

// Bytes 0x80..0xFF; 0x98 has no character in 1251.
constexpr char16_t kHighHalf[128] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    kUnassigned, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  // 98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  // B8
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,  // C0
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,  // C8
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,  // D0
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,  // D8
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,  // E0
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,  // E8
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,  // F0
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,  // F8
};

// The upper-half letters outside the 0xC0..0xFF block.
constexpr unsigned char kOtherLetters[] = {
    0x80, 0x81, 0x83, 0x8A, 0x8C, 0x8D, 0x8E, 0x8F, 0x90, 0x9A, 0x9C, 0x9D, 0x9E, 0x9F,
    0xA1, 0xA2, 0xA3, 0xA5, 0xA8, 0xAA, 0xAF, 0xB2, 0xB3, 0xB4, 0xB5, 0xB8, 0xBA, 0xBC,
    0xBD, 0xBE, 0xBF,
};

// UTF-16 unit to byte, 0 where the code page has no byte (U+0000 maps to
// itself separately).
const std::array<unsigned char, 0x10000>& EncodeTable() {
  static const auto table = [] {
    std::array<unsigned char, 0x10000> t{};
    for (unsigned c = 1; c < 0x80; ++c) t[c] = static_cast<unsigned char>(c);
    for (unsigned b = 0; b < 128; ++b) {
      if (kHighHalf[b] != kUnassigned) t[kHighHalf[b]] = static_cast<unsigned char>(0x80 + b);
    }
    return t;
  }();
  return table;
}

const std::array<bool, 256>& LetterTable() {
  static const auto table = [] {
    std::array<bool, 256> t{};
    for (unsigned c = 'A'; c <= 'Z'; ++c) t[c] = t[c + 0x20] = true;
    for (unsigned c = 0xC0; c <= 0xFF; ++c) t[c] = true;
    for (unsigned char c : kOtherLetters) t[c] = true;
    return t;
  }();
  return table;
}

// A sort key that ignores case for Latin, Latin-1 and Cyrillic letters and
// puts ё right after е, where a Russian reader expects it.
uint32_t FoldKey(char16_t c) {
  if (c >= u'A' && c <= u'Z') c += 0x20;
  else if (c >= 0x00C0 && c <= 0x00DE && c != 0x00D7) c += 0x20;
  else if (c >= 0x0410 && c <= 0x042F) c += 0x20;
  else if (c >= 0x0400 && c <= 0x040F) c += 0x50;
  if (c == 0x0451) return 0x0435u * 2 + 1;
  return static_cast<uint32_t>(c) * 2;
}

}  // namespace

unsigned AnsiCodePage() { return kCodePage; }

std::u16string AnsiToWide(std::string_view ansi) {
  std::u16string out(ansi.size(), u'\0');
  for (size_t i = 0; i < ansi.size(); ++i) {
    const auto b = static_cast<unsigned char>(ansi[i]);
    out[i] = b < 0x80 ? static_cast<char16_t>(b) : kHighHalf[b - 0x80];
  }
  return out;
}

std::string WideToAnsi(std::u16string_view wide) {
  const auto& table = EncodeTable();
  std::string out;
  out.reserve(wide.size());
  for (size_t i = 0; i < wide.size(); ++i) {
    const char16_t c = wide[i];
    if (c == 0) {
      out.push_back('\0');
    } else if (table[c] != 0) {
      out.push_back(static_cast<char>(table[c]));
    } else {
      // A surrogate pair is one character and gets one replacement byte.
      if (c >= 0xD800 && c <= 0xDBFF && i + 1 < wide.size() && wide[i + 1] >= 0xDC00 &&
          wide[i + 1] <= 0xDFFF) {
        ++i;
      }
      out.push_back('?');
    }
  }
  return out;
}

bool IsAnsiLetter(unsigned char c) { return LetterTable()[c]; }

bool IsAnsiLetterOrDigit(unsigned char c) { return (c >= '0' && c <= '9') || LetterTable()[c]; }

int CompareTextIgnoreCase(std::u16string_view a, std::u16string_view b) {
  const size_t n = a.size() < b.size() ? a.size() : b.size();
  for (size_t i = 0; i < n; ++i) {
    const uint32_t ka = FoldKey(a[i]), kb = FoldKey(b[i]);
    if (ka != kb) return ka < kb ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

}  // namespace plat
