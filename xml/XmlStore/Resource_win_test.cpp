// Documents loaded from the program's own resources.
#include <gtest/gtest.h>

#include "xml/XmlStore.h"

namespace xml {
namespace {

// The test program must carry an RCDATA resource XMLSAMPLE whose root Settings has Server srv01
// and a Port child holding 4000.
TEST(DocumentResources, LoadsTheTextOfAProgramResource) {
  auto doc = NewXmlDocument("Old", "1.0", "", nullptr);
  doc->LoadResource("#10", "XMLSAMPLE");  // RT_RCDATA
  auto root = doc->DocumentElement();
  ASSERT_TRUE(root);
  EXPECT_EQ(root->NodeName(), "Settings");
  EXPECT_EQ(root->AttrText("Server"), "srv01");
  EXPECT_EQ(root->ChildText("Port"), "4000");
  // A resource that does not exist leaves the earlier load's document in place.
  doc->LoadResource("#10", "NO_SUCH_RESOURCE");
  EXPECT_EQ(doc->DocumentElement()->NodeName(), "Settings");
}

}  // namespace
}  // namespace xml
