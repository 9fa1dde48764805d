// Parsing a version resource, in its 32-bit (UTF-16 keys, typed nodes) and
// 16-bit (single-byte keys) formats.
#include "storage/util/LibFileVersionInfo.h"

#include <cstdio>
#include <cstring>

#include "platform/text/CodePage.h"
#include "storage/util/LibCharClasses.h"
#include "storage/util/LibErrors.h"
#include "storage/util/LibStrings.h"

namespace storage {
namespace {

constexpr uint32_t kFixedSignature = 0xFEEF04BD;

[[noreturn]] void NoVersionInfo() { throw ELibFileVersionInfoError("File contains no version information"); }

// One node: its bounds, key and value, all inside the data.
struct Node {
  size_t start = 0, end = 0;  // end = start + total length
  uint16_t valueLength = 0;
  uint16_t type = 1;
  std::u16string key;
  size_t value = 0;     // offset of the value
  size_t children = 0;  // offset of the first child
};

class Parser {
 public:
  Parser(const std::vector<uint8_t>& data, bool wide) : d_(data), wide_(wide) {}

  // Little-endian reads throw rather than read past the data, so any length pointing outside the
  // resource ends in NoVersionInfo.
  uint16_t U16(size_t at) const {
    if (at + 2 > d_.size()) NoVersionInfo();
    return static_cast<uint16_t>(d_[at] | d_[at + 1] << 8);
  }
  uint32_t U32(size_t at) const { return U16(at) | static_cast<uint32_t>(U16(at + 2)) << 16; }
  // Rounds up to a multiple of 4: 5 becomes 8, and 8 stays 8.
  static size_t Align(size_t at) { return (at + 3) & ~size_t{3}; }

  // The node at `at`, which must end inside `limit`.
  Node Read(size_t at, size_t limit) const {
    // A node is laid out as: total length, value length, then in the 32-bit format a type, then a
    // NUL-terminated key. Next comes padding to 4, the value, more padding, and the children.
    Node n;
    n.start = at;
    const uint16_t length = U16(at);
    n.end = at + length;
    if (length < 4 || n.end > limit || n.end > d_.size()) NoVersionInfo();
    n.valueLength = U16(at + 2);
    size_t p = at + 4;
    if (wide_) {
      n.type = U16(p);
      p += 2;
      // The 32-bit key runs to a zero unit, bounded only by the data's end through U16.
      for (uint16_t c; (c = U16(p)) != 0; p += 2) n.key.push_back(c);
      p += 2;
    } else {
      // A single-byte key must end with a NUL before the node ends.
      for (; p < n.end && d_[p] != 0; ++p) n.key.push_back(d_[p]);
      if (p >= n.end) NoVersionInfo();
      ++p;
    }
    n.value = Align(p);
    // Text values count UTF-16 units in the 32-bit format, bytes elsewhere.
    const size_t valueBytes = (wide_ && n.type == 1) ? size_t{n.valueLength} * 2 : n.valueLength;
    // Testing n.value > n.end first keeps the subtraction from wrapping. Example: a 32-bit text
    // value of length 5 needs 10 bytes before end.
    if (n.value > n.end || valueBytes > n.end - n.value) NoVersionInfo();
    n.children = Align(n.value + valueBytes);
    return n;
  }

  std::u16string Text(const Node& n) const {
    std::u16string text;
    if (n.valueLength == 0) return text;
    if (wide_) {
      // Reads valueLength units and drops everything from the first NUL on.
      for (size_t i = 0; i < n.valueLength; ++i) text.push_back(U16(n.value + 2 * i));
      StrCutAtNull(text);
    } else {
      std::string bytes;
      // The 16-bit format ignores valueLength: bytes are read up to a NUL or the node's end, then
      // converted from the ANSI code page.
      for (size_t p = n.value; p < n.end && d_[p] != 0; ++p) bytes.push_back(static_cast<char>(d_[p]));
      text = plat::AnsiToWide(bytes);
    }
    return text;
  }

  bool wide() const { return wide_; }

 private:
  const std::vector<uint8_t>& d_;
  bool wide_;
};

int HexValue(std::u16string_view digits) {
  int v = 0;
  for (char16_t c : digits) {
    const int d = c <= u'9' ? c - u'0' : (c | 0x20) - u'a' + 10;
    v = v * 16 + d;
  }
  return v;
}

const char* const kKeys[] = {"Comments",       "CompanyName",     "FileDescription",  "FileVersion",
                             "InternalName",   "LegalCopyright",  "LegalTradeMarks",  "OriginalFilename",
                             "ProductName",    "ProductVersion",  "SpecialBuild",     "PrivateBuild"};

}  // namespace

TLibFileVersionInfo::TLibFileVersionInfo(std::vector<uint8_t> data) : data_(std::move(data)) {
  if (data_.size() < 6) NoVersionInfo();
  // The format is chosen by the word at offset 4. In the 32-bit layout that word is the type, 0 or
  // 1. In the 16-bit layout it holds the key's first two bytes, so the word is 2 or more whenever
  // the first key byte is 2 or more.
  const Parser parser(data_, static_cast<uint16_t>(data_[4] | data_[5] << 8) < 2);
  const Node root = parser.Read(0, data_.size());
  // The root's value must be exactly 52 bytes, and fixed_ is copied from its start.
  if (!StrSame(root.key, u"VS_VERSION_INFO") || root.valueLength != 52) NoVersionInfo();
  std::memcpy(&fixed_, data_.data() + root.value, sizeof fixed_);
  if (fixed_.Signature != kFixedSignature) NoVersionInfo();
  // Siblings are walked while a 4-byte header still fits, each starting at the aligned end of the
  // one before. Any key other than the two known ones stops the walk.
  for (size_t at = root.children; at + 4 <= root.end; ) {
    const Node child = parser.Read(at, root.end);
    if (child.key == u"StringFileInfo") {
      for (size_t t = child.children; t + 4 <= child.end; ) {
        const Node table = parser.Read(t, child.end);
        std::u16string digits;
        std::u16string key = table.key;
        // Example: key "040904B0" gives 0x0409 in the low half and 0x04B0 in the high half, so the
        // code is 0x04B00409. "0x" is removed first, and exactly 8 ASCII hex digits must remain.
        StrReplace(key, u"0x", u"", srReplaceAll);
        for (char16_t c : key)
          if (IsHexDigitChar(c) && c < 0x80) digits.push_back(c);
        if (digits.size() != 8 || table.valueLength != 0) NoVersionInfo();
        // Each string table is numbered by its position. Only table 0 reaches items_.
        const int number = static_cast<int>(languages_.size());
        languages_.push_back(static_cast<uint32_t>(HexValue(digits.substr(0, 4))) |
                             static_cast<uint32_t>(HexValue(digits.substr(4))) << 16);
        for (size_t s = table.children; s + 4 <= table.end; ) {
          const Node str = parser.Read(s, table.end);
          std::u16string value;
          // Text comes from the 16-bit format or type 1. Binary values of 1 to 4 bytes become "$"
          // plus two hex digits per byte: bytes 34 12 give "$1234". Longer binary values are read
          // as UTF-16 units, and a trailing odd byte is dropped. Any other type throws.
          if (!parser.wide() || str.type == 1) {
            value = parser.Text(str);
          } else if (str.type == 0 && str.valueLength >= 1 && str.valueLength <= 4) {
            uint32_t v = 0;
            for (int i = 0; i < str.valueLength; ++i) v |= uint32_t{data_[str.value + i]} << (8 * i);
            char hex[16];
            std::snprintf(hex, sizeof hex, "$%.*X", 2 * str.valueLength, v);
            value = plat::AnsiToWide(hex);
          } else if (str.type == 0) {
            for (size_t i = 0; i + 1 < str.valueLength; i += 2)
              value.push_back(static_cast<char16_t>(data_[str.value + i] | data_[str.value + i + 1] << 8));
            StrCutAtNull(value);
          } else {
            NoVersionInfo();
          }
          // Each value is stored as "key=value" in the ANSI code page, together with its table
          // number.
          allItems_.emplace_back(plat::WideToAnsi(str.key) + "=" + plat::WideToAnsi(value), number);
          s = Parser::Align(str.end);
        }
        t = Parser::Align(table.end);
      }
    } else if (child.key == u"VarFileInfo") {
      for (size_t v = child.children; v + 4 <= child.end; ) {
        const Node var = parser.Read(v, child.end);
        if (var.key == u"Translation")
          for (size_t i = 0; i + 4 <= var.valueLength; i += 4) translations_.push_back(parser.U32(var.value + i));
        v = Parser::Align(var.end);
      }
    } else {
      break;
    }
    at = Parser::Align(child.end);
  }
  // A flag counts only when its bit is set in both FileFlags and FileFlagsMask. Each listed system
  // bit turns on the bit at its TFileVersionFlag's position in flags_.
  const uint32_t set = fixed_.FileFlags & fixed_.FileFlagsMask;
  const struct {
    uint32_t system;
    TFileVersionFlag flag;
  } flags[] = {{1, fvfDebug}, {0x10, fvfInfoInferred}, {4, fvfPatched}, {2, fvfPreRelease}, {8, fvfPrivateBuild}, {0x20, fvfSpecialBuild}};
  for (const auto& f : flags)
    if (set & f.system) flags_ |= static_cast<uint8_t>(1u << f.flag);
  // Each entry of the first table is stored with the first language code as its object pointer.
  for (const auto& [text, table] : allItems_)
    if (table == 0) items_.AddObject(text, reinterpret_cast<void*>(static_cast<uintptr_t>(languages_.empty() ? 0 : languages_[0])));
}

std::string TLibFileVersionInfo::VersionKeyValue(int index) const {
  // Indexes 1 to 12 pick a name from kKeys in order, and that name is looked up among the first
  // table's "key=value" entries. Any other index gives an empty string.
  if (index < 1 || index > 12) return {};
  return items_.Values(kKeys[index - 1]);
}

}  // namespace storage
