/*
 * Tests of the text reader, driven through the document's LoadXml and Load. Each malformed
 * construct must raise an exception whose message is compared after conversion to UTF-8. Other
 * tests check blank runs, references and code-page limits, declarations, DOCTYPE, comments and
 * CDATA, nodes kept after an error, the nesting limit and reading a stream across buffer
 * boundaries. Parse and ParseError each start from a fresh document and a name table of 4096.
 */
#include <gtest/gtest.h>

#include "platform/core/Exceptions.h"
#include "platform/text/CodePage.h"
#include "xml/XmlStore.h"
#include "xml/XmlStore/TextReader.h"

namespace xml {
namespace {

using plat::Ansi;

// White-space handling is set before loading because it decides whether blank-only runs become
// nodes; exceptions reach the test unchanged.
Ptr<IXmlDocument> Parse(const std::string& text, bool keepWhiteSpace = false) {
  auto doc = NewXmlDocument("", "1.0", "", NewXmlNameTable(4096));
  doc->SetPreserveWhiteSpace(keepWhiteSpace);
  doc->LoadXml(text);
  return doc;
}

// The message comes in the code page and is converted so it can be compared with the UTF-8
// literals below; "no error" marks a load that did not throw.
std::string ParseError(const std::string& text) {
  auto doc = NewXmlDocument("", "1.0", "", NewXmlNameTable(4096));
  try {
    doc->LoadXml(text);
  } catch (const plat::Exception& e) {
    return plat::AnsiToUtf8(e.Message());
  }
  return "no error";
}

TEST(TextReader, ReportsEachMalformedConstruct) {
  struct Case {
    const char* text;
    const char* message;
  };
  // Each input stops at the first fault, for example "<a b='x/>" never closes its quote, "&#X41;"
  // is not read as hex because the X is upper case, and "<a>" ends while an end tag is still
  // expected.
  const Case cases[] = {
      {"<a", "Не завершено определение элемента"},
      {"<a*>", "Некорретный символ в имени элемента"},
      {"<a b=", "Ожидается значение атрибута"},
      {"<a b=1>", "Ожидается строковая константа"},
      {"<a b='<'/>", "Символ \"<\" не может использоваться в значениях атрибутов"},
      {"<a b='x/>", "Ожидается \"'\""},
      {"<a>&", "Ожидается \"#\" или имя упрамляющего символа"},
      {"<a>&#", "Ожидается число"},
      {"<a>&#;</a>", "Ожидается число"},
      {"<a>&#X41;</a>", "Ожидается число"},
      {"<a>&#x;</a>", "Ожидается шестнадцатеричное число"},
      {"<a>&amp</a>", "Ожидается \";\""},
      {"<a>&lt</a>", "Ожидается \";\""},
      {"<a>&ampx;</a>", "Некорректное имя управляющего символа"},
      {"<a b='&quo;'/>", "Некорректное имя управляющего символа"},
      {"<a>&nbsp;</a>", "Некорректное имя управляющего символа"},
      {"<a>&1;</a>", "Имя должно начинаться с буквы или \"_\""},
      {"<1a/>", "Имя должно начинаться с буквы или \"_\""},
      {"<a></b>", "Ожидается \"a\""},
      {"<a></ab>", "Ожидается \">\""},
      {"<a>", "Ожидается \"/\""},
      {"<a/ >", "Ожидается \"/>\""},
      {"<!-x-->", "Ожидается \"--\""},
      {"<!--never closed", "Ожидается \"-->\""},
      {"<![CDAT[x]]>", "Ожидается \"[CDATA[\""},
      {"<![CDATA[x]]", "Ожидается \"]]>\""},
      {"<!DOCTYPE x", "Ожидается \">\""},
      {"<?pi data", "Ожидается \"?>\""},
      {"<?xml version='1.0'>", "Ожидается \"?>\""},
  };
  // The input is streamed into the failure output so a failing case names itself.
  for (const auto& c : cases) EXPECT_EQ(ParseError(c.text), c.message) << c.text;
}

TEST(TextReader, DropsBlankRunsUnlessWhiteSpaceIsKept) {
  // Runs such as "\r\n\t" hold only blanks, so by default the root keeps just <a/> and <b> (2
  // children); when white space is kept, the two blank runs add 2 text nodes (4).
  const std::string text = "<r>\r\n\t<a/> \t\r\n<b> x \r\n</b></r>";
  auto doc = Parse(text);
  auto root = doc->DocumentElement();
  ASSERT_EQ(root->ChildNodes()->Count(), 2);
  // Text that is not blank-only keeps every byte, including the trailing CR LF.
  EXPECT_EQ(root->FindElement("b")->Text(), " x \r\n");  // content keeps its blanks
  auto kept = Parse(text, true);
  EXPECT_EQ(kept->DocumentElement()->ChildNodes()->Count(), 4);
  // With white space kept, the writer adds no line breaks or indents, so the output equals the
  // input byte for byte.
  EXPECT_EQ(kept->Xml(), text);
}

TEST(TextReader, ReadsReferencesAndEntities) {
  // &#65; gives "A" and &#x42; gives "B"; &#200; is below 256 and so yields the single byte 0xC8.
  auto doc = Parse("<r a=\"&lt;&gt;&amp;&quot;&apos; &#65;&#x42;\">&#1025;&#x451; &#200;&#8470;</r>");
  auto root = doc->DocumentElement();
  EXPECT_EQ(root->AttrText("a"), "<>&\"' AB");
  // Up to 255 a reference names the byte itself; above it, a Unicode
  // character that the code page must hold.
  EXPECT_EQ(root->Text(), Ansi("Ёё ") + "\xC8" + "\xB9");
}

TEST(TextReader, RefusesCharactersTheCodePageCannotHold) {
  // 0x4E2D is 20013 and 0xD800 is 55296; neither has a byte in the code page.
  EXPECT_EQ(ParseError("<r>&#x4E2D;</r>"), "Символ с кодом 20013 не может быть представлен в однобайтовой кодировке");
  EXPECT_EQ(ParseError("<r>&#xD800;</r>"), "Символ с кодом 55296 не может быть представлен в однобайтовой кодировке");
  // A number too large for Unicode is reported as 1114112.
  EXPECT_EQ(ParseError("<r>&#99999999999999;</r>"),
            "Символ с кодом 1114112 не может быть представлен в однобайтовой кодировке");
}

TEST(TextReader, KeepsOddButValidInput) {
  // A repeated attribute is kept once: the count is 2, "a" stays first and holds the later value
  // "2". A ">" inside quotes is allowed.
  auto doc = Parse("<r a='1' a='2' b='x>y'/>");
  auto root = doc->DocumentElement();
  ASSERT_EQ(root->AttrCount(), 2);
  EXPECT_EQ(root->AttrName(0), "a");
  EXPECT_EQ(root->AttrText("a"), "2");
  EXPECT_EQ(root->AttrText("b"), "x>y");
  // A value that looks numeric is still stored as a string.
  EXPECT_EQ(root->AttrType("a"), plat::varString);

  // Names may use code-page letters, start with "_" and contain ".", ":" and "-"; a blank before
  // ">" in an end tag is accepted.
  auto cyrillic = Parse(Ansi("<Пользователь Имя='Пётр'><_x.y:z-1/></Пользователь >"));
  EXPECT_EQ(cyrillic->DocumentElement()->NodeName(), Ansi("Пользователь"));
  EXPECT_EQ(cyrillic->DocumentElement()->AttrText(Ansi("Имя")), Ansi("Пётр"));
}

TEST(TextReader, DeclarationBecomesAnInstructionWithAttributes) {
  // The declaration's pseudo-attributes become attributes and its data stays empty; the other
  // instruction keeps every byte after its name, including both leading blanks.
  auto doc = Parse("<?xml version=\"1.0\" encoding=\"windows-1251\"?><?app  some data?><r/>");
  Ptr<IXmlNodeList> children = doc->ChildNodes();
  ASSERT_EQ(children->Count(), 3);
  Ptr<IXmlNode> declaration = children->Item(0);
  EXPECT_EQ(declaration->NodeType(), NODE_PROCESSING_INSTRUCTION);
  EXPECT_EQ(declaration->Text(), "");
  EXPECT_EQ(declaration->AttrText("encoding"), "windows-1251");
  EXPECT_EQ(children->Item(1)->Text(), "  some data");
  EXPECT_EQ(doc->DocumentElement()->NodeName(), "r");
}

TEST(TextReader, SkipsDoctypeAndStopsAtAStrayEndTag) {
  // DOCTYPE is skipped without its internal subset being understood, so the result is the text
  // "]>" plus <r/>.
  auto doc = Parse("<!DOCTYPE r [<!ENTITY x \"y\">]><r/>");
  // The declaration ends at its first ">", so the rest is read as text.
  ASSERT_EQ(doc->ChildNodes()->Count(), 2);
  EXPECT_EQ(doc->ChildNodes()->Item(0)->NodeType(), NODE_TEXT);
  EXPECT_EQ(doc->ChildNodes()->Item(0)->Text(), "]>");

  // A stray end tag stops reading, so <c/> is never read; a lone "<" at the end adds no node and
  // raises no error.
  auto stray = Parse("<a/></b><c/>");
  EXPECT_EQ(stray->ChildNodes()->Count(), 1);
  auto trailing = Parse("<a/><");
  EXPECT_EQ(trailing->ChildNodes()->Count(), 1);
}

TEST(TextReader, CommentsAndCDataKeepTheirBytes) {
  // A comment may contain "--". CDATA ends at the first "]]>", so "x]]y]" and "]]>" come out as
  // two sections, the same split the writer makes.
  auto doc = Parse("<r><!-- a -- b- --><![CDATA[x]]y]]]>]]></r>");
  Ptr<IXmlNodeList> children = doc->DocumentElement()->ChildNodes();
  ASSERT_EQ(children->Count(), 3);
  EXPECT_EQ(children->Item(0)->NodeType(), NODE_COMMENT);
  // White space is preserved before Text() is read, since the comment data begins and ends with a
  // blank.
  doc->SetPreserveWhiteSpace(true);
  EXPECT_EQ(children->Item(0)->Text(), " a -- b- ");
  EXPECT_EQ(children->Item(1)->Text(), "x]]y]");
  EXPECT_EQ(children->Item(2)->Text(), "]]>");
}

TEST(TextReader, KeepsNodesReadBeforeAnError) {
  auto doc = NewXmlDocument("", "1.0", "", NewXmlNameTable(4096));
  // The load fails at x=1, yet r, a and b were created before the fault and stay in the document.
  EXPECT_THROW(doc->LoadXml("<r><a/><b x=1/></r>"), plat::Exception);
  auto root = doc->DocumentElement();
  ASSERT_TRUE(root);
  EXPECT_TRUE(root->FindElement("a"));
  EXPECT_TRUE(root->FindElement("b"));
}

TEST(TextReader, RefusesNestingDeeperThanTheLimit) {
  std::string deep;
  // 517 open tags exceed the limit of 512; 100 balanced levels load normally.
  for (int i = 0; i < kMaxXmlNesting + 5; ++i) deep += "<a>";
  EXPECT_EQ(ParseError(deep), "Превышена допустимая глубина вложенности элементов");
  std::string fine;
  for (int i = 0; i < 100; ++i) fine += "<a>";
  for (int i = 0; i < 100; ++i) fine += "</a>";
  EXPECT_EQ(ParseError(fine), "no error");
}

TEST(TextReader, ReadsStreamsAcrossBufferBoundaries) {
  std::string text = "<r>";
  // 5000 items with attribute values of varying length put tags, values and entities across block
  // edges; the 70000-byte comment is longer than one 65536-byte block.
  for (int i = 0; i < 5000; ++i) {
    text += "<item n=\"" + std::to_string(i) + "\" t=\"&amp;" + std::string(i % 37, 'x') + "\">v&lt;" +
            std::to_string(i) + "</item>";
  }
  text += "<!--" + std::string(70000, '-') + " --></r>";
  plat::TStringStream stream(text);
  auto doc = NewXmlDocument("", "1.0", "", NewXmlNameTable(4096));
  doc->Load(stream);
  auto root = doc->DocumentElement();
  // 5000 items plus the comment give 5001 children.
  ASSERT_EQ(root->ChildNodes()->Count(), 5001);
  Ptr<IXmlNode> last = root->ChildNodes()->Item(4999);
  // 4999 % 37 is 4, so the value is "&xxxx".
  EXPECT_EQ(last->AttrText("t"), "&" + std::string(4999 % 37, 'x'));
  EXPECT_EQ(last->Text(), "v<4999");
  // Loading from the stream must give the same document as loading from the string.
  EXPECT_EQ(doc->Xml(), Parse(text)->Xml());
}

}  // namespace
}  // namespace xml
