// The value codecs of the simple XML document: the five entities, and
// character references for everything from U+0402 up.
#include <cstdint>

#include "storage/LibPlainXml.h"
#include "storage/util/LibCharClasses.h"

namespace storage {
namespace {

struct Entity {
  std::u16string_view text;
  char16_t ch;
};
constexpr Entity kEntities[] = {
    {u"&quot;", u'"'}, {u"&amp;", u'&'}, {u"&apos;", u'\''}, {u"&lt;", u'<'}, {u"&gt;", u'>'},
};

const std::u16string_view* EntityOf(char16_t c) {
  for (const Entity& e : kEntities)
    if (e.ch == c) return &e.text;
  return nullptr;
}

bool StartsWithFolded(std::u16string_view text, size_t at, std::u16string_view prefix) {
  if (text.size() - at < prefix.size()) return false;
  const auto& lower = Tables().lower;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (lower[text[at + i]] != lower[prefix[i]]) return false;
  return true;
}

int DigitValue(char16_t c, bool hex) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (hex && c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (hex && c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

// The reference at `at` ("&#..."): its character and length, or false when
// it is not one (no ";" before the end, a digit that is not one, a number
// that is not greater than 0 or does not fit 31 bits).
bool ReadReference(std::u16string_view text, size_t at, char16_t& ch, size_t& length) {
  size_t i = at + 2;
  const bool hex = i < text.size() && (text[i] == u'x' || text[i] == u'X');
  if (hex) ++i;
  // One pass: whatever stops it before a ";" makes it no reference.
  size_t semicolon = i;
  uint64_t value = 0;
  for (; semicolon < text.size() && text[semicolon] != u';'; ++semicolon) {
    const int digit = DigitValue(text[semicolon], hex);
    if (digit < 0) return false;
    value = value * (hex ? 16 : 10) + static_cast<unsigned>(digit);
    if (value > 0x7FFFFFFF) return false;
  }
  if (semicolon == text.size() || semicolon == i || value == 0) return false;
  ch = static_cast<char16_t>(value & 0xFFFF);
  length = semicolon + 1 - at;
  return true;
}

std::u16string Encode(std::u16string_view text, bool references) {
  std::u16string out;
  out.reserve(text.size());
  for (char16_t c : text) {
    if (const std::u16string_view* entity = EntityOf(c)) {
      out.append(*entity);
    } else if (references && c >= 0x0402) {
      static const char16_t kHex[] = u"0123456789ABCDEF";
      char16_t digits[4];
      int n = 0;
      for (unsigned v = c; v != 0 || n < 2; v >>= 4) digits[n++] = kHex[v & 15];
      out.append(u"&#x");
      while (n > 0) out.push_back(digits[--n]);
      out.push_back(u';');
    } else {
      out.push_back(c);
    }
  }
  return out;
}

// Decodes in place (the text never grows): each character is written at
// or before where it was read.
void DecodeInPlace(std::u16string& text, bool references) {
  size_t to = text.find(u'&');
  if (to == text.npos) return;
  const std::u16string_view view(text);
  for (size_t i = to; i < view.size();) {
    if (view[i] != u'&') {
      text[to++] = view[i++];
      continue;
    }
    bool done = false;
    // No entity starts with "&#": references are looked at at once.
    const bool reference = i + 1 < view.size() && view[i + 1] == u'#';
    if (!reference) {
      for (const Entity& e : kEntities) {
        if (StartsWithFolded(view, i, e.text)) {
          text[to++] = e.ch;
          i += e.text.size();
          done = true;
          break;
        }
      }
    }
    char16_t ch;
    size_t length;
    if (!done && references && reference && ReadReference(view, i, ch, length)) {
      text[to++] = ch;
      i += length;
      done = true;
    }
    if (!done) text[to++] = view[i++];
  }
  text.resize(to);
}

std::u16string Decode(std::u16string_view text, bool references) {
  std::u16string decoded(text);
  DecodeInPlace(decoded, references);
  return decoded;
}

}  // namespace

std::u16string EncodeEntities(std::u16string_view text) { return Encode(text, false); }

void TLibPlainXML::DecodeValue(std::u16string& text) {
  if (HasOption(sxoAutoEncodeValue)) DecodeInPlace(text, true);
  else if (HasOption(sxoAutoEncodeEntity)) DecodeInPlace(text, false);
  if (OnDecodeValue) OnDecodeValue(*this, text);
}

std::u16string EncodeValueFull(std::u16string_view text) { return Encode(text, true); }

std::u16string DecodeEntities(std::u16string_view text) { return Decode(text, false); }

std::u16string DecodeValueFull(std::u16string_view text, bool collapseBlanks) {
  std::u16string decoded = Decode(text, true);
  if (!collapseBlanks) return decoded;
  std::u16string out;
  out.reserve(decoded.size());
  for (size_t i = 0; i < decoded.size(); ++i) {
    const char16_t c = decoded[i] == u'\r' ? u'\n' : decoded[i];
    const bool blank = c < 33;
    const char16_t next = i + 1 < decoded.size() ? (decoded[i + 1] == u'\r' ? u'\n' : decoded[i + 1]) : 0;
    if (blank && next == c) continue;  // a run keeps only its last character
    out.push_back(c);
  }
  return out;
}

}  // namespace storage
