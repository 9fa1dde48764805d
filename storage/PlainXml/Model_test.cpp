// Tests of the simple XML document's model: lookups, name index, creation
// on lookup, copies and values.
#include <gtest/gtest.h>

#include "platform/lists/Strings.h"
#include "storage/LibPlainXml.h"

namespace storage {
namespace {

TEST(PlainXmlModel, LookupByNameIgnoresCaseAndFindsTheFirst) {
  TLibPlainXML doc;
  auto& items = doc.Root().Items();
  auto* first = items.Add(u"Item", u"1");
  items.Add(u"ITEM", u"2");
  EXPECT_EQ(items.ItemNamed(u"item"), first);
  EXPECT_EQ(items.IndexOf(u"iTEM"), 0);
  items.Delete(0);
  EXPECT_EQ(items.ItemNamed(u"item")->Value(), u"2");
  EXPECT_EQ(items.ItemNamed(u"Жук"), nullptr);
}

// Without sxoAutoCreate, ItemNamedDefault returns nullptr and adds nothing, for items and for
// properties alike. Once the option is set, a missing name is added with the default as its value,
// so Count goes from 0 to 1. A property's value is the Value field, not a method.
TEST(PlainXmlModel, AutoCreateOnLookup) {
  TLibPlainXML doc;
  auto& items = doc.Root().Items();
  EXPECT_EQ(items.ItemNamedDefault(u"Width", u"10"), nullptr);
  EXPECT_EQ(items.Count(), 0);
  EXPECT_EQ(doc.Root().Properties().ItemNamedDefault(u"a", u"x"), nullptr);
  doc.SetOptions(doc.Options() | OptionBit(sxoAutoCreate));
  TLibPlainXMLElem* made = items.ItemNamedDefault(u"Width", u"10");
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->Value(), u"10");
  EXPECT_EQ(items.Count(), 1);
  EXPECT_EQ(doc.Root().Properties().ItemNamedDefault(u"a", u"x")->Value, u"x");
  // A child of a child finds the document through its parents.
  TLibPlainXMLElem* deeper = made->Items().ItemNamedDefault(u"Inner", u"y");
  ASSERT_NE(deeper, nullptr);
  EXPECT_EQ(deeper->OwningDocument(), &doc);
}

// Item out of range, above the count, gives nullptr rather than throwing. The tests then expect a
// negative index on a filled item list, and any index on the properties or the prolog, to raise
// EStringListError.
TEST(PlainXmlModel, ItemIndexes) {
  TLibPlainXML doc;
  auto& items = doc.Root().Items();
  EXPECT_EQ(items.Item(0), nullptr);   // never created
  EXPECT_EQ(items.Item(-1), nullptr);  // never created
  items.Add(u"a");
  EXPECT_EQ(items.Item(1), nullptr);
  EXPECT_EQ(items.Item(5), nullptr);
  EXPECT_THROW(items.Item(-1), plat::EStringListError);
  EXPECT_THROW(doc.Root().Properties().Item(0), plat::EStringListError);
  EXPECT_THROW(doc.Prolog().Item(0), plat::EStringListError);
}

// ChildsCount counts the element itself as well as every descendant. The lone root gives 1, and
// root plus a, b and c gives 4.
TEST(PlainXmlModel, ChildsCountIsTheSubtreeSize) {
  TLibPlainXML doc;
  EXPECT_EQ(doc.Root().ChildsCount(), 1);
  auto* a = doc.Root().Items().Add(u"a");
  a->Items().Add(u"b");
  a->Items().Add(u"c");
  EXPECT_EQ(doc.Root().ChildsCount(), 4);
}

// The named list holds only the exact-case "a" entries, so "A" is left out. It tracks later adds
// and renames in document order: after b is renamed, the order is a1, b, a2, a3. Its Delete and
// Clear also remove the elements from the owning item list. Items go from 5 to 4 after Delete(0),
// then to 1 after Clear.
TEST(PlainXmlModel, NamedElemsAreExactNamesInOrderAndFollowChanges) {
  TLibPlainXML doc;
  auto& items = doc.Root().Items();
  auto* a1 = items.Add(u"a");
  items.Add(u"A");
  auto* b = items.Add(u"b");
  auto* a2 = items.Add(u"a");
  TLibPlainXMLNamedElems& named = items.NamedElems(u"a");
  ASSERT_EQ(named.Count(), 2);
  EXPECT_EQ(named.Item(0), a1);
  EXPECT_EQ(named.Item(1), a2);
  auto* a3 = items.Add(u"a");
  EXPECT_EQ(named.Count(), 3);
  EXPECT_EQ(named.Item(2), a3);
  b->SetName(u"a");  // renamed into the entry, in document order
  ASSERT_EQ(named.Count(), 4);
  EXPECT_EQ(named.Item(1), b);
  EXPECT_EQ(named.Item(7), nullptr);
  EXPECT_EQ(named.Item(-1), nullptr);
  named.Delete(0);
  EXPECT_EQ(items.Count(), 4);
  EXPECT_EQ(named.Count(), 3);
  named.Clear();
  EXPECT_EQ(items.Count(), 1);  // only "A" stays
  EXPECT_EQ(items.Item(0)->Name(), u"A");
}

// With sxoAutoCreate, Item(2) on an empty named list fills indices 0 to 2. All three new elements
// also land in the parent's items.
TEST(PlainXmlModel, NamedElemsItemAddsWithAutoCreate) {
  TLibPlainXML doc;
  doc.SetOptions(doc.Options() | OptionBit(sxoAutoCreate));
  TLibPlainXMLNamedElems& named = doc.Root().Items().NamedElems(u"Col");
  ASSERT_NE(named.Item(2), nullptr);
  EXPECT_EQ(named.Count(), 3);
  EXPECT_EQ(doc.Root().Items().Count(), 3);
}

// Adding an element that already sits in another list moves it there and re-parents it. Remove
// hands ownership out through the unique_ptr and returns the old index. It returns -1 when the
// element is not in the list.
TEST(PlainXmlModel, RemoveDetachesAndAddMovesBetweenLists) {
  TLibPlainXML doc;
  auto* from = doc.Root().Items().Add(u"from");
  auto* to = doc.Root().Items().Add(u"to");
  auto* child = from->Items().Add(u"child", u"v");
  EXPECT_EQ(to->Items().Add(static_cast<TLibPlainXMLElem*>(child)), child);
  EXPECT_EQ(from->Items().Count(), 0);
  EXPECT_EQ(to->Items().Item(0), child);
  EXPECT_EQ(child->Parent(), to);
  std::unique_ptr<TLibPlainXMLElem> detached;
  EXPECT_EQ(to->Items().Remove(child, detached), 0);
  EXPECT_EQ(detached.get(), child);
  EXPECT_EQ(to->Items().Remove(child, detached), -1);
}

// Assign copies deeply: the name, the value, the properties (looked up here without case, by "P"),
// and the nested items. Each node keeps its kind, as the comment node shows, and the copies are
// new objects. Assign(nullptr) empties the items.
TEST(PlainXmlModel, AssignCopiesTheSubtree) {
  TLibPlainXML doc;
  auto* a = doc.Root().Items().Add(u"a", u"text");
  a->Properties().Add(u"p", u"1");
  auto* inner = a->Items().Add(u"inner");
  inner->Items().Add(std::make_unique<TLibPlainXMLElemComment>(inner))->SetValue(u"note");
  TLibPlainXMLElemClassic copy(nullptr);
  copy.Assign(a);
  EXPECT_EQ(copy.Name(), u"a");
  EXPECT_EQ(copy.Value(), u"text");
  EXPECT_EQ(copy.Properties().Value(u"P"), u"1");
  ASSERT_EQ(copy.Items().Count(), 1);
  TLibPlainXMLElem* innerCopy = copy.Items().Item(0);
  EXPECT_NE(innerCopy, inner);
  ASSERT_EQ(innerCopy->Items().Count(), 1);
  EXPECT_NE(dynamic_cast<TLibPlainXMLElemComment*>(innerCopy->Items().Item(0)), nullptr);
  EXPECT_EQ(innerCopy->Items().Item(0)->Value(), u"note");
  copy.Assign(nullptr);
  EXPECT_EQ(copy.Items().Count(), 0);
}

// IntValue gives -1 for any text that is not an integer. BoolValue is true for nonzero integers
// and "true", and false for "0", "FALSE", "" and other text. The value's length is streamed as
// failure context, because a u16string cannot be printed directly.
TEST(PlainXmlModel, TypedValues) {
  TLibPlainXMLElemClassic e(nullptr);
  struct Case {
    std::u16string_view value;
    int64_t intValue;
    bool boolValue;
  };
  const Case cases[] = {
      {u"42", 42, true}, {u"-1", -1, true}, {u"0", 0, false}, {u"x", -1, false},
      {u"true", -1, true}, {u"FALSE", -1, false}, {u"", -1, false},
  };
  for (const auto& c : cases) {
    e.SetValue(std::u16string(c.value));
    EXPECT_EQ(e.IntValue(), c.intValue) << std::u16string(c.value).size();
    EXPECT_EQ(e.BoolValue(), c.boolValue) << std::u16string(c.value).size();
  }
  // SetBoolValue writes "-1" for true and "0" for false. FloatValue of non-numeric text is 0.
  e.SetBoolValue(true);
  EXPECT_EQ(e.Value(), u"-1");
  e.SetBoolValue(false);
  EXPECT_EQ(e.Value(), u"0");
  e.SetIntValue(-7);
  EXPECT_EQ(e.Value(), u"-7");
  e.SetFloatValue(2.5L);
  EXPECT_EQ(e.FloatValue(), 2.5L);
  e.SetValue(u"abc");
  EXPECT_EQ(e.FloatValue(), 0);
}

// An empty name is ignored, so "a" stays. FullName joins the namespace and the name with ":".
TEST(PlainXmlModel, SetNameIgnoresEmptyNames) {
  TLibPlainXMLElemClassic e(nullptr);
  e.SetName(u"a");
  e.SetName(u"");
  EXPECT_EQ(e.Name(), u"a");
  e.SetNameSpace(u"ns");
  EXPECT_EQ(e.FullName(), u"ns:a");
}

}  // namespace
}  // namespace storage
