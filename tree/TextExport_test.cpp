/*
 * Checks each export helper against fixed expected text, and checks the clipboard header by
 * reading its offsets back out of the produced text and comparing what they point at.
 */
#include "tree/TextExport.h"

#include <gtest/gtest.h>

#include <string>

namespace lazytree {
namespace {

TEST(TextExportTest, DelimitedCellsAreQuotedOnlyWhenTheyMustBe) {
  struct Case {
    std::string text;
    char separator;
    std::string expected;
  };
  const Case cases[] = {
      {"plain", ',', "plain"},
      {"", ',', ""},
      {"a,b", ',', "\"a,b\""},
      {"say \"hi\"", ',', "\"say \"\"hi\"\"\""},
      {"a;b", ',', "a;b"},
      {"a;b", ';', "\"a;b\""},
      {"tab\there", '\t', "\"tab\there\""},
  };
  // Streaming the input names the failing case.
  for (const Case& c : cases) EXPECT_EQ(QuoteDelimitedCell(c.text, c.separator), c.expected) << c.text;
}

TEST(TextExportTest, UnicodeCellsAreQuotedForTheSeparatorOnlyAndKeepTheirQuotes) {
  EXPECT_EQ(QuoteUnicodeCell(u"say \"hi\"", u'\t'), u"say \"hi\"");
  // The quotes inside stay single; only the tab causes the outer pair.
  EXPECT_EQ(QuoteUnicodeCell(u"a\t\"b\"", u'\t'), u"\"a\t\"b\"\"");
  EXPECT_EQ(QuoteUnicodeCell(u"Иванов", u'\t'), u"Иванов");
}

TEST(TextExportTest, RtfWritesEveryUnitAsASigned16BitEscape) {
  EXPECT_EQ(RtfUnicodeText(u"A{"), "\\u65\\'3f\\u123\\'3f");
  // Cyrillic stays positive, units from U+8000 on are negative.
  EXPECT_EQ(RtfUnicodeText(u"Ж"), "\\u1046\\'3f");
  // 0x8000 and 0xFFFF read as signed 16-bit values give -32768 and -1.
  EXPECT_EQ(RtfUnicodeText(u"\u8000\uFFFF"), "\\u-32768\\'3f\\u-1\\'3f");
  EXPECT_EQ(RtfUnicodeText(u""), "");
  EXPECT_EQ(RtfFontName(u"Ms {Sans}\\Я"), "Ms \\{Sans\\}\\\\\\u1071\\'3f");
}

TEST(TextExportTest, Utf8CombinesPairsAndDropsLoneSurrogates) {
  EXPECT_EQ(Utf8FromUtf16(u"Aж€"), "A\xD0\xB6\xE2\x82\xAC");
  EXPECT_EQ(Utf8FromUtf16(u"\U0001F600"), "\xF0\x9F\x98\x80");
  // 0xD800 is followed by 'b' and 0xDC00 has no high unit before it, so both vanish; the final 0
  // ends the string.
  const char16_t lone[] = {u'a', 0xD800, u'b', 0xDC00, 0};
  EXPECT_EQ(Utf8FromUtf16(lone), "ab");
  EXPECT_EQ(HtmlText(u"<b>Том & \"Джерри\"</b>"),
            "&lt;b&gt;\xD0\xA2\xD0\xBE\xD0\xBC &amp; &quot;\xD0\x94\xD0\xB6\xD0\xB5\xD1\x80\xD1\x80\xD0\xB8&quot;"
            "&lt;/b&gt;");
}

TEST(TextExportTest, HtmlColoursAreUpperCaseHex) {
  EXPECT_EQ(HtmlColor(0xFF, 0x0A, 0x00), "#FF0A00");
}

TEST(TextExportTest, TheHtmlClipboardOffsetsPointIntoTheText) {
  const std::string fragment = "<table>\xD0\x96</table>";
  const std::string text = WrapHtmlClipboard(fragment);
  // Reads the eight digits after "key:" and checks that CRLF follows them, so each field has a
  // fixed width.
  const auto number = [&](const std::string& key) {
    const size_t at = text.find(key + ":");
    EXPECT_NE(at, std::string::npos) << key;
    const std::string digits = text.substr(at + key.size() + 1, 8);
    EXPECT_EQ(text.substr(at + key.size() + 9, 2), "\r\n") << key << " has eight digits";
    return static_cast<size_t>(std::stoul(digits));
  };
  // rfind from position 0 tests that the text starts with the description's first lines.
  EXPECT_EQ(text.rfind("Version:1.0\r\nStartHTML:00000097\r\n", 0), 0u);
  const size_t startHtml = number("StartHTML");
  const size_t endHtml = number("EndHTML");
  const size_t startFragment = number("StartFragment");
  const size_t endFragment = number("EndFragment");
  EXPECT_EQ(startFragment, 269u);
  EXPECT_EQ(endFragment, 269u + fragment.size());
  // 301 is the fragment start 269 plus the 32-byte page end.
  EXPECT_EQ(endHtml, 301u + fragment.size());
  EXPECT_EQ(text.size(), endHtml);
  EXPECT_EQ(text.substr(startHtml, 9), "<!DOCTYPE");
  EXPECT_EQ(text.substr(startFragment, endFragment - startFragment), fragment);
  EXPECT_EQ(text.substr(startFragment - 20, 20), "<!--StartFragment-->");
}

}  // namespace
}  // namespace lazytree
