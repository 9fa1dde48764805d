// Tests of reading the simple XML document: structure, encodings, and the
// error every malformed or truncated text raises.
#include <gtest/gtest.h>

#include "storage/PlainXml/TestText.h"

namespace storage {
namespace {

using test::LoadError;
using test::LoadUtf8;

TEST(PlainXmlReader, ElementWithOnlyTextTakesItAsValue) {
  TLibPlainXML doc;
  // "&amp;lt;" decodes once, to "&lt;", because the text node's decoding is the only one applied.
  LoadUtf8(doc, "<?xml version=\"1.0\"?>\r\n<pos><Width>10</Width><Name>a &amp;lt; b</Name><Empty/></pos>");
  EXPECT_EQ(doc.Root().Name(), u"pos");
  auto& items = doc.Root().Items();
  ASSERT_EQ(items.Count(), 3);
  EXPECT_EQ(items.ItemNamed(u"width")->Value(), u"10");
  EXPECT_EQ(items.ItemNamed(u"Width")->Items().Count(), 0);
  EXPECT_EQ(items.ItemNamed(u"Name")->Value(), u"a &lt; b");  // decoded once
  EXPECT_EQ(items.ItemNamed(u"Empty")->Value(), u"");
  // Only the header is in the prolog. An absent encoding attribute reads as empty.
  ASSERT_EQ(doc.Prolog().Count(), 1);
  auto* header = dynamic_cast<TLibPlainXMLElemHeader*>(doc.Prolog().Item(0));
  ASSERT_NE(header, nullptr);
  EXPECT_EQ(header->DeclaredVersion, u"1.0");
  EXPECT_EQ(header->DeclaredEncoding, u"");
}

// With more than one child, no text becomes the value, so "one" and "two" stay as text nodes and
// the root's value is empty.
TEST(PlainXmlReader, MixedContentKeepsTextNodes) {
  TLibPlainXML doc;
  LoadUtf8(doc, "<r>one<e/>two</r>");
  auto& items = doc.Root().Items();
  ASSERT_EQ(items.Count(), 3);
  EXPECT_NE(dynamic_cast<TLibPlainXMLElemText*>(items.Item(0)), nullptr);
  EXPECT_EQ(items.Item(0)->Value(), u"one");
  EXPECT_EQ(items.Item(1)->Name(), u"e");
  EXPECT_EQ(items.Item(2)->Value(), u"two");
  EXPECT_EQ(doc.Root().Value(), u"");
}

TEST(PlainXmlReader, AttributesNamespacesCommentsAndCData) {
  TLibPlainXML doc;
  LoadUtf8(doc,
           "<!-- head -->\n<!DOCTYPE r [<!ENTITY x \"y\">]>\n<?xml-stylesheet href=\"s.css\"?>\n"
           "<ns:r a = 'x<y>' ns:b=\"&#x416;\"><!--c-d--><![CDATA[<raw>&amp;]]]></ns:r>");
  EXPECT_EQ(doc.Root().Name(), u"r");
  EXPECT_EQ(doc.Root().NameSpace(), u"ns");
  auto& props = doc.Root().Properties();
  ASSERT_EQ(props.Count(), 2);
  EXPECT_EQ(props.Value(u"a"), u"x<y>");
  EXPECT_EQ(props.Item(1)->NameSpace, u"ns");
  EXPECT_EQ(props.Value(u"b"), u"Ж");
  auto& items = doc.Root().Items();
  ASSERT_EQ(items.Count(), 2);
  EXPECT_EQ(items.Item(0)->Value(), u"c-d");
  // "]]]>" closes the section and keeps one trailing "]". The "&amp;" inside CDATA is not decoded.
  EXPECT_EQ(items.Item(1)->Value(), u"<raw>&amp;]");
  ASSERT_EQ(doc.Prolog().Count(), 3);
  // The comment keeps its blanks, while the DOCTYPE loses its leading blank.
  EXPECT_EQ(doc.Prolog().Item(0)->Value(), u" head ");
  EXPECT_EQ(doc.Prolog().Item(1)->Value(), u"r [<!ENTITY x \"y\">]");
  EXPECT_EQ(doc.Prolog().Item(2)->Properties().Value(u"href"), u"s.css");
}

TEST(PlainXmlReader, EndTagsCompareWithoutCaseAndMayEndInBlanks) {
  TLibPlainXML doc;
  LoadUtf8(doc, "<Root><a>1</A ></ROOT>");
  // The blank before ">" in "</A >" is consumed by the end tag. It does not leak into the list as
  // text.
  ASSERT_EQ(doc.Root().Items().Count(), 1);  // no stray ">" text
  EXPECT_EQ(doc.Root().Items().Item(0)->Value(), u"1");
}

TEST(PlainXmlReader, TrimsLeadingBlanksOfTextWhenAsked) {
  TLibPlainXML doc;
  doc.SetOptions(doc.Options() | OptionBit(sxoTrimPrecedingTextWhitespace));
  LoadUtf8(doc, "<r><a>  x </a></r>");
  // Only the leading blanks are trimmed, so the trailing one stays.
  EXPECT_EQ(doc.Root().Items().Item(0)->Value(), u"x ");
}

TEST(PlainXmlReader, EventsReportTagsAndValues) {
  TLibPlainXML doc;
  std::u16string log;
  doc.OnTagParsed = [&](TLibPlainXML&, const std::u16string& name) { log += u"<" + name + u">"; };
  doc.OnValueParsed = [&](TLibPlainXML&, const std::u16string& name, const std::u16string& value) {
    log += name + u"=" + value + u";";
  };
  int progress = 0;
  doc.OnLoadProgress = [&](TLibPlainXML&, int64_t position, int64_t total) {
    EXPECT_LE(position, total);
    ++progress;
  };
  LoadUtf8(doc, "<r><a>1</a>t<b/></r>");
  // The text inside "a" reports itself before "a" takes it as its value.
  EXPECT_EQ(log, u"=1;<a>a=1;=t;<b>b=;<r>r=;");
  // Progress is reported on each list and node load, so this small document gives more than three
  // calls.
  EXPECT_GT(progress, 3);
}

// The first two inputs carry a byte order mark, and the third has none, so it takes the ANSI path.
// All three must read the same single character.
TEST(PlainXmlReader, EncodingsByMark) {
  struct Case {
    std::vector<uint8_t> bytes;
  };
  const std::vector<uint8_t> utf8 = {0xEF, 0xBB, 0xBF, '<', 'r', '>', 0xD0, 0x96, '<', '/', 'r', '>'};
  const std::vector<uint8_t> utf16 = {0xFF, 0xFE, '<', 0, 'r', 0, '>', 0, 0x16, 0x04, '<', 0, '/', 0, 'r', 0, '>', 0};
  const std::vector<uint8_t> ansi = {'<', 'r', '>', 0xC6, '<', '/', 'r', '>'};
  for (const auto& bytes : {utf8, utf16, ansi}) {
    TLibPlainXML doc;
    plat::TMemoryStream stream(bytes);
    doc.LoadFromStream(stream, sseAuto);
    // The vector length identifies which case failed.
    EXPECT_EQ(doc.Root().Value(), u"Ж") << bytes.size();
  }
}

TEST(PlainXmlReader, CharactersBeyondU_FFFFAreKept) {
  TLibPlainXML doc;
  // A four-byte UTF-8 character is kept as a surrogate pair, both in an attribute and in element
  // text.
  LoadUtf8(doc, "<r a=\"\xF0\x9F\x98\x80\">x\xF0\x9F\x98\x80</r>");
  EXPECT_EQ(doc.Root().Properties().Value(u"a"), u"\U0001F600");
  EXPECT_EQ(doc.Root().Value(), u"x\U0001F600");
}

struct ErrorCase {
  const char* text;
  const char* message;
};

// An empty message means the text loads without error.
TEST(PlainXmlReader, ErrorTable) {
  const ErrorCase cases[] = {
      {"<r></s>", "Invalid XML Element: Erroneous end of tag, expecting </r> but </s> found"},
      {"<r a=\"1\" b>", "Invalid XML Element: Unexpected character in property declaration (\">\" found)"},
      {"<r a=1/>",
       "Invalid XML Element: Unexpected character in property declaration. Expecting \" or ' but \"1\"  found"},
      {"<r $=\"1\"/>", "Invalid XML Element: Unexpected character in property declaration (\"$\" found)"},
      // A prefix with no name after it would be written back as a bare "=".
      {"<r a:=\"1\"/>", "Invalid XML Element: Unexpected character in property declaration (\"=\" found)"},
      {"<r a::b:: =\"1\"/>", "Invalid XML Element: Unexpected character in property declaration (\" \" found)"},
      {"<r a:b:c=\"1\"/>", ""},
      {"x<r/>", "Invalid Document: Unexpected text in file prolog"},
      {"<r/ >", "Invalid XML Element: Expected end of tag but \" \" found"},
      {"<r>a</r >", ""},
      {"<r><a>1</a x></r>", "Invalid XML Element: Expected end of tag but \"x\" found"},
      {"< r/>", "Invalid XML Element: malformed tag found (no valid name)"},
      {"<r><></></r>", "Invalid XML Element: malformed tag found (no valid name)"},
      {"<r$/>", "Invalid XML Element: malformed tag found (no valid name)"},
      {"<r><!-x--></r>", "Invalid XML Element: malformed tag found (no valid name)"},
      {"<!--a--b--><r/>", "Invalid Comment: \"--\" not allowed inside comments"},
      {"<!--abc", "Invalid Comment: Unexpected end of data"},
      {"<r><![CDATA[abc</r>", "Invalid CDATA: Unexpected end of data"},
      {"<?xml version=\"1.0\"", "Invalid Comment: Unexpected end of data"},
      {"<?xml version=\"1.0\" ?x<r/>", "Invalid Header: expected \">\" but found \"x\""},
      {"<!DOCTYPE r", "Invalid Comment: Unexpected end of data"},
      {"<?xml-stylesheet href=\"a\"", "Invalid Stylesheet: Unexpected end of data"},
      {"<?xml-stylesheet href=\"a\" !>", "Invalid XML Element: Unexpected character in property declaration (\"!\" found)"},
  };
  for (const auto& c : cases) EXPECT_EQ(LoadError(c.text), c.message) << c.text;
}

// A file cut short anywhere is an error, never a smaller document.
TEST(PlainXmlReader, EveryTruncationOfADocumentRaises) {
  const std::string full =
      "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r\n<pos>\r\n  <Form a=\"1\" b='2'>\r\n"
      "    <ShowCmd>1</ShowCmd>\r\n    <Empty/>\r\n    <!--c--><![CDATA[d]]>\r\n  </Form>\r\n</pos>\r\n";
  ASSERT_EQ(LoadError(full), "");
  const size_t rootEnd = full.find("</pos>") + 6;
  for (size_t n = 0; n < rootEnd; ++n) {
    EXPECT_NE(LoadError(full.substr(0, n)), "") << n << ": " << full.substr(0, n);
  }
}

TEST(PlainXmlReader, NestingIsCapped) {
  std::string deep;
  for (int i = 0; i < kMaxPlainXmlNesting + 10; ++i) deep += "<a>";
  // 266 nested opening tags exceed the cap. 256 levels, properly closed, still load.
  EXPECT_EQ(LoadError(deep), "Invalid XML Element: elements nested deeper than 256 levels");
  std::string fits;
  for (int i = 0; i < kMaxPlainXmlNesting; ++i) fits += "<a>";
  for (int i = 0; i < kMaxPlainXmlNesting; ++i) fits += "</a>";
  EXPECT_EQ(LoadError(fits), "");
}

TEST(PlainXmlReader, KeepsWhatWasReadBeforeAnError) {
  TLibPlainXML doc;
  EXPECT_NE(LoadError("<r><a>1</a><b>2</c></r>", &doc), "");
  // The root's name is stored only at the end of its own load, so it stays empty. Element b threw
  // before it could be inserted, leaving only a.
  EXPECT_EQ(doc.Root().Name(), u"");
  ASSERT_EQ(doc.Root().Items().Count(), 1);
  EXPECT_EQ(doc.Root().Items().Item(0)->Value(), u"1");
}

// Each list is cleared before reading, so a second load replaces the old items instead of adding
// to them.
TEST(PlainXmlReader, LoadReplacesTheContent) {
  TLibPlainXML doc;
  LoadUtf8(doc, "<r><a/><b/></r>");
  LoadUtf8(doc, "<r><c/></r>");
  ASSERT_EQ(doc.Root().Items().Count(), 1);
  EXPECT_EQ(doc.Root().Items().Item(0)->Name(), u"c");
}

}  // namespace
}  // namespace storage
