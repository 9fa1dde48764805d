/*
 * Draws a hint text with a few HTML-like tags through a MarkupSurface and measures it as it goes.
 * Init keeps two copies of the text of equal length: an upper-cased one in which Render finds '<'
 * and '>' and matches tag names and attributes, and the original from which DrawRun takes the
 * characters it paints. Because the lengths match, index ranges found in one copy are valid in the
 * other. Render alternates between drawing the run before each tag and handing the tag to
 * ApplyTag, which changes the surface's font, breaks the line or records alignment. The pen
 * position, the current line's right edge and height, and the widest line so far are shared state
 * that DrawRun, NewLine and Finish keep up to date, and Finish must run last to fold in the final
 * line.
 */
#include "skin/controls/xHtmlParse.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string>

#include "skin/engine/zColorTransforms.h"
#include "skin/engine/zntUtils.h"

namespace skin {

namespace {

constexpr char16_t kLess = u'<';
constexpr char16_t kGreater = u'>';

// Font sizes stay within what a font can be made with, whatever a text asks.
constexpr int kMinFontSize = 1;
constexpr int kMaxFontSize = 1000;

bool StartsWith(std::u16string_view s, std::u16string_view prefix) {
  return s.size() >= prefix.size() && s.substr(0, prefix.size()) == prefix;
}

// Tag words end at these, so in size="+2" the quotes and '=' split off the value, leaving the
// words SIZE and +2.
bool IsWordBreak(char16_t c) {
  return c == u' ' || c == u'\r' || c == u'\n' || c == u'"' || c == kLess || c == u'=' || c == kGreater;
}

// The tag split into words at spaces, line breaks, quotes, '<', '=' and '>'.
std::vector<std::u16string_view> TagWords(std::u16string_view tag) {
  std::vector<std::u16string_view> words;
  size_t i = 0;
  while (i < tag.size()) {
    while (i < tag.size() && IsWordBreak(tag[i])) ++i;
    const size_t start = i;
    while (i < tag.size() && !IsWordBreak(tag[i])) ++i;
    // Runs of break characters give no empty words; e.g. <FONT SIZE=10> gives FONT, SIZE, 10.
    if (i > start) words.push_back(tag.substr(start, i - start));
  }
  return words;
}

// ASCII digits of a u16 text as a narrow string; empty when any is not one.
std::string AsciiOf(std::u16string_view s) {
  std::string out;
  for (char16_t c : s) {
    // One unit above 0x7F empties the whole result, which callers detect by comparing lengths.
    if (c > 0x7F) return {};
    out.push_back(static_cast<char>(c));
  }
  return out;
}

uint32_t RgbToColor(uint32_t rgb) { return static_cast<uint32_t>(SwapRedBlue(static_cast<int32_t>(rgb))); }

// RRGGBB read as hexadecimal, with red and blue exchanged.
uint32_t HexColor(std::u16string_view digits) {
  const std::string ascii = AsciiOf(digits.substr(0, 6));
  if (ascii.size() != std::min<size_t>(digits.size(), 6)) return 0;  // a non-ASCII unit is no digit
  // Only the low 24 bits are kept before the swap; e.g. 102030 becomes 0x302010.
  return RgbToColor(static_cast<uint32_t>(HexToInt64(ascii)) & 0xFFFFFFu);
}

struct NamedColor {
  std::u16string_view Name;
  uint32_t Rgb;
};

// The sixteen colour names of HTML 4.01 with their standard values.
constexpr std::array<NamedColor, 16> kNamedColors{{{u"AQUA", 0x00FFFF},
                                                   {u"BLACK", 0x000000},
                                                   {u"BLUE", 0x0000FF},
                                                   {u"FUCHSIA", 0xFF00FF},
                                                   {u"GRAY", 0x808080},
                                                   {u"GREEN", 0x008000},
                                                   {u"LIME", 0x00FF00},
                                                   {u"MAROON", 0x800000},
                                                   {u"NAVY", 0x000080},
                                                   {u"OLIVE", 0x808000},
                                                   {u"PURPLE", 0x800080},
                                                   {u"RED", 0xFF0000},
                                                   {u"SILVER", 0xC0C0C0},
                                                   {u"TEAL", 0x008080},
                                                   {u"WHITE", 0xFFFFFF},
                                                   {u"YELLOW", 0xFFFF00}}};

}  // namespace

std::u16string MarkupUpperCase(std::u16string_view text) {
  std::u16string out(text);
  for (char16_t& c : out) {
    if (c >= u'a' && c <= u'z') {
      c = static_cast<char16_t>(c - 0x20);
    } else if (c >= 0xE0 && c <= 0xFE && c != 0xF7) {  // Latin-1 letters, not the division sign
      c = static_cast<char16_t>(c - 0x20);
    } else if (c >= 0x430 && c <= 0x44F) {  // а..я
      c = static_cast<char16_t>(c - 0x20);
    } else if (c >= 0x450 && c <= 0x45F) {  // ѐ..џ, ё among them
      // The 0x450..0x45F block maps 0x50 lower onto 0x400..0x40F: ё 0x451 becomes Ё 0x401.
      c = static_cast<char16_t>(c - 0x50);
    }
  }
  return out;
}

int ApplyMarkupSize(int size, std::u16string_view value) {
  int sign = 0;
  if (!value.empty() && (value[0] == u'-' || value[0] == u'+')) {
    sign = value[0] == u'-' ? -1 : 1;
    value.remove_prefix(1);
  }
  const std::string ascii = AsciiOf(value);
  // A bare sign leaves nothing to read, and a non-ASCII unit makes ascii shorter than value;
  // either way the size stays.
  if (ascii.empty() || ascii.size() != value.size()) return size;  // nothing, or not a whole number
  int number = 0;
  const auto [end, error] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), number);
  // from_chars stops at the first non-digit or fails on int overflow: "1.5" and "2x" end early and
  // 99999999999 is out of range, so all three keep the size.
  if (error != std::errc() || end != ascii.data() + ascii.size()) return size;
  // Without a sign the number is the new size; with one it is added in long long so the sum cannot
  // overflow, e.g. 8 with "-20" gives -12, which is clamped to 1.
  const long long result = sign == 0 ? number : static_cast<long long>(size) + sign * static_cast<long long>(number);
  return static_cast<int>(std::clamp<long long>(result, kMinFontSize, kMaxFontSize));
}

uint32_t MarkupColor(std::u16string_view value, uint32_t current) {
  if (!value.empty() && value[0] == u'#') {
    value.remove_prefix(1);
    // Only a lone '#' returns `current`; every other path returns what HexColor or the name table
    // gives.
    if (value.empty()) return current;
    return HexColor(value);
  }
  for (const NamedColor& named : kNamedColors)
    if (named.Name == value) return RgbToColor(named.Rgb);
  return HexColor(value);
}

void TxHtml::Init(MarkupSurface& surface, std::u16string_view text, int left, int top) {
  surface_ = &surface;
  text_ = std::u16string(text);
  upper_ = MarkupUpperCase(text);
  fontStack_.clear();
  areaLeft_ = left;
  penX_ = left;
  penY_ = top;
  widest_ = height_ = lineRight_ = lineHeight_ = 0;
  alignment_ = MarkupAlign::Left;
}

MarkupSize TxHtml::Render() {
  // Without Init there is no surface, and the size is zero.
  if (!surface_) return {};
  size_t runStart = 0;
  size_t i = 0;
  while (i < upper_.size()) {
    if (upper_[i] != kLess) {
      ++i;
      continue;
    }
    if (i + 1 < upper_.size() && upper_[i + 1] == kLess) {
      // "<<" shows one '<': the second starts the next run.
      DrawRun(runStart, i);
      runStart = i + 1;
      // Skipping both units keeps the second '<' from opening a tag; e.g. "a<<b" draws [a] then
      // [<b].
      i += 2;
      continue;
    }
    DrawRun(runStart, i);
    // The search starts at the '<' itself; a '>' outside any tag is never looked for and stays
    // part of the run.
    const size_t close = upper_.find(kGreater, i);
    if (close == std::u16string::npos) {
      // An open tag to the end: nothing more is drawn.
      Finish();
      return {widest_, height_};
    }
    // The tag view holds both '<' and '>', taken from the upper-cased text so ApplyTag compares
    // with capital names only.
    ApplyTag(std::u16string_view(upper_).substr(i, close - i + 1));
    i = close + 1;
    runStart = i;
  }
  DrawRun(runStart, upper_.size());
  Finish();
  return {widest_, height_};
}

void TxHtml::Finish() {
  widest_ = std::max(widest_, lineRight_);
  lineRight_ = 0;
  // Both results are absolute: width is the furthest pen position and height runs from the origin,
  // so `left` and `top` are included.
  height_ = penY_ + lineHeight_;
}

void TxHtml::DrawRun(size_t begin, size_t end) {
  std::u16string run;
  for (size_t k = begin; k < end && k < text_.size(); ++k)
    if (text_[k] != u'\r' && text_[k] != u'\n') run.push_back(text_[k]);
  // An empty run adds no height, so a line that holds only tags stays 0 high.
  if (run.empty()) return;
  surface_->PutText(penX_, penY_, run);
  penX_ += surface_->TextWidth(run);
  lineRight_ = penX_;
  // The current font's height, measured on a sample letter; the tallest font used on the line
  // wins.
  lineHeight_ = std::max(lineHeight_, surface_->TextHeight(u"X"));
}

void TxHtml::NewLine() {
  penX_ = areaLeft_;
  // The gap is 2 pixels; an empty line adds only these 2 because its height stayed 0.
  penY_ += lineHeight_ + 2;
  widest_ = std::max(widest_, lineRight_);
  lineRight_ = 0;
  lineHeight_ = 0;
}

void TxHtml::ApplyTag(std::u16string_view tag) {
  const std::u16string_view name = tag.substr(1);  // after the '<'
  MarkupFont font = surface_->Font();
  // Names match by prefix only, in this order: BR before B, so <BIG> is bold, <IMG> italic and
  // <PRE> a paragraph.
  if (StartsWith(name, u"/")) {
    if (StartsWith(name, u"/B")) {
      font.Bold = false;
      surface_->SetFont(font);
    } else if (StartsWith(name, u"/I")) {
      font.Italic = false;
      surface_->SetFont(font);
    } else if (StartsWith(name, u"/FONT") && !fontStack_.empty()) {
      surface_->SetFont(fontStack_.back());
      fontStack_.pop_back();
    }
  } else if (StartsWith(name, u"BR")) {
    NewLine();
  } else if (StartsWith(name, u"B")) {
    font.Bold = true;
    surface_->SetFont(font);
  } else if (StartsWith(name, u"I")) {
    font.Italic = true;
    surface_->SetFont(font);
  } else if (StartsWith(name, u"P")) {
    NewLine();
    ApplyParagraphAttributes(tag);
  } else if (StartsWith(name, u"FONT")) {
    // The font before the tag is saved even when no attribute changes it, so each FONT is undone
    // by exactly one /FONT.
    fontStack_.push_back(font);
    ApplyFontAttributes(tag);
  }
}

void TxHtml::ApplyFontAttributes(std::u16string_view tag) {
  MarkupFont font = surface_->Font();
  const std::vector<std::u16string_view> words = TagWords(tag);
  // Each attribute name is paired with the word after it; a name in last place has no value and is
  // skipped, as in <font size>.
  for (size_t w = 0; w + 1 < words.size(); ++w) {
    if (words[w] == u"SIZE") {
      font.Size = ApplyMarkupSize(font.Size, words[w + 1]);
    } else if (words[w] == u"COLOR") {
      font.Color = MarkupColor(words[w + 1], font.Color);
    }
  }
  // FACE takes the quoted name after the word, spaces and all.
  const size_t face = tag.find(u"FACE");
  if (face != std::u16string_view::npos) {
    const size_t open = tag.find(u'"', face + 4);
    if (open != std::u16string_view::npos) {
      size_t close = tag.find(u'"', open + 1);
      // Without a closing quote the name runs to the last unit, the '>'; e.g. face="Arial> gives
      // ARIAL.
      if (close == std::u16string_view::npos) close = tag.size() - 1;  // up to the '>'
      const std::u16string_view name = tag.substr(open + 1, close - open - 1);
      // The name comes from the upper-cased text, so it is stored in capitals; an empty name keeps
      // the old one.
      if (!name.empty()) font.Name = std::u16string(name);
    }
  }
  surface_->SetFont(font);
}

void TxHtml::ApplyParagraphAttributes(std::u16string_view tag) {
  const std::vector<std::u16string_view> words = TagWords(tag);
  for (size_t w = 0; w + 1 < words.size(); ++w) {
    if (words[w] != u"ALIGN") continue;
    // Values other than these three leave the alignment as it was; among known values the last P
    // tag wins.
    if (words[w + 1] == u"CENTER") alignment_ = MarkupAlign::Center;
    else if (words[w + 1] == u"LEFT") alignment_ = MarkupAlign::Left;
    else if (words[w + 1] == u"RIGHT") alignment_ = MarkupAlign::Right;
  }
}

}  // namespace skin
