/*
 * Exercises node operations through the public interfaces, on documents that each have their own
 * name table. It covers inserting, moving, replacing and removing children while keeping their
 * order and parent links, and it checks that cycles are refused. It also covers the child-text
 * helpers, lookups by simple name with their error message, the rules for element content,
 * cloning, moving nodes between name tables, node kinds and path values. NewDoc gives each test a
 * fresh document with the root element Root, and ChildNames writes a node's child names as a
 * comma-separated list for order checks.
 */
#include <gtest/gtest.h>

#include "platform/core/Exceptions.h"
#include "platform/text/CodePage.h"
#include "xml/XmlStore.h"

namespace xml {
namespace {

using plat::Ansi;

// A separate table per document keeps ids in one test free of the names that other tests register
// in the shared store table.
Ptr<IXmlDocument> NewDoc() { return NewXmlDocument("Root", "1.0", "", NewXmlNameTable(4096)); }

std::string ChildNames(const Ptr<IXmlNode>& node) {
  std::string names;
  Ptr<IXmlNodeList> children = node->ChildNodes();
  for (int32_t i = 0; i < children->Count(); ++i) {
    if (!names.empty()) names += ',';
    names += children->Item(i)->NodeName();
  }
  return names;
}

TEST(ChildOperations, InsertRemoveAndReplaceKeepOrder) {
  auto doc = NewDoc();
  auto root = doc->DocumentElement();
  auto a = root->AppendElement("a");
  auto c = root->AppendElement("c");
  auto b = doc->CreateElement("b");
  root->InsertBefore(b, c);
  EXPECT_EQ(ChildNames(root), "a,b,c");
  EXPECT_EQ(b->ParentNode().get(), static_cast<IXmlNode*>(root.get()));

  auto stranger = doc->CreateElement("x");
  // A node with no parent is not a child here, so RemoveChild returns -1; and an InsertBefore
  // whose reference is not a child appends at the end.
  EXPECT_EQ(root->RemoveChild(stranger), -1);
  root->InsertBefore(stranger, doc->CreateElement("notachild"));
  EXPECT_EQ(ChildNames(root), "a,b,c,x");

  auto d = doc->CreateElement("d");
  // d takes b's index and b loses its parent.
  root->ReplaceChild(d, b);
  EXPECT_EQ(ChildNames(root), "a,d,c,x");
  EXPECT_EQ(b->ParentNode(), nullptr);
  // An oldChild that is not a child here leaves the list untouched.
  root->ReplaceChild(doc->CreateElement("y"), doc->CreateElement("nothere"));
  EXPECT_EQ(ChildNames(root), "a,d,c,x");

  // RemoveChild returns the index the node had: a was first, at 0.
  EXPECT_EQ(root->RemoveChild(a), 0);
  EXPECT_EQ(a->ParentNode(), nullptr);
  EXPECT_EQ(a->NodeName(), "a");  // a removed node lives on while it is held
  EXPECT_EQ(ChildNames(root), "d,c,x");
}

TEST(ChildOperations, AppendingANodeThatSitsElsewhereMovesIt) {
  auto doc = NewDoc();
  auto root = doc->DocumentElement();
  auto first = root->AppendElement("first");
  auto second = root->AppendElement("second");
  auto moved = first->AppendElement("moved");
  // moved is taken out of first before it is added to second, so it sits in one place only.
  second->AppendChild(moved);
  EXPECT_EQ(ChildNames(first), "");
  EXPECT_EQ(ChildNames(second), "moved");
  EXPECT_EQ(moved->ParentNode().get(), static_cast<IXmlNode*>(second.get()));

  // Within one list: appending an existing child moves it to the end.
  root->AppendChild(first);
  EXPECT_EQ(ChildNames(root), "second,first");
  root->InsertBefore(first, second);
  EXPECT_EQ(ChildNames(root), "first,second");
  // Trace: the list is [first, second]; Detach(second) leaves [first]; first's slot 0 then takes
  // second, leaving only second.
  root->ReplaceChild(second, first);
  EXPECT_EQ(ChildNames(root), "second");
}

TEST(ChildOperations, RefusesToPutANodeInsideItself) {
  auto doc = NewDoc();
  auto root = doc->DocumentElement();
  auto child = root->AppendElement("child");
  auto grandchild = child->AppendElement("grandchild");
  // root is an ancestor of grandchild, and child is an ancestor of grandchild and of itself, so
  // each call would make a cycle and throws before anything moves.
  EXPECT_THROW(grandchild->AppendChild(root), plat::Exception);
  EXPECT_THROW(child->AppendChild(child), plat::Exception);
  EXPECT_THROW(grandchild->InsertBefore(child, nullptr), plat::Exception);
  EXPECT_EQ(ChildNames(root), "child");
  EXPECT_EQ(ChildNames(child), "grandchild");
}

TEST(ChildOperations, ChildTextNeedAndEnsure) {
  auto doc = NewDoc();
  auto root = doc->DocumentElement();
  EXPECT_EQ(root->ChildText("Missing", "dflt"), "dflt");
  root->SetChildText("Server", "srv01");
  // The second call finds the existing Server child and overwrites its text instead of adding
  // another one.
  root->SetChildText("Server", "srv02");
  EXPECT_EQ(root->ChildText("Server"), "srv02");
  EXPECT_EQ(ChildNames(root), "Server");
  EXPECT_EQ(root->NeedChild("Server")->Text(), "srv02");
  try {
    root->NeedChild("Port");
    FAIL();
  } catch (const plat::Exception& e) {
    EXPECT_EQ(e.Message(), Ansi("Ошибка: не найден дочерний элемент \"Port\"."));
  }
  auto port = root->EnsureChild("Port");
  // EnsureChild returns the existing Port child rather than making a second one.
  EXPECT_EQ(root->EnsureChild("Port").get(), port.get());
  EXPECT_EQ(ChildNames(root), "Server,Port");
}

TEST(ChildOperations, SelectAndFindAcceptOnlySimpleNames) {
  auto doc = NewDoc();
  auto root = doc->DocumentElement();
  // A name with an underscore, a dash, digits, a dot and a colon still counts as a simple XML
  // name.
  auto one = root->AppendElement("_user-1.a:b");
  root->AppendComment("note");
  auto two = root->AppendElement("_user-1.a:b");
  EXPECT_EQ(root->FindElement("_user-1.a:b").get(), static_cast<IXmlNode*>(one.get()));
  Ptr<IXmlNodeList> found = root->SelectNodes("_user-1.a:b");
  ASSERT_EQ(found->Count(), 2);
  EXPECT_EQ(found->Item(1).get(), static_cast<IXmlNode*>(two.get()));
  // A free-standing list leaves the parents alone.
  EXPECT_EQ(two->ParentNode().get(), static_cast<IXmlNode*>(root.get()));
  EXPECT_EQ(root->FindElement(Ansi("Пользователь")), nullptr);

  const std::string unsupported = Ansi("Данная возможность не поддерживается PlainXML");
  // A path, an empty string, a leading digit and an attribute form are all refused with the same
  // message.
  for (const char* expression : {"a/b", "", "1abc", "@attr"}) {
    try {
      root->SelectNodes(expression);
      FAIL() << expression;
    } catch (const plat::Exception& e) {
      EXPECT_EQ(e.Message(), unsupported);
    }
  }
  EXPECT_THROW(root->FindElement("a/b"), plat::Exception);
  // PathValue hands a name without @ to FindElement, so a space in the name throws as well.
  EXPECT_THROW(root->PathValue("a b"), plat::Exception);
}

TEST(ChildOperations, ItemOutsideTheListFails) {
  auto doc = NewDoc();
  Ptr<IXmlNodeList> list = doc->DocumentElement()->ChildNodes();
  try {
    list->Item(0);
    FAIL();
  } catch (const plat::Exception& e) {
    EXPECT_EQ(e.Message(), Ansi("Ошибка получения элемента списка: индекс выходит за пределы"));
  }
}

TEST(ElementContent, ChildrenWinOverTheOwnValue) {
  auto doc = NewDoc();
  auto root = doc->DocumentElement();
  auto e = root->AppendElement("e");
  e->SetText("own");
  EXPECT_EQ(e->Text(), "own");
  e->AppendElement("child")->SetText("inner");
  EXPECT_EQ(e->Text(), "inner");
  // Serializing shows only the child: the element's own value is kept but hidden while children
  // exist, and it comes back once they are removed.
  EXPECT_EQ(e->Xml(), "\r\n<e>\r\n\t<child>inner</child>\r\n</e>");
  EXPECT_EQ(e->DataType(), plat::varString);
  e->RemoveAllChildren();
  EXPECT_EQ(e->Text(), "own");
  // SetNodeValue keeps the integer type, so DataType reports it and Text formats it as 42.
  e->SetNodeValue(plat::Variant::FromInteger(42));
  EXPECT_EQ(e->DataType(), plat::varInteger);
  EXPECT_EQ(e->Text(), "42");
}

TEST(ElementContent, TextJoinsNonEmptyElementTextAndCDataChildren) {
  auto doc = NewDoc();
  auto root = doc->DocumentElement();
  root->AppendText("one");
  root->AppendComment("skipped");
  root->AppendElement("empty");
  // CDATA text is trimmed by default, so "  two  " joins as "two"; the comment and the empty
  // element add nothing.
  root->AppendCDATA("  two  ");
  root->AppendElement("x")->SetText("three");
  EXPECT_EQ(root->Text(), "one two three");
  EXPECT_EQ(root->NodeValue().ToAnsi(), "one two three");
}

TEST(ElementContent, SetCDataSplitsAtEveryTerminator) {
  auto doc = NewDoc();
  auto e = doc->DocumentElement()->AppendElement("e");
  e->AppendText("old");
  e->AppendElement("keep");
  // Only text and CDATA children are removed, so keep stays. Each piece ends after the first ] of
  // a terminator: "a]]>b]]>c" becomes "a]", "]>b]" and "]>c", three sections.
  e->SetCDATA("a]]>b]]>c");
  Ptr<IXmlNodeList> children = e->ChildNodes();
  ASSERT_EQ(children->Count(), 4);
  EXPECT_EQ(children->Item(0)->NodeName(), "keep");
  std::string joined;
  for (int32_t i = 1; i < children->Count(); ++i) {
    EXPECT_EQ(children->Item(i)->NodeType(), NODE_CDATA_SECTION);
    joined += children->Item(i)->NodeValue().ToAnsi();
  }
  EXPECT_EQ(joined, "a]]>b]]>c");
  EXPECT_EQ(children->Item(1)->NodeValue().ToAnsi(), "a]");
}

TEST(ElementContent, BinaryDataRoundTrips) {
  auto doc = NewDoc();
  auto e = doc->DocumentElement()->AppendElement("blob");
  const std::string bytes = "\x00\x01\xFF payload \x80";
  e->SetBinaryData(bytes.data(), static_cast<int32_t>(bytes.size()), 8);
  EXPECT_EQ(e->BinaryData(), bytes);
}

TEST(Cloning, DeepCopiesChildrenShallowOnlyAttributes) {
  auto doc = NewDoc();
  auto e = doc->DocumentElement()->AppendElement("e");
  e->SetAttrInt("n", 5);
  e->AppendElement("c")->SetText("t");
  // The deep copy takes the children and the value; the shallow one takes only the attributes, so
  // its text is empty and it has no children.
  Ptr<IXmlNode> deep = e->CloneNode(true);
  Ptr<IXmlNode> shallow = e->CloneNode(false);
  EXPECT_EQ(deep->Xml(), e->Xml());
  // A clone has no parent until it is inserted somewhere.
  EXPECT_EQ(deep->ParentNode(), nullptr);
  EXPECT_EQ(deep->FindElement("c")->Text(), "t");
  EXPECT_EQ(shallow->AttrInt("n"), 5);
  EXPECT_EQ(shallow->Text(), "");
  EXPECT_EQ(shallow->ChildNodes()->Count(), 0);

  // Cloning the whole document keeps its node kind and serializes the same.
  Ptr<IXmlNode> docCopy = doc->CloneNode(true);
  EXPECT_EQ(docCopy->Xml(), doc->Xml());
  EXPECT_EQ(docCopy->NodeType(), NODE_DOCUMENT);
}

TEST(NameTables, MovingANodeBetweenTablesKeepsItsNames) {
  auto source = NewXmlDocument("Src", "1.0", "", NewXmlNameTable(64));
  auto target = NewXmlDocument("Dst", "1.0", "", NewXmlNameTable(4096));
  // Registering "padding" and "shift" in the target first makes its ids differ from the source's,
  // so the move has to translate ids rather than keep them.
  target->DocumentElement()->AppendElement("padding")->SetAttrText("shift", "ids");
  auto user = source->DocumentElement()->AppendElement(Ansi("Пользователь"));
  user->SetAttrText("Login", "ivanov");
  user->AppendElement("Group")->SetAttrInt("Id", 3);
  // Appending into a list whose owner uses another table translates the whole subtree, attributes
  // and grandchildren included.
  target->DocumentElement()->AppendChild(user);
  EXPECT_EQ(user->NameTable().get(), target->NameTable().get());
  EXPECT_EQ(user->NodeName(), Ansi("Пользователь"));
  EXPECT_EQ(user->AttrName(0), "Login");
  Ptr<IXmlNode> group = user->FindElement("Group");
  ASSERT_TRUE(group);
  EXPECT_EQ(group->AttrName(0), "Id");
  EXPECT_EQ(group->NameTable().get(), target->NameTable().get());
  EXPECT_EQ(target->DocumentElement()->FindElement(Ansi("Пользователь")).get(),
            static_cast<IXmlNode*>(user.get()));
}

TEST(Documents, SetTextLeavesOneTextChild) {
  auto doc = NewDoc();
  // SetText on a document replaces every child, the root element too, with a single text node.
  doc->SetText("only");
  ASSERT_EQ(doc->ChildNodes()->Count(), 1);
  EXPECT_EQ(doc->ChildNodes()->Item(0)->NodeType(), NODE_TEXT);
  EXPECT_EQ(doc->Text(), "only");
  EXPECT_EQ(doc->DocumentElement(), nullptr);
}

TEST(Nodes, KindsReportTheirNamesTypesAndInterfaces) {
  auto doc = NewDoc();
  auto root = doc->DocumentElement();
  Ptr<IXmlNode> text = root->AppendText("t");
  Ptr<IXmlNode> cdata = root->AppendCDATA("c");
  Ptr<IXmlNode> comment = root->AppendComment(" c ");
  Ptr<IXmlNode> pi = root->AppendProcessingInstruction("app", "data");
  EXPECT_EQ(text->NodeName(), "#text");
  EXPECT_EQ(cdata->NodeName(), "#cdata-section");
  EXPECT_EQ(comment->NodeName(), "#comment");
  EXPECT_EQ(doc->NodeName(), "#document");
  EXPECT_EQ(pi->NodeName(), "app");
  EXPECT_EQ(pi->NodeType(), NODE_PROCESSING_INSTRUCTION);
  EXPECT_TRUE(text->AsText());
  EXPECT_FALSE(text->AsElement());
  EXPECT_TRUE(cdata->AsCDATASection());
  EXPECT_TRUE(comment->AsComment());
  EXPECT_TRUE(pi->AsProcessingInstruction());
  EXPECT_TRUE(root->AsElement());
  // Comment text is trimmed unless the owner document keeps white space, and changing that setting
  // afterwards changes what Text returns.
  EXPECT_EQ(comment->Text(), "c");  // trimmed unless white space is kept
  doc->SetPreserveWhiteSpace(true);
  EXPECT_EQ(comment->Text(), " c ");
  EXPECT_EQ(text->OwnerDocument().get(), doc.get());
  // A node made by CreateElement has no parent, so it finds no owner document.
  EXPECT_EQ(doc->CreateElement("free")->OwnerDocument(), nullptr);
}

TEST(Nodes, FindElementByAttrComparesValues) {
  auto doc = NewDoc();
  auto root = doc->DocumentElement();
  root->AppendElement("User")->SetAttrText("Id", "abc");
  auto numbered = root->AppendElement("User");
  numbered->SetAttrInt("Id", 17);
  root->AppendElement("Other")->SetAttrInt("Id", 17);
  // Both the integer 17 and the text "17" match the integer attribute; the first User, with text
  // abc, is skipped, and Other is skipped by its name.
  EXPECT_EQ(root->FindElementByAttr("User", "Id", plat::Variant::FromInteger(17)).get(), numbered.get());
  EXPECT_EQ(root->FindElementByAttr("User", "Id", plat::Variant::FromAnsi("17")).get(), numbered.get());
  EXPECT_EQ(root->FindElementByAttr("User", "Id", plat::Variant::FromInteger(18)), nullptr);
  // A leaf with no child list returns null before any lookup.
  EXPECT_EQ(doc->CreateElement("leaf")->FindElementByAttr("User", "Id", plat::Variant::FromInteger(17)), nullptr);
}

TEST(Nodes, PathValuesReachTheNodeAttributesAndChildren) {
  auto doc = NewDoc();
  auto root = doc->DocumentElement();
  // A leading @ sets an attribute; a plain name appends the missing child element and then sets
  // its value.
  root->SetPathValue("@Version", plat::Variant::FromInteger(3));
  root->SetPathValue("Server", plat::Variant::FromAnsi("srv"));
  EXPECT_EQ(root->PathValue("@Version").ToInt32(), 3);
  EXPECT_EQ(root->PathValue("Server").ToAnsi(), "srv");
  // A missing attribute or element reads as an empty Unicode-string variant, not as null.
  EXPECT_EQ(root->PathValue("@Missing").Type(), plat::varUString);
  EXPECT_EQ(root->PathValue("Missing").Type(), plat::varUString);
  auto leaf = root->AppendElement("leaf");
  // An empty path reads and writes the node's own value.
  leaf->SetPathValue("", plat::Variant::FromAnsi("v"));
  EXPECT_EQ(leaf->PathValue("").ToAnsi(), "v");
}

}  // namespace
}  // namespace xml
