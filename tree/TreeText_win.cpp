/*
 * Draws or measures text line by line with ExtTextOutW and GetTextExtentPoint32W, and cuts text
 * down to a prefix plus "..." that fits a width. The drawing routine sets the DC's text alignment
 * through a scope object, so the caller's alignment comes back on return. Each line is drawn at
 * the x chosen by the horizontal alignment, clipped to a one-line rectangle that moves down by the
 * font height per line. Shortening finds the prefix length by a binary search over measured prefix
 * widths.
 */
#include "tree/TreeText_win.h"

#include <algorithm>

namespace lazytree {
namespace {

constexpr char16_t kLineSeparator = 0x2028;

// On Windows wchar_t is 16 bits like char16_t, so the text goes to the W functions without
// conversion.
const wchar_t* Wide(const char16_t* text) { return reinterpret_cast<const wchar_t*>(text); }

int TextWidth(HDC dc, const char16_t* text, int length) {
  SIZE size{};
  GetTextExtentPoint32W(dc, Wide(text), length, &size);
  return size.cx;
}

bool EndsLine(char16_t c) { return c == 0 || c == u'\r' || c == u'\n' || c == kLineSeparator; }

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }

// Sets the alignment for the duration of one call.
class TextAlignScope {
 public:
  // SetTextAlign returns the previous alignment, which the destructor puts back.
  TextAlignScope(HDC dc, UINT align) : dc_(dc), saved_(SetTextAlign(dc, align)) {}
  ~TextAlignScope() { SetTextAlign(dc_, saved_); }
  TextAlignScope(const TextAlignScope&) = delete;
  TextAlignScope& operator=(const TextAlignScope&) = delete;

 private:
  HDC dc_;
  UINT saved_;
};

}  // namespace

void DrawTextFallback(HDC dc, const char16_t* text, int length, bool calcWidth, UINT format, RECT& bounds) {
  if (length < 0) length = static_cast<int>(std::char_traits<char16_t>::length(text));
  const bool measure = (format & DT_CALCRECT) != 0;

  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  const int lineHeight = metrics.tmHeight;
  RECT line = bounds;
  // Without DT_SINGLELINE each line gets its own clip rectangle of one line's height; a single
  // line is clipped to the whole bounds.
  if (!(format & DT_SINGLELINE)) line.bottom = line.top + lineHeight;

  UINT options = 0;
  if (!(format & DT_NOCLIP)) options |= ETO_CLIPPED;
  if (format & DT_RTLREADING) options |= ETO_RTLREADING;

  UINT align = TA_LEFT;
  int x = bounds.left;
  if (format & DT_RIGHT) {
    align = TA_RIGHT;
    x = bounds.right;
  } else if (format & DT_CENTER) {
    align = TA_CENTER;
    x = (bounds.left + bounds.right) / 2;
  }
  // Only the single-line branch uses `y`: with top 0, bottom 100 and a line height of 19 the text
  // starts at (100 - 19) / 2 = 40.
  const int y = (format & DT_VCENTER) ? (bounds.top + bounds.bottom - lineHeight) / 2 : bounds.top;

  int widest = 0;
  {
    const TextAlignScope aligned(dc, align);
    // One line of text: measured or drawn at `top`.
    const auto put = [&](const char16_t* start, int count, int top) {
      if (measure) {
        widest = std::max(widest, TextWidth(dc, start, count));
      } else {
        ExtTextOutW(dc, x, top, options, &line, Wide(start), static_cast<UINT>(count), nullptr);
      }
    };

    if (format & DT_SINGLELINE) {
      put(text, length, y);
      // Moving the rectangle down one line makes `line`.top the measured bottom, so an empty
      // single line is still one line high.
      OffsetRect(&line, 0, lineHeight);
    } else {
      int pos = 0;
      while (pos < length && text[pos] != 0) {
        const int start = pos;
        while (pos < length && !EndsLine(text[pos])) ++pos;
        put(text + start, pos - start, line.top);
        OffsetRect(&line, 0, lineHeight);
        // Drawing stops once the next line would start at or below the bounds; measuring goes on
        // to the end.
        if (!measure && line.top >= bounds.bottom) break;
        // CR or U+2028 followed by LF is consumed as one line end, while LF followed by CR is two,
        // giving an empty line between them.
        if (pos < length && (text[pos] == u'\r' || text[pos] == kLineSeparator)) ++pos;
        if (pos < length && text[pos] == u'\n') ++pos;
      }
    }
  }

  if (measure) {
    if (calcWidth) bounds.right = bounds.left + widest;
    bounds.bottom = line.top;
  }
}

std::u16string ShortenWithEllipsis(HDC dc, std::u16string_view s, int width, int ellipsisWidth) {
  static constexpr std::u16string_view kEllipsis = u"...";
  if (s.empty() || width <= 0) return {};
  if (ellipsisWidth == 0) ellipsisWidth = TextWidth(dc, kEllipsis.data(), static_cast<int>(kEllipsis.size()));
  if (ellipsisWidth >= width) return {};

  // The longest prefix shorter than `s` that leaves room for the ellipsis.
  int low = 0;
  // The search starts one code unit short, so the whole text is never returned.
  int high = static_cast<int>(s.size()) - 1;
  while (low < high) {
    // Rounding `mid` up keeps the loop moving when `high` is `low` + 1; `low` only ever holds a
    // length whose prefix fits.
    const int mid = (low + high + 1) / 2;
    if (TextWidth(dc, s.data(), mid) + ellipsisWidth > width) {
      high = mid - 1;
    } else {
      low = mid;
    }
  }
  // Never half a surrogate pair: that would be no character at all.
  if (low > 0 && IsHighSurrogate(s[static_cast<size_t>(low) - 1])) --low;
  std::u16string result(s.substr(0, static_cast<size_t>(low)));
  result += kEllipsis;
  return result;
}

}  // namespace lazytree
