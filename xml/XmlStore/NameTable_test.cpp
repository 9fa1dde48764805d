/*
 * Checks the name table through its interface and its concrete class. The five built-in names take
 * ids 0 to 4 in that order. Each distinct name is registered once, with case telling names apart,
 * and an empty name gives -1 without growing the table. A single bucket lists every id in order,
 * NameHash follows the times-33 rule, and documents made without a table share the one store-wide
 * table.
 */
#include <gtest/gtest.h>

#include "xml/XmlStore.h"
#include "xml/XmlStore/Nodes.h"

namespace xml {
namespace {

TEST(NameTable, StartsWithTheFiveBuiltInNames) {
  Ptr<IXmlNameTable> table = NewXmlNameTable(4096);
  EXPECT_EQ(table->GetID("#text"), 0);
  EXPECT_EQ(table->GetID("#cdata-section"), 1);
  EXPECT_EQ(table->GetID("#comment"), 2);
  EXPECT_EQ(table->GetID("#document"), 3);
  EXPECT_EQ(table->GetID("xml"), 4);
  // The first name added after the built-ins takes the next free id, 5.
  EXPECT_EQ(table->GetID("Users"), 5);
  EXPECT_EQ(table->GetName(5), "Users");
}

TEST(NameTable, RegistersEachDistinctNameOnce) {
  Ptr<IXmlNameTable> table = NewXmlNameTable(4096);
  auto& object = *NameTableOf(table.get());
  const int32_t upper = table->GetID("Name");
  const int32_t lower = table->GetID("name");
  EXPECT_NE(upper, lower);
  EXPECT_EQ(table->GetID("Name"), upper);
  // Count is 7: the five built-ins plus "Name" and "name"; the repeated "Name" added nothing.
  EXPECT_EQ(object.Count(), 7);
  // The test expects an empty name to give -1 and to leave Count at 7.
  EXPECT_EQ(table->GetID(""), -1);
  EXPECT_EQ(object.Count(), 7);
  EXPECT_EQ(table->GetName(-1), "");
  EXPECT_EQ(table->GetName(1000), "");
}

TEST(NameTable, WorksWithASingleBucket) {
  Ptr<IXmlNameTable> table = NewXmlNameTable(1);
  std::vector<int32_t> ids;
  for (int i = 0; i < 50; ++i) ids.push_back(table->GetID("n" + std::to_string(i)));
  for (int i = 0; i < 50; ++i) {
    EXPECT_EQ(table->GetID("n" + std::to_string(i)), ids[i]);
    EXPECT_EQ(table->GetName(ids[i]), "n" + std::to_string(i));
  }
  const auto buckets = NameTableOf(table.get())->Buckets();
  // With one bucket every id falls into bucket 0, so it holds the 50 names plus the five
  // built-ins, in ascending id order because Buckets fills each list id by id.
  EXPECT_EQ(buckets.Size(0), 55u);
  for (int32_t i = 0; i < 55; ++i) EXPECT_EQ(buckets.ids[static_cast<size_t>(i)], i);
}

TEST(NameTable, HashesByTimes33) {
  EXPECT_EQ(NameHash(""), 0u);
  EXPECT_EQ(NameHash("a"), 97u);
  // Times 33 per byte: "ab" is 97 * 33 + 98 = 3299.
  EXPECT_EQ(NameHash("ab"), 97u * 33 + 98);
  EXPECT_EQ(NameHash("Log") % 4096, 514u);
  EXPECT_EQ(NameHash("#text") % 4096, 808u);
}

TEST(NameTable, DocumentsWithoutATableShareTheStoreTable) {
  Ptr<IXmlDocument> a = NewXmlDocument();
  Ptr<IXmlDocument> b = NewXmlDocument();
  EXPECT_EQ(a->NameTable().get(), b->NameTable().get());
  EXPECT_EQ(a->NameTable().get(), DefaultNameTable().get());
  Ptr<IXmlDocument> own = NewXmlDocument("", "1.0", "", NewXmlNameTable(16));
  EXPECT_NE(own->NameTable().get(), a->NameTable().get());
}

}  // namespace
}  // namespace xml
