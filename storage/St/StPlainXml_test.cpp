/*
 * Checks the component's defaults through its saved text: the bare declaration of an empty
 * document, value escaping under the default options, and the indentation filter.
 */
#include "storage/St/StPlainXml.h"

#include <gtest/gtest.h>

namespace storage {
namespace {

TEST(StPlainXml, ANewComponentSavesOnlyTheDeclaration) {
  plat::ComponentPtr<TStPlainXML> xml(new TStPlainXML(nullptr));
  EXPECT_EQ(xml->SaveToString(), "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r\n");
}

TEST(StPlainXml, NoOptionsWritesValuesUnencoded) {
  plat::ComponentPtr<TStPlainXML> xml(new TStPlainXML(nullptr));
  xml->Root().SetName(u"r");
  xml->Root().Items().Add(u"v", u"a<b");
  EXPECT_NE(xml->SaveToString().find("a&lt;b"), std::string::npos);
  // The same document is saved again with options 0, so only the option change can alter the
  // escaping.
  xml->SetOptions(0);
  EXPECT_NE(xml->SaveToString().find("<v>a<b</v>"), std::string::npos);
}

TEST(StPlainXml, OnlyBlanksBecomeTheIndentation) {
  plat::ComponentPtr<TStPlainXML> xml(new TStPlainXML(nullptr));
  EXPECT_EQ(xml->IndentString(), u"  ");
  xml->SetIndentString(u"x");
  EXPECT_EQ(xml->IndentString(), u"  ");
  xml->SetIndentString(u"\t");
  EXPECT_EQ(xml->IndentString(), u"\t");
}

}  // namespace
}  // namespace storage
