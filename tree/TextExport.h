// The text pieces the string tree's exports are made of: quoting of cells in
// delimited text, RTF and HTML escaping, UTF-8 from UTF-16 and the header of
// the "HTML Format" clipboard text. Pure text work, shared by every export.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace lazytree {

// A single-byte cell for delimited text: enclosed in double quotes, inner
// quotes doubled, when it holds the separator or a double quote.
std::string QuoteDelimitedCell(std::string_view text, char separator);
// A UTF-16 cell: enclosed in double quotes (inner quotes left as they are)
// only when it holds the separator.
std::u16string QuoteUnicodeCell(std::u16string_view text, char16_t separator);

// Every code unit as an RTF Unicode escape with a "?" fallback:
// "\u<signed 16-bit value>\'3f".
std::string RtfUnicodeText(std::u16string_view text);
// A name for the font table: backslash and braces escaped, characters above
// 7 bits as Unicode escapes.
std::string RtfFontName(std::u16string_view name);

// UTF-8 from UTF-16; surrogate pairs are combined, an unpaired surrogate is
// dropped.
std::string Utf8FromUtf16(std::u16string_view text);
// Cell text for HTML: UTF-8 with "&", "<", ">" and '"' as character
// references, so that no cell text can change the table's markup.
std::string HtmlText(std::u16string_view text);

// "#RRGGBB" for a colour given as red, green and blue bytes.
std::string HtmlColor(uint8_t red, uint8_t green, uint8_t blue);

// The clipboard's HTML text around a UTF-8 fragment: the description with its
// eight-digit offsets, then the page that holds the fragment.
std::string WrapHtmlClipboard(std::string_view fragment);

}  // namespace lazytree
