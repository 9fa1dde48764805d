/*
 * Tests the typed attribute accessors on a new document's root element. They check that attributes
 * keep their first-set order through updates and removals, and that each setter records its own
 * type. They also cover float and date reads from text with either separator, booleans, the error
 * messages of the required and enum reads, and that name lookups register new names. The fixture
 * sets a comma as the decimal separator, so a value's locale text differs from its XML text.
 */
#include <gtest/gtest.h>

#include "platform/core/DateTime.h"
#include "platform/core/Exceptions.h"
#include "platform/core/FormatSettings.h"
#include "platform/text/CodePage.h"
#include "xml/XmlStore.h"

namespace xml {
namespace {

using plat::Ansi;
using plat::Variant;

class AttributesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // With a comma, a float's text is "12,5" while the XML keeps "12.5", so the two paths can be
    // told apart.
    plat::GlobalFormatSettings().decimalSeparator = ',';
    node_ = NewXmlDocument("Root", "1.0", "", NewXmlNameTable(4096))->DocumentElement();
  }
  plat::FormatSettingsGuard guard_;
  Ptr<IXmlElement> node_;
};

// Updating "a" keeps it first, removing an absent name changes nothing, and a name added after a
// removal goes to the end.
TEST_F(AttributesTest, KeepFirstSetOrderAcrossUpdatesAndRemovals) {
  node_->SetAttrText("a", "1");
  node_->SetAttrText("b", "2");
  node_->SetAttrText("c", "3");
  node_->SetAttrInt("a", 10);
  ASSERT_EQ(node_->AttrCount(), 3);
  EXPECT_EQ(node_->AttrName(0), "a");
  EXPECT_EQ(node_->AttrInt("a"), 10);
  node_->RemoveAttr("b");
  ASSERT_EQ(node_->AttrCount(), 2);
  EXPECT_EQ(node_->AttrName(0), "a");
  EXPECT_EQ(node_->AttrName(1), "c");
  node_->RemoveAttr("missing");
  EXPECT_EQ(node_->AttrCount(), 2);
  node_->SetAttrText("d", "4");
  EXPECT_EQ(node_->AttrName(2), "d");
  node_->RemoveAllAttrs();
  EXPECT_EQ(node_->AttrCount(), 0);
  EXPECT_FALSE(node_->HasAttr("a"));
  EXPECT_THROW(node_->AttrName(0), plat::Exception);
}

TEST_F(AttributesTest, KeepTheTypeTheyWereSetWith) {
  EXPECT_EQ(node_->AttrType("absent"), plat::varString);
  node_->SetAttrInt("i", 1);
  node_->SetAttrFloat("f", 1.5);
  // Stored as a four-digit hex string, so its type is a Unicode string and it reads back as 255.
  node_->SetAttrHex("h", 255, 4);
  node_->SetAttrBool("b", true);
  node_->SetAttrInt64("l", 1LL << 40);
  node_->SetAttrDateTime("d", 0.5);
  EXPECT_EQ(node_->AttrType("i"), plat::varInteger);
  EXPECT_EQ(node_->AttrType("f"), plat::varDouble);
  EXPECT_EQ(node_->AttrType("h"), plat::varUString);
  EXPECT_EQ(node_->AttrType("b"), plat::varBoolean);
  EXPECT_EQ(node_->AttrType("l"), plat::varInt64);
  EXPECT_EQ(node_->AttrType("d"), plat::varDate);
  EXPECT_EQ(node_->AttrInt64("l"), 1LL << 40);
  EXPECT_EQ(node_->AttrVariant("h").ToAnsi(), "00FF");
  EXPECT_EQ(node_->AttrHex("h"), 255);
}

TEST_F(AttributesTest, FloatsAndDatesReadFromTextWhateverTheSeparator) {
  node_->SetAttrText("comma", "2,75");
  node_->SetAttrText("point", "2.75");
  EXPECT_DOUBLE_EQ(node_->AttrFloat("comma"), 2.75);
  EXPECT_DOUBLE_EQ(node_->AttrFloat("point"), 2.75);
  node_->SetAttrFloat("f", 12.5);
  EXPECT_EQ(node_->AttrText("f"), "12,5");  // the locale's text
  EXPECT_NE(node_->Xml().find("f=\"12.5\""), std::string::npos);
  EXPECT_DOUBLE_EQ(node_->AttrFloat("absent", -1), -1);
  node_->SetAttrText("bad", "twelve");
  EXPECT_THROW(node_->AttrFloat("bad"), plat::EConvertError);

  // Text in the XML date-time form is parsed; a value set as a date comes back unchanged, and an
  // absent one gives the default.
  node_->SetAttrText("when", "2026-12-12T04-05-06");
  EXPECT_NEAR(node_->AttrDateTime("when"),
              plat::EncodeDate(2026, 12, 12) + plat::EncodeTime(4, 5, 6, 0), 1e-9);
  node_->SetAttrDateTime("typed", 1.25);
  EXPECT_DOUBLE_EQ(node_->AttrDateTime("typed"), 1.25);
  EXPECT_DOUBLE_EQ(node_->AttrDateTime("absent", 7), 7);
}

TEST_F(AttributesTest, BooleansReadBackFromTheirXmlText) {
  EXPECT_TRUE(node_->AttrBool("absent", true));
  // The texts "0" and "1" convert to false and true, and a typed true is written as "1".
  node_->SetAttrText("zero", "0");
  node_->SetAttrText("one", "1");
  EXPECT_FALSE(node_->AttrBool("zero", true));
  EXPECT_TRUE(node_->AttrBool("one", false));
  node_->SetAttrBool("typed", true);
  EXPECT_NE(node_->Xml().find("typed=\"1\""), std::string::npos);
}

TEST_F(AttributesTest, NeedAttrNamesTheMissingAttribute) {
  try {
    node_->NeedAttr("Login");
    FAIL();
  } catch (const plat::Exception& e) {
    EXPECT_EQ(e.Message(), Ansi("Не задан атрибут \"Login\""));
  }
  node_->SetAttrInt("Login", 5);
  EXPECT_EQ(node_->NeedAttr("Login"), "5");
  node_->SetAttrText("n", "x");
  // Text that is not a number fails as an integer but still reads as text.
  EXPECT_THROW(node_->AttrInt("n"), plat::Exception);
  EXPECT_EQ(node_->AttrText("n"), "x");
}

// Matching ignores case, also for Cyrillic; an absent attribute gives the default only through
// AttrEnum, and a wrong value throws from both forms.
TEST_F(AttributesTest, EnumsMatchWithoutCaseAndListTheAllowedValues) {
  const StringArray values = {"Left", "Center", Ansi("Право")};
  node_->SetAttrText("align", "center");
  node_->SetAttrText("ru", Ansi("ПРАВО"));
  EXPECT_EQ(node_->AttrEnum("align", values, -1), 1);
  EXPECT_EQ(node_->NeedAttrEnum("ru", values), 2);
  EXPECT_EQ(node_->AttrEnum("absent", values, 7), 7);
  try {
    node_->NeedAttrEnum("absent", values);
    FAIL();
  } catch (const plat::Exception& e) {
    EXPECT_EQ(e.Message(), Ansi("Не найден атрибут \"absent\""));
  }
  node_->SetAttrText("align", "Top");
  try {
    node_->AttrEnum("align", values, 0);
    FAIL();
  } catch (const plat::Exception& e) {
    EXPECT_EQ(e.Message(), Ansi("Неверное значение атрибута \"align\" элемента \"Root\".\r\nДопустимые значения:\r\n"
                                "Left\r\nCenter\r\nПраво"));
  }
}

// A lookup by name registers the name, so the next new name gets the following id.
TEST_F(AttributesTest, NameFormsRegisterNamesEvenWhenOnlyReading) {
  Ptr<IXmlNameTable> table = node_->NameTable();
  const int32_t before = table->GetID("zz-new-name");
  EXPECT_FALSE(node_->HasAttrById(before));
  EXPECT_FALSE(node_->HasAttr("zz-other"));
  EXPECT_EQ(table->GetID("zz-other"), before + 1);
}

}  // namespace
}  // namespace xml
