// Nodes read from a file lie in the arena of their load: they must stay
// whole as long as anything refers to them, whatever happens to the
// document, and values set later must not be lost. Streams are read in
// blocks and windows; a load from a stream must give what a load from a
// string gives, wherever the block seams fall.
#include <gtest/gtest.h>

#include "platform/core/Exceptions.h"
#include "platform/io/Stream.h"
#include "platform/text/CodePage.h"
#include "xml/XmlStore.h"
#include "xml/XmlStore/Arena.h"
#include "xml/XmlStore/Document.h"

namespace xml {
namespace {

const std::string kUsers =
    "<?xml version=\"1.0\"?><Users>"
    "<_1 GUID=\"{00000000-0000-0000-0000-000000000001}\" Name=\"Ivanov\" Id=\"1\">first text, long enough</_1>"
    "<_2 GUID=\"{00000000-0000-0000-0000-000000000002}\" Name=\"Petrova\" Id=\"2\"><Inner a=\"b\"/></_2>"
    "</Users>";

Ptr<IXmlNode> Child(const Ptr<IXmlNode>& node, int32_t index) { return node->ChildNodes()->Item(index); }

// Lengths 0 through 40 reach every branch of CopyBytes (under 4, 4–7, 8–15, 16–32, over 32) and of
// SameBytes (0, 1, 2–3, 4–7, 8–16, over 16), including each boundary where the head and tail words
// just meet or overlap.
TEST(ArenaBytes, CopyAndCompareRunsOfEveryShortLength) {
  std::string source;
  // Every third byte has its high bit set (for example i = 0 gives 'a' + 128), so bytes above 127
  // are copied and compared like the rest.
  for (int i = 0; i < 48; ++i) source += static_cast<char>('a' + i % 26 + (i % 3 == 0 ? 128 : 0));
  for (size_t length = 0; length <= 40; ++length) {
    // The run is written at offset 1 from offset 3 of the source, so it is unaligned; the '#'
    // padding before and after it shows that nothing outside the run is touched.
    std::string copy(50, '#');
    CopyBytes(copy.data() + 1, source.data() + 3, length);
    EXPECT_EQ(copy.substr(1, length), source.substr(3, length)) << length;
    EXPECT_EQ(copy.substr(length + 1), std::string(49 - length, '#')) << length;
    EXPECT_EQ(copy[0], '#');
    EXPECT_TRUE(SameBytes(copy.data() + 1, source.data() + 3, length)) << length;
    // A difference anywhere in the run is seen.
    for (size_t at = 0; at < length; ++at) {
      std::string other = copy;
      // Flipping one bit at each position in turn shows that every byte of the run is compared,
      // not only the first and last word.
      other[1 + at] ^= 1;
      EXPECT_FALSE(SameBytes(other.data() + 1, source.data() + 3, length)) << length << " at " << at;
    }
  }
}

// The nodes are kept past the end of the scope that owns the document, so the document goes while
// the arena of its load must stay.
TEST(ArenaLifetime, NodesOutliveTheirDocument) {
  Ptr<IXmlNode> user;
  Ptr<IXmlNode> inner;
  {
    auto doc = NewXmlDocument();
    doc->LoadXml(kUsers);
    user = Child(doc->DocumentElement(), 0);
    inner = Child(Child(doc->DocumentElement(), 1), 0);
  }
  EXPECT_EQ(user->AttrText("GUID"), "{00000000-0000-0000-0000-000000000001}");
  EXPECT_EQ(user->Text(), "first text, long enough");
  EXPECT_EQ(inner->NodeName(), "Inner");
  EXPECT_EQ(inner->AttrText("a"), "b");
  // Its parent went with the document: nothing referred to it.
  EXPECT_EQ(inner->ParentNode(), nullptr);
}

// One node is removed and one moved into a second document with its own name table; then the first
// document is reloaded and dropped, and both nodes must still read the values of the first load.
TEST(ArenaLifetime, RemovedNodesSurviveReloadsAndMoves) {
  auto doc = NewXmlDocument();
  doc->LoadXml(kUsers);
  auto root = doc->DocumentElement();
  Ptr<IXmlNode> removed = Child(root, 0);
  root->RemoveChild(removed);
  Ptr<IXmlNode> moved = Child(root, 0);
  auto other = NewXmlDocument("Other", "1.0", "", NewXmlNameTable(64));
  other->DocumentElement()->AppendChild(moved);
  // The reload replaces the tree the first load read, the tree the removed and moved nodes came
  // from.
  doc->LoadXml("<Fresh/>");
  doc = nullptr;
  EXPECT_EQ(removed->AttrText("Name"), "Ivanov");
  EXPECT_EQ(removed->ParentNode(), nullptr);
  EXPECT_EQ(other->DocumentElement()->ChildNodes()->Item(0)->AttrText("Name"), "Petrova");
  EXPECT_NE(other->Xml().find("<Inner a=\"b\"/>"), std::string::npos);
}

// A deep clone of an element and a shallow clone of its text node must keep their values after the
// original and its document are gone.
TEST(ArenaLifetime, ClonesOutliveTheOriginal) {
  Ptr<IXmlNode> copy;
  Ptr<IXmlNode> textCopy;
  {
    auto doc = NewXmlDocument();
    doc->LoadXml(kUsers);
    auto user = Child(doc->DocumentElement(), 0);
    copy = user->CloneNode(true);
    textCopy = Child(user, 0)->CloneNode(false);
  }
  EXPECT_EQ(copy->AttrText("GUID"), "{00000000-0000-0000-0000-000000000001}");
  EXPECT_EQ(copy->Text(), "first text, long enough");
  EXPECT_EQ(textCopy->Text(), "first text, long enough");
}

// The node's attribute array was sized exactly by the reader, so adding 20 attributes must move it
// out, with the values intact.
TEST(ArenaLifetime, ValuesChangedOnReadNodesKeepTheirPlaceAndOrder) {
  auto doc = NewXmlDocument();
  doc->LoadXml(kUsers);
  auto user = Child(doc->DocumentElement(), 0);
  user->SetAttrText("Name", "a new name longer than the old one");
  for (int i = 0; i < 20; ++i) user->SetAttrInt("Extra" + std::to_string(i), i);
  user->RemoveAttr("GUID");
  user->SetAttrFloat("Id", 2.5);
  // 3 read + 20 added − 1 removed = 22; removing the first attribute shifts the others down, and
  // setting Id as a float keeps its place but changes its type.
  ASSERT_EQ(user->AttrCount(), 22);
  EXPECT_EQ(user->AttrName(0), "Name");
  EXPECT_EQ(user->AttrName(1), "Id");
  EXPECT_EQ(user->AttrName(2), "Extra0");
  EXPECT_EQ(user->AttrText("Name"), "a new name longer than the old one");
  EXPECT_EQ(user->AttrType("Id"), plat::varDouble);
  EXPECT_EQ(user->AttrInt("Extra19"), 19);
  // Dropping the document must not take the values the node still holds.
  doc = nullptr;
  EXPECT_EQ(user->AttrText("Name"), "a new name longer than the old one");
  user->RemoveAllAttrs();
  EXPECT_EQ(user->AttrCount(), 0);
}

// A document of a few hundred kilobytes, so that a 64 KB window or block
// ends many times inside names, values and texts.
Ptr<IXmlDocument> BigDocument() {
  auto doc = NewXmlDocument("Users", "1.0", "", NewXmlNameTable(4096));
  auto root = doc->DocumentElement();
  // 3000 users whose texts end in i % 50 extra characters, so the lengths vary and block seams
  // fall at many different offsets inside them.
  for (int i = 0; i < 3000; ++i) {
    auto user = root->AppendElement("_User" + std::to_string(i));
    user->SetAttrText("GUID", "{" + std::to_string(i * 7919) + "-0000-0000-0000-000000000000}");
    // The five characters XML escapes, so the text form has entity references a seam can split.
    user->SetAttrText("Text", "a & b < c > d \" e ' f " + std::string(i % 50, 'x'));
    user->SetAttrInt("Id", i);
    user->SetAttrFloat("Balance", i * 0.25);
    user->AppendText("text of user " + std::to_string(i));
    user->AppendComment("comment " + std::to_string(i));
  }
  return doc;
}

// Loads through the given block size and returns the binary form, which the tests compare as the
// loaded content.
std::string LoadedFromStream(const std::string& bytes, size_t blockSize) {
  auto doc = NewXmlDocument("", "1.0", "", NewXmlNameTable(4096));
  plat::TStringStream stream(bytes);
  static_cast<TXmlDocument*>(NodeOf(doc.get()))->LoadFromStream(stream, blockSize);
  return doc->BinaryXml();
}

// Both the text and the binary form are loaded from a string, through the default stream load and
// through blocks from 1 to 4093 bytes; tiny blocks make nearly every multi-byte read cross a seam.
TEST(StreamLoads, GiveWhatStringLoadsGiveWhereverTheBlocksEnd) {
  auto source = BigDocument();
  for (const std::string& bytes : {source->Xml(), source->BinaryXml()}) {
    ASSERT_GT(bytes.size(), 3u * 65536);
    auto fromString = NewXmlDocument("", "1.0", "", NewXmlNameTable(4096));
    fromString->LoadXml(bytes);
    const std::string expected = fromString->BinaryXml();
    auto fromStream = NewXmlDocument("", "1.0", "", NewXmlNameTable(4096));
    plat::TStringStream stream(bytes);
    fromStream->Load(stream);
    EXPECT_EQ(fromStream->BinaryXml(), expected);
    for (size_t blockSize : {1, 2, 3, 7, 16, 17, 4093}) EXPECT_EQ(LoadedFromStream(bytes, blockSize), expected);
  }
}

// A cut near the start, one past the first 64 KB, and one missing only the last byte must each
// fail with the message the string load gives.
TEST(StreamLoads, TruncatedStreamsFailLikeTruncatedStrings) {
  const std::string binary = BigDocument()->BinaryXml();
  for (size_t size : {size_t{20}, size_t{70000}, binary.size() - 1}) {
    const std::string bytes = binary.substr(0, size);
    std::string stringError;
    try {
      NewXmlDocument()->LoadXml(bytes);
    } catch (const plat::Exception& e) {
      stringError = e.Message();
    }
    std::string streamError;
    try {
      LoadedFromStream(bytes, 64);
    } catch (const plat::Exception& e) {
      streamError = e.Message();
    }
    // The messages are in the ANSI code page, so they are converted before being compared with
    // this UTF-8 text.
    EXPECT_TRUE(plat::AnsiToUtf8(streamError).starts_with("Ошибка чтения данных.")) << plat::AnsiToUtf8(streamError);
    EXPECT_EQ(streamError, stringError);
  }
}

}  // namespace
}  // namespace xml
