/*
 * Tests of the text writer, run through the document and node interfaces. They cover line layout
 * with CR LF and TABs, attribute escaping and locale-free number formatting, and where end tags go
 * around text content. They also cover CDATA that holds its own terminator, output with white
 * space kept, and a full write, read and rewrite round trip. Each test builds its own document
 * through NewDoc.
 */
#include <gtest/gtest.h>

#include "platform/core/FormatSettings.h"
#include "xml/XmlStore.h"

namespace xml {
namespace {

// Each call gives a document with a name table of its own, so no test sees names another test
// registered; the empty encoding argument still yields the windows-1251 declaration the expected
// texts show.
Ptr<IXmlDocument> NewDoc(std::string_view root = "Root") {
  return NewXmlDocument(root, "1.0", "", NewXmlNameTable(4096));
}

TEST(TextWriter, LaysOutElementsOnIndentedLines) {
  auto doc = NewDoc("Log");
  // An element without children is written self-closed, on the line after the declaration.
  EXPECT_EQ(doc->Xml(), "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n<Log/>");
  doc->DocumentElement()->AppendElement("Entry")->AppendElement("Inner");
  // Each level of nesting adds one TAB; an element with children gets its end tag on a line of its
  // own at its own indent.
  EXPECT_EQ(doc->Xml(),
            "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n<Log>\r\n\t<Entry>\r\n\t\t<Inner/>\r\n\t</Entry>\r\n"
            "</Log>");
  // An inner element written alone starts at depth 0 but on a new line.
  EXPECT_EQ(doc->DocumentElement()->FindElement("Entry")->Xml(), "\r\n<Entry>\r\n\t<Inner/>\r\n</Entry>");
}

TEST(TextWriter, WritesTypedAttributesLocaleFree) {
  plat::FormatSettingsGuard guard;
  // Even with a comma as the global decimal separator, -0.5 below is written with a dot.
  plat::GlobalFormatSettings().decimalSeparator = ',';
  auto doc = NewDoc();
  auto e = doc->CreateElement("e");
  e->SetAttrText("q", "say \"hi\" & 'bye' <now>");
  e->SetAttrFloat("f", -0.5);
  e->SetAttrBool("b", false);
  e->SetAttrDateTime("d", 0.5);
  e->SetAttrVariant("n", plat::Variant::Null());
  // Only the double quote, & and the angle brackets are escaped, because attributes are quoted
  // with double quotes; false is written as 0 and a null Variant as {{null}}.
  EXPECT_EQ(e->Xml(),
            "\r\n<e q=\"say &quot;hi&quot; &amp; 'bye' &lt;now&gt;\" f=\"-0.5\" b=\"0\" d=\"1899-12-30T12-00-00\" "
            "n=\"{{null}}\"/>");
}

TEST(TextWriter, PlacesEndTagsByTheContentsLineEnds) {
  auto doc = NewDoc();
  auto root = doc->DocumentElement();
  root->AppendElement("one")->SetText("a\r\nb\r\n");
  root->AppendElement("two")->SetText("a\nb");
  root->AppendElement("three")->SetText("plain");
  // "one" ends with CR LF, so only the TAB is added before its end tag; "two" holds a bare LF but
  // does not end with CR LF, so CR LF and a TAB are added; "three" has no line break and stays
  // inline.
  EXPECT_EQ(root->Xml(),
            "\r\n<Root>\r\n\t<one>a\r\nb\r\n\t</one>\r\n\t<two>a\nb\r\n\t</two>\r\n\t<three>plain</three>\r\n</Root>");
}

TEST(TextWriter, CDataHoldingTheTerminatorBecomesTwoSectionsThatReadBack) {
  auto doc = NewDoc();
  auto e = doc->DocumentElement()->AppendElement("e");
  e->AppendCDATA("a]]>b");
  // The text is split between the two closing brackets: the first section holds "a]" and the
  // second "]>b".
  EXPECT_EQ(e->Xml(), "\r\n<e><![CDATA[a]]]><![CDATA[]>b]]></e>");
  auto back = NewXmlDocument();
  back->LoadXml(doc->Xml());
  EXPECT_EQ(back->DocumentElement()->FindElement("e")->Text(), "a] ]>b");  // two sections, joined by a blank
  std::string joined;
  Ptr<IXmlNodeList> sections = back->DocumentElement()->FindElement("e")->ChildNodes();
  // Joining the node values of the sections directly, with no blank, gives back the exact text
  // that was appended.
  for (int32_t i = 0; i < sections->Count(); ++i) joined += sections->Item(i)->NodeValue().ToAnsi();
  EXPECT_EQ(joined, "a]]>b");
}

TEST(TextWriter, AddsNothingWhenWhiteSpaceIsKept) {
  auto doc = NewDoc();
  doc->SetPreserveWhiteSpace(true);
  auto root = doc->DocumentElement();
  root->AppendElement("a")->SetText("x");
  root->AppendElement("b");
  // With white space kept, there is no CR LF after the declaration and no indent anywhere.
  EXPECT_EQ(doc->Xml(), "<?xml version=\"1.0\" encoding=\"windows-1251\"?><Root><a>x</a><b/></Root>");
}

TEST(TextWriter, OutputReadsBackToTheSameTree) {
  auto doc = NewDoc("Users");
  auto root = doc->DocumentElement();
  for (int i = 0; i < 3; ++i) {
    // The names are "_0", "_1" and "_2", because a name may not start with a digit.
    auto user = root->AppendElement("_" + std::to_string(i));
    user->SetAttrText("Name", "User <" + std::to_string(i) + ">");
    user->SetAttrInt("Balance", -i);
    user->AppendElement("Note")->SetText("line one & two");
    user->AppendComment(" remark ");
  }
  auto back = NewXmlDocument();
  back->LoadXml(doc->Xml());
  // Writing the loaded tree again gives the same text, comments, escaped attributes and negative
  // numbers included.
  EXPECT_EQ(back->Xml(), doc->Xml());
  Ptr<IXmlNode> user = back->DocumentElement()->FindElement("_2");
  EXPECT_EQ(user->AttrText("Name"), "User <2>");
  EXPECT_EQ(user->AttrInt("Balance"), -2);
  EXPECT_EQ(user->ChildText("Note"), "line one & two");
}

}  // namespace
}  // namespace xml
