// Names the model takes are exactly those the text reader reads back: every
// place a name comes in refuses the others with the store's error.
#include <gtest/gtest.h>

#include <functional>

#include "platform/core/Exceptions.h"
#include "platform/core/Variant.h"
#include "platform/text/CodePage.h"
#include "xml/XmlStore.h"

namespace xml {
namespace {

using plat::Ansi;

Ptr<IXmlDocument> NewDoc() { return NewXmlDocument("Root", "1.0", "", NewXmlNameTable(4096)); }

// The message of the error `action` raises, "no error" when it raises none.
std::string ErrorOf(const std::function<void()>& action) {
  // Only plat::Exception is caught: any other exception escapes and fails the test. The message is
  // turned from ANSI into UTF-8 so that it can be compared with this file's UTF-8 literals.
  try {
    action();
  } catch (const plat::Exception& e) {
    return plat::AnsiToUtf8(e.Message());
  }
  return "no error";
}

struct NameCase {
  // Cyrillic names are converted with Ansi, so the name bytes are in the code page the name
  // classes are built for.
  std::string name;  // ANSI
  bool valid;
};

std::vector<NameCase> NameCases() {
  // The valid names start with a letter or "_" and go on with letters, digits, "-", "." or ":";
  // Cyrillic letters count as letters. The invalid names are the empty one, names starting with a
  // digit, "-", "." or ":", and names holding a blank, a TAB, markup characters or braces.
  return {
      {"a", true},
      {"_", true},
      {"_1", true},
      {"user.Name-2:x_y", true},
      {Ansi("Пользователь"), true},
      {Ansi("_Ёлка"), true},
      {"", false},
      {"1a", false},
      {"-a", false},
      {".a", false},
      {":a", false},
      {"a b", false},
      {"a\tb", false},
      {"a<b", false},
      {"a>b", false},
      {"a&b", false},
      {"a=b", false},
      {"a/b", false},
      {"a\"b", false},
      {"a'b", false},
      {"a{b}", false},
      {"{AB-CD}", false},
      {"_AB CD<x> \"y\"}", false},  // a damaged GUID from the server made into a name
      {std::string("a\0b", 3), false},
  };
}

TEST(XmlNames, ElementAndAttributeNamesAreThoseTheReaderReads) {
  for (const auto& c : NameCases()) {
    SCOPED_TRACE(plat::AnsiToUtf8(c.name));
    auto doc = NewDoc();
    auto root = doc->DocumentElement();
    // Both ways use the same root: a valid name leaves it with one child and one attribute, which
    // the round trip below checks.
    const std::string appended = ErrorOf([&] { root->AppendElement(c.name); });
    const std::string attribute = ErrorOf([&] { root->SetAttrText(c.name, "v"); });
    if (c.valid) {
      EXPECT_EQ(appended, "no error");
      EXPECT_EQ(attribute, "no error");
      auto again = NewDoc();
      // Reading the text back must give the same bytes as the name, both for the child element and
      // for the first attribute.
      again->LoadXml(doc->Xml());
      auto readRoot = again->DocumentElement();
      ASSERT_EQ(readRoot->ChildNodes()->Count(), 1);
      EXPECT_EQ(readRoot->ChildNodes()->Item(0)->NodeName(), c.name);
      EXPECT_EQ(readRoot->AttrName(0), c.name);
      EXPECT_EQ(readRoot->AttrText(c.name), "v");
    } else {
      // The message quotes the name just as it was given, in UTF-8.
      const std::string expected = "Некорректное имя \"" + plat::AnsiToUtf8(c.name) + "\"";
      EXPECT_EQ(appended, expected);
      EXPECT_EQ(attribute, expected);
      // A refused name leaves no partial child or attribute behind.
      EXPECT_EQ(root->ChildNodes()->Count(), 0);
      EXPECT_EQ(root->AttrCount(), 0);
    }
  }
}

TEST(XmlNames, EveryWayInRefusesAnUnreadableName) {
  const std::string bad = "a b";
  const std::string expected = "Некорректное имя \"a b\"";
  auto doc = NewDoc();
  auto root = doc->DocumentElement();
  // The table hands out an id even for "a b", so each "ById" way has to check the name behind the
  // id itself.
  const int32_t badId = doc->NameTable()->GetID(bad);
  // Each way in comes by name and by id where both exist; SetPathValue reaches the attribute
  // through its "@" path.
  const std::pair<const char*, std::function<void()>> ways[] = {
      {"AppendElement", [&] { root->AppendElement(bad); }},
      {"AppendElementById", [&] { root->AppendElementById(badId); }},
      {"CreateElement", [&] { doc->CreateElement(bad); }},
      {"CreateElementById", [&] { doc->CreateElementById(badId); }},
      {"EnsureChild", [&] { root->EnsureChild(bad); }},
      {"EnsureChildById", [&] { root->EnsureChildById(badId); }},
      {"SetChildText", [&] { root->SetChildText(bad, "x"); }},
      {"SetChildTextById", [&] { root->SetChildTextById(badId, "x"); }},
      {"NewDocument", [&] { doc->NewDocument("1.0", "", bad); }},
      {"NewDocumentById", [&] { doc->NewDocumentById("1.0", "", badId); }},
      {"AppendProcessingInstruction", [&] { root->AppendProcessingInstruction(bad, "d"); }},
      {"AppendProcessingInstructionById", [&] { root->AppendProcessingInstructionById(badId, "d"); }},
      {"CreateProcessingInstruction", [&] { doc->CreateProcessingInstruction(bad, "d"); }},
      {"CreateProcessingInstructionById", [&] { doc->CreateProcessingInstructionById(badId, "d"); }},
      {"SetAttrTextById", [&] { root->SetAttrTextById(badId, "v"); }},
      {"SetAttrVariant", [&] { root->SetAttrVariant(bad, plat::Variant::FromInteger(1)); }},
      {"SetAttrVariantById", [&] { root->SetAttrVariantById(badId, plat::Variant::FromInteger(1)); }},
      {"SetAttrBool", [&] { root->SetAttrBool(bad, true); }},
      {"SetAttrInt", [&] { root->SetAttrInt(bad, 1); }},
      {"SetAttrInt64", [&] { root->SetAttrInt64(bad, 1); }},
      {"SetAttrFloat", [&] { root->SetAttrFloat(bad, 1.5); }},
      {"SetAttrDateTime", [&] { root->SetAttrDateTime(bad, 1.5); }},
      {"SetAttrHex", [&] { root->SetAttrHex(bad, 255, 4); }},
      {"SetPathValue", [&] { root->SetPathValue("@" + bad, plat::Variant::FromInteger(1)); }},
  };
  // The text from before any attempt, compared again after all of them.
  const std::string before = doc->Xml();
  for (const auto& [what, action] : ways) EXPECT_EQ(ErrorOf(action), expected) << what;
  // Nothing was changed on the way, the children of the document included.
  EXPECT_EQ(doc->Xml(), before);
  // The factory also refuses the name when it is used as the root name.
  EXPECT_EQ(ErrorOf([&] { NewXmlDocument(bad); }), expected);
  // The empty name has no id: -1 is no name either.
  EXPECT_EQ(ErrorOf([&] { root->AppendElementById(-1); }), "Некорректное имя \"\"");
  // An attribute set through id -1 is refused with the same empty-name message.
  EXPECT_EQ(ErrorOf([&] { root->SetAttrIntById(-1, 1); }), "Некорректное имя \"\"");
}

TEST(XmlNames, ABinaryFileWithAnUnreadableNameIsRefused) {
  // A table of one bucket keeps every name in it, so a name can be changed
  // in the bytes without disturbing the stored buckets.
  for (const char* place : {"element", "attribute"}) {
    SCOPED_TRACE(place);
    // The document is made with an empty root name and is then given its root through NewDocument.
    auto doc = NewXmlDocument("", "1.0", "", NewXmlNameTable(1));
    doc->NewDocument("1.0", "", "Root");
    if (std::string(place) == "element") {
      doc->DocumentElement()->AppendElement("a_b");
    } else {
      doc->DocumentElement()->SetAttrText("a_b", "v");
    }
    std::string bytes = doc->BinaryXml();
    // The name's bytes appear in the binary output as they are, so a plain search finds them.
    const size_t at = bytes.find("a_b");
    ASSERT_NE(at, std::string::npos);
    // A blank takes the place of the "_", which keeps the length the same; the load must refuse
    // the name.
    bytes[at + 1] = ' ';
    auto loaded = NewXmlDocument();
    EXPECT_EQ(ErrorOf([&] { loaded->LoadXml(bytes); }), "Некорректное имя \"a b\"");
    // "-" is a name character, so the same bytes with "-" load without an error.
    bytes[at + 1] = '-';
    EXPECT_EQ(ErrorOf([&] { loaded->LoadXml(bytes); }), "no error");
  }
}

}  // namespace
}  // namespace xml
