/*
 * Tests the binary XML format in both directions. Compact integers are checked byte by byte,
 * including when a stream window splits them. A small document is checked against hand-built
 * bytes, and every storable value type must come back from a round trip. The stream and string
 * writers must give the same output at several buffer sizes, and the size hint must stay within
 * bounds of the real size. Damaged, truncated, over-nested and repeated-attribute input is checked
 * against exact messages, and a loaded name table must keep its bucket count. The helpers build
 * raw files from the signature, a zero options word, a serialized fresh table and hand-written
 * bytes.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/Exceptions.h"
#include "platform/text/CodePage.h"
#include "xml/XmlStore.h"
#include "xml/XmlStore/BinaryXml.h"
#include "xml/XmlStore/Nodes.h"

namespace xml {
namespace {

using plat::Ansi;
using plat::Variant;

// Each int goes in as one char, so values from 128 to 255 land in the same byte pattern the format
// uses.
std::string Bytes(std::initializer_list<int> bytes) {
  std::string out;
  for (int b : bytes) out += static_cast<char>(b);
  return out;
}

// A new string writer already holds the 18-byte header: the 14 signature bytes and the 4-byte
// options word. Cutting those off leaves only the encoded integer.
std::string CompactInt(int32_t value) {
  TStrXmlWriter writer(0);
  WriteCompactInt(writer, value);
  return writer.Text().substr(18);
}

// The message is converted to UTF-8 so it compares equal to the source literals. A load that
// succeeds returns the fixed text "no error", which no real message equals.
std::string LoadError(const std::string& bytes) {
  auto doc = NewXmlDocument();
  try {
    doc->LoadXml(bytes);
  } catch (const plat::Exception& e) {
    return plat::AnsiToUtf8(e.Message());
  }
  return "no error";
}

// The cases sit at the edges of each form. 127 is the last one-byte value, 0x7EFF the last
// two-byte value and 0x7F00 the first five-byte value. Negative numbers always take five bytes.
TEST(BinaryXml, CompactIntegersUseOneTwoOrFiveBytes) {
  struct Case {
    int32_t value;
    std::string bytes;
  };
  const Case cases[] = {
      {0, Bytes({0x00})},
      {127, Bytes({0x7F})},
      {128, Bytes({0x80, 0x80})},
      {256, Bytes({0x81, 0x00})},
      {0x2011, Bytes({0xA0, 0x11})},
      {0x7EFF, Bytes({0xFE, 0xFF})},
      {0x7F00, Bytes({0xFF, 0x00, 0x7F, 0x00, 0x00})},
      {-1, Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF})},
      {2147483647, Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0x7F})},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CompactInt(c.value), c.bytes) << c.value;
    // Putting the encoding right after the signature and a zero options word leaves the reader
    // standing on it. A Remaining of 0 afterwards shows that exactly the encoded bytes were read.
    std::string file = std::string(BinaryXmlSignature) + std::string(4, '\0') + c.bytes;
    TStrXmlReader reader(file);
    EXPECT_EQ(ReadCompactInt(reader), c.value);
    EXPECT_EQ(reader.Remaining(), 0u);
    // Read alike with bytes after it, and from a stream through windows
    // that split it.
    const std::string followed = file + "tail!";
    TStrXmlReader inString(followed);
    EXPECT_EQ(ReadCompactInt(inString), c.value);
    EXPECT_EQ(inString.Remaining(), 5u);
    // Windows of 1 to 4 bytes split even the two-byte and five-byte forms at each seam, forcing
    // the slow path. Windows of 5 and 6 hold the longest form whole. The stream is placed after
    // the signature because TStmXmlReader expects to start there.
    for (size_t window : {1, 2, 3, 4, 5, 6}) {
      plat::TMemoryStream stream(std::vector<uint8_t>(followed.begin(), followed.end()));
      stream.SetPosition(static_cast<int64_t>(BinaryXmlSignature.size()));
      TStmXmlReader inStream(stream, window);
      EXPECT_EQ(ReadCompactInt(inStream), c.value) << c.value << " window " << window;
      EXPECT_EQ(inStream.Remaining(), 5u);
    }
  }
}

// The 4096-bucket table spreads the six names across separate buckets, so the expected table bytes
// are fixed.
TEST(BinaryXml, MatchesTheWorkedExampleByteForByte) {
  auto doc = NewXmlDocument("Log", "1.0", "", NewXmlNameTable(4096));
  const std::string declaration = "version=\"1.0\" encoding=\"windows-1251\"";
  // The hand-written length prefix of the declaration further down depends on this length, so the
  // assert pins it.
  ASSERT_EQ(declaration.size(), 37u);
  // The expected bytes are the signature, a zero options word and the name count. Each name then
  // follows with a one-byte length, which is right only because every name is shorter than 128
  // bytes.
  std::string expected = std::string(BinaryXmlSignature) + Bytes({0, 0, 0, 0, 6});
  for (std::string name : {"#text", "#cdata-section", "#comment", "#document", "xml", "Log"}) {
    expected += static_cast<char>(name.size()) + name;
  }
  expected += Bytes({0x90, 0x00, 0x06});
  expected += Bytes({0x82, 0x02, 0x01, 0x05, 0, 0, 0});
  expected += Bytes({0x83, 0x28, 0x01, 0x00, 0, 0, 0});
  expected += Bytes({0x87, 0xB6, 0x01, 0x02, 0, 0, 0});
  expected += Bytes({0x8A, 0xC2, 0x01, 0x01, 0, 0, 0});
  expected += Bytes({0x8C, 0xF1, 0x01, 0x04, 0, 0, 0});
  expected += Bytes({0x8D, 0x82, 0x01, 0x03, 0, 0, 0});
  expected += Bytes({0x00, 0x02, 0x07, 0x04, 0x25}) + declaration + Bytes({0x00, 0x00});
  expected += Bytes({0x01, 0x05, 0x00, 0x00, 0x00});
  EXPECT_EQ(doc->BinaryXml(), expected);
}

// The list holds every type WriteTypedValue accepts, one of each, plus false and both an empty and
// a non-empty byte array.
TEST(BinaryXml, EveryTypedValueRoundTrips) {
  auto doc = NewXmlDocument("Root", "1.0", "", NewXmlNameTable(4096));
  auto root = doc->DocumentElement();
  const std::vector<Variant> values = {
      Variant(),
      Variant::Null(),
      Variant::FromSmallint(-300),
      Variant::FromInteger(-70000),
      Variant::FromSingle(1.5f),
      Variant::FromDouble(-2.25e100),
      Variant::FromCurrency(plat::Currency{-1234567}),
      Variant::FromDate(45000.75),
      Variant::FromOleStr(u"Юникод"),
      Variant::FromBoolean(true),
      Variant::FromBoolean(false),
      Variant::FromShortInt(-128),
      Variant::FromByte(255),
      Variant::FromWord(65535),
      Variant::FromLongWord(4000000000u),
      Variant::FromInt64(-1234567890123LL),
      Variant::FromAnsi(Ansi("строка")),
      Variant::FromBytes({}),
      Variant::FromBytes({0, 1, 254, 255}),
  };
  for (size_t i = 0; i < values.size(); ++i) root->SetAttrVariant("v" + std::to_string(i), values[i]);
  // The text node with a double and the element with an Int64 value test typed values outside
  // attributes.
  auto text = root->AppendText("");
  text->SetNodeValue(Variant::FromDouble(3.5));
  root->AppendElement("typed")->SetNodeValue(Variant::FromInt64(77));

  auto back = NewXmlDocument();
  back->LoadXml(doc->BinaryXml());
  auto loaded = back->DocumentElement();
  ASSERT_EQ(loaded->AttrCount(), static_cast<int32_t>(values.size()));
  for (size_t i = 0; i < values.size(); ++i) {
    const Variant v = loaded->AttrVariant("v" + std::to_string(i));
    EXPECT_EQ(v.Type(), values[i].Type()) << i;
    // Empty and null carry no payload, so for them only the type is compared.
    if (!values[i].IsEmpty() && !values[i].IsNull()) {
      EXPECT_TRUE(v.Equals(values[i])) << i;
    }
  }
  // The empty byte array must come back as an array of size zero, not as empty or null.
  EXPECT_EQ(loaded->AttrVariant("v17").AsRawBytes().size(), 0u);
  EXPECT_EQ(loaded->ChildNodes()->Item(0)->DataType(), plat::varDouble);
  EXPECT_EQ(loaded->FindElement("typed")->NodeValue().AsRawInteger(), 77);
  EXPECT_EQ(back->Xml(), doc->Xml());
}

// A document of every node kind, with texts longer than the small buffers
// below and numbers of several types.
Ptr<IXmlDocument> MixedDocument() {
  // A table of only 16 buckets makes several names share a bucket. The i % 7 names are reused,
  // names grow to 195 characters, and every fifth item carries 300 characters of text, all longer
  // than the small buffers tested below.
  auto doc = NewXmlDocument("Root", "1.0", "", NewXmlNameTable(16));
  auto root = doc->DocumentElement();
  for (int i = 0; i < 40; ++i) {
    auto item = root->AppendElement("item" + std::to_string(i % 7));
    item->SetAttrText("name", std::string(static_cast<size_t>(i * 5), 'a' + static_cast<char>(i % 26)));
    item->SetAttrInt("id", i * 1000);
    item->SetAttrFloat("sum", i * 0.25);
    item->SetAttrBool("on", i % 2 == 0);
    item->SetAttrInt64("big", -7000000000LL * i);
    if (i % 5 == 0) item->SetText(std::string(300, 'x'));
  }
  root->AppendComment("a comment");
  root->AppendCDATA(std::string(200, 'c'));
  root->AppendProcessingInstruction("pi", "data");
  root->AppendText("tail");
  return doc;
}

// Buffer sizes 1, 2 and 7 send most writes through WriteSlow. With a size of 1, any write of two
// or more bytes goes straight to WriteOut. The header, table and body written by hand must match
// BinaryXml byte for byte.
TEST(BinaryXml, StreamAndStringWritersAgreeAcrossBufferSeams) {
  auto doc = MixedDocument();
  auto* document = NodeOf(doc.get());
  const std::string expected = doc->BinaryXml();
  for (size_t bufferSize : {1, 2, 7, 64, 65536}) {
    plat::TMemoryStream stream;
    TStmXmlWriter writer(stream, bufferSize, 0);
    WriteNameTable(writer, document->Names());
    WriteBinaryNodeBody(writer, *document);
    // Without this Flush the last buffered bytes would never reach the stream.
    writer.Flush();
    const auto& bytes = stream.Bytes();
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), expected) << bufferSize;
  }
  // A string writer told to expect nothing grows to the same bytes.
  TStrXmlWriter small(0, 0);
  WriteNameTable(small, document->Names());
  WriteBinaryNodeBody(small, *document);
  EXPECT_EQ(small.Text(), expected);
}

// The hint may exceed the real size by at most a quarter. That bound checks that it stays a close
// upper estimate and does not swell.
TEST(BinaryXml, TheSizeHintCoversTheOutputClosely) {
  auto empty = NewXmlDocument("R", "1.0", "", NewXmlNameTable(4096));
  EXPECT_GE(BinarySizeHint(*NodeOf(empty.get())), empty->BinaryXml().size());
  auto mixed = MixedDocument();
  const size_t size = mixed->BinaryXml().size();
  const size_t hint = BinarySizeHint(*NodeOf(mixed.get()));
  EXPECT_GE(hint, size);
  EXPECT_LE(hint, size + size / 4);
}

// A true Boolean is stored as two 0xFF bytes, and the record of an empty byte array ends in a zero
// count.
TEST(BinaryXml, StoresBooleansAndEmptyByteArraysAsDocumented) {
  auto doc = NewXmlDocument("R", "1.0", "", NewXmlNameTable(4096));
  doc->DocumentElement()->SetAttrBool("t", true);
  doc->DocumentElement()->SetAttrVariant("e", Variant::FromBytes({}));
  const std::string bytes = doc->BinaryXml();
  EXPECT_NE(bytes.find(Bytes({0x0B, 0xFF, 0xFF})), std::string::npos);
  EXPECT_NE(bytes.find(Bytes({0xA0, 0x11, 0x00})), std::string::npos);
}

// The element's own text was never written, because the writer stores an empty value for any
// element with child items. Once the child is removed, the element has no text at all.
TEST(BinaryXml, AnElementWithChildrenDropsItsOwnValue) {
  auto doc = NewXmlDocument("R", "1.0", "", NewXmlNameTable(4096));
  auto e = doc->DocumentElement()->AppendElement("e");
  e->SetText("own");
  e->AppendElement("child");
  auto back = NewXmlDocument();
  back->LoadXml(doc->BinaryXml());
  auto loaded = back->DocumentElement()->FindElement("e");
  loaded->RemoveAllChildren();
  EXPECT_EQ(loaded->Text(), "");
}

// A hex attribute is a type the binary writer refuses, so BinaryXml throws the write-value
// message. The text writer still outputs it as h="FF".
TEST(BinaryXml, RefusesValuesItCannotStore) {
  auto doc = NewXmlDocument("R", "1.0", "", NewXmlNameTable(4096));
  doc->DocumentElement()->SetAttrHex("h", 255, 2);
  try {
    doc->BinaryXml();
    FAIL();
  } catch (const plat::Exception& e) {
    EXPECT_EQ(e.Message(), Ansi("Ошибка записи значения: некорректный тип."));
  }
  EXPECT_NE(doc->Xml().find("h=\"FF\""), std::string::npos);
}

// Each stream is rewound after saving so that Load starts at the signature. Options 0 and 1 must
// load the same document.
TEST(BinaryXml, IgnoresTheOptionsWord) {
  auto doc = NewXmlDocument("R", "1.0", "", NewXmlNameTable(4096));
  doc->DocumentElement()->SetAttrInt("a", 1);
  plat::TMemoryStream zero, one;
  doc->SaveBinary(zero, 0);
  doc->SaveBinary(one, 1);
  auto a = NewXmlDocument();
  auto b = NewXmlDocument();
  zero.SetPosition(0);
  one.SetPosition(0);
  a->Load(zero);
  b->Load(one);
  EXPECT_EQ(a->Xml(), b->Xml());
}

// Cutting 30 bytes from the end stops the load partway through the items. The elements read before
// the error stay in the document.
TEST(BinaryXml, TruncatedInputFailsAndKeepsWhatWasRead) {
  auto doc = NewXmlDocument("R", "1.0", "", NewXmlNameTable(4096));
  for (int i = 0; i < 20; ++i) doc->DocumentElement()->AppendElement("item")->SetAttrInt("n", i);
  const std::string full = doc->BinaryXml();
  const std::string cut = full.substr(0, full.size() - 30);
  auto partial = NewXmlDocument();
  EXPECT_THROW(partial->LoadXml(cut), plat::Exception);
  ASSERT_TRUE(partial->DocumentElement());
  const int32_t kept = partial->DocumentElement()->ChildNodes()->Count();
  EXPECT_GT(kept, 0);
  EXPECT_LT(kept, 20);
  // Every prefix fails cleanly.
  for (size_t n = 14; n < full.size(); ++n) {
    const std::string message = LoadError(full.substr(0, n));
    EXPECT_TRUE(message.starts_with("Ошибка чтения данных.")) << n << ": " << message;
  }
  EXPECT_EQ(LoadError(std::string(BinaryXmlSignature)), "Ошибка чтения данных.");
}

// The signature followed by a zero options word, the same 18 bytes every writer starts with.
std::string Header() { return std::string(BinaryXmlSignature) + std::string(4, '\0'); }

// Serializes a fresh table with the given bucket count and removes the 18-byte header, leaving
// just the table's bytes to splice into hand-made files.
std::string BuiltInTable(int bucketCount) {
  Ptr<IXmlNameTable> table = NewXmlNameTable(bucketCount);
  TStrXmlWriter writer(0);
  WriteNameTable(writer, *NameTableOf(table.get()));
  return writer.Text().substr(18);
}

TEST(BinaryXml, RejectsDamagedCountsIdsAndTables) {
  const std::string table = BuiltInTable(8);
  struct Case {
    const char* what;
    std::string bytes;
    const char* message;
  };
  const Case cases[] = {
      {"huge name count", Header() + Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0x7F}), "Ошибка чтения данных."},
      {"negative name count", Header() + Bytes({0xFF, 0xFE, 0xFF, 0xFF, 0xFF}), "Ошибка чтения данных."},
      {"string longer than the file", Header() + Bytes({0x01, 0x7F, 'a'}), "Ошибка чтения данных.\r\nLength = 127"},
      {"zero buckets", Header() + Bytes({0x00, 0x00}), "Ошибка чтения данных."},
      {"too many buckets", Header() + Bytes({0x00, 0xFF, 0x00, 0x00, 0x00, 0x10}), "Ошибка чтения данных."},
      {"table without the built-in names", Header() + Bytes({0x01, 0x01, 'a', 0x01, 0x01, 0x00, 0x01, 0, 0, 0, 0}),
       "Ошибка чтения данных."},
      {"element name outside the table", Header() + table + Bytes({0x00, 0x01, 0x01, 0x40, 0x00, 0x00, 0x00}),
       "Ошибка чтения данных."},
      {"attribute name outside the table", Header() + table + Bytes({0x01, 0x09, 0x00}), "Ошибка чтения данных."},
      {"huge attribute count", Header() + table + Bytes({0xFF, 0x00, 0x00, 0x00, 0x40}), "Ошибка чтения данных."},
      {"huge child count", Header() + table + Bytes({0x00, 0xFF, 0x00, 0x00, 0x00, 0x40}), "Ошибка чтения данных."},
      {"unknown node type", Header() + table + Bytes({0x00, 0x01, 0x09}),
       "Ошибка чтения двоичного XML: некорректный тип узла"},
      {"unknown value type", Header() + table + Bytes({0x01, 0x00, 0x09, 0x00}),
       "Ошибка чтения значения: некорректный тип."},
      {"huge byte array", Header() + table + Bytes({0x01, 0x00, 0xA0, 0x11, 0xFF, 0, 0, 0, 0x40}),
       "Ошибка чтения данных."},
  };
  // Each damaged file must fail with the exact message given. The read-error message for a
  // too-long string also names the length it asked for.
  for (const auto& c : cases) EXPECT_EQ(LoadError(c.bytes), c.message) << c.what;

  // Buckets that disagree with the names' hashes, and a repeated name.
  std::string names = Bytes({0x05});
  for (std::string name : {"#text", "#cdata-section", "#comment", "#document", "xml"}) {
    names += static_cast<char>(name.size()) + name;
  }
  const std::string swapped = names + Bytes({0x01, 0x01, 0x00, 0x05, 1, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 4,
                                             0, 0, 0});
  const std::string ordered = names + Bytes({0x01, 0x01, 0x00, 0x05, 0, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 4,
                                             0, 0, 0});
  // Both tables carry the same five built-in names in one bucket. Only the swapped one is refused.
  EXPECT_EQ(LoadError(Header() + swapped + Bytes({0x00, 0x00})), "Ошибка чтения данных.");
  EXPECT_EQ(LoadError(Header() + ordered + Bytes({0x00, 0x00})), "no error");
  std::string repeated = names + Bytes({0x03, 'x', 'm', 'l'});
  // The first byte of names is its name count. It is raised here to match the sixth name added
  // above, a repeat of xml.
  repeated[0] = 0x06;
  repeated += Bytes({0x01, 0x01, 0x00, 0x06, 0, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0, 5, 0, 0, 0});
  EXPECT_EQ(LoadError(Header() + repeated + Bytes({0x00, 0x00})), "Ошибка чтения данных.");
  // A well-formed empty document loads.
  EXPECT_EQ(LoadError(Header() + table + Bytes({0x00, 0x00})), "no error");
}

// A damaged file may store one attribute twice. The binary reader takes it
// as the text reader takes one written twice (first place, later value), so
// the document's text reads back to the same document. Found by the fuzzer.
TEST(BinaryXml, AnAttributeStoredTwiceKeepsItsFirstPlaceAndTheLaterValue) {
  const std::string body(
      "\x00\x00\x00\x00\x10\x05\x23\x74\x65\x78\x74\x0E\x23\x63\x64\x61\x74\x61\x2D\x73\x65\x63\x74\x69"
      "\x6F\x6E\x08\x23\x63\x6F\x6D\x6D\x65\x6E\x74\x09\x23\x64\x6F\x63\x75\x6D\x65\x6E\x74\x03\x78\x6D"
      "\x6C\x05\x55\x73\x65\x72\x73\x02\x5F\x31\x04\x4E\x61\x6D\x65\x03\x53\x75\x6D\x02\x4F\x6E\x03\x42"
      "\x69\x67\x01\x42\x01\x57\x01\x44\x01\x70\x05\x49\x6E\x6E\x65\x72\x40\x0C\x02\x03\x01\x00\x00\x00"
      "\x03\x00\x00\x00\x0B\x00\x00\x00\x04\x01\x0D\x00\x00\x00\x15\x01\x08\x00\x00\x00\x17\x01\x0C\x00"
      "\x00\x00\x1C\x01\x0F\x00\x00\x00\x1D\x01\x09\x00\x00\x00\x21\x01\x07\x00\x00\x00\x28\x01\x00\x00"
      "\x00\x00\x30\x02\x06\x00\x00\x00\x0E\x00\x00\x00\x31\x01\x04\x00\x00\x00\x32\x02\x05\x00\x00\x00"
      "\x0A\x00\x00\x00\x36\x01\x02\x00\x00\x00\x01\x05\x08\x00\x01\x01\x06\x00\x07\x07\x81\x00\x04\xCF"
      "\xB8\xF2\xF0\x08\x05\x00\x00\x00\x00\x00\xFF\xF8\x3F\x09\x0B\xFF\xFF\x0A\x14\x07\x00\x00\x00\x00"
      "\x01\x00\x00\x0B\xA0\x11\x03\x01\x02\xFA\x0B\x08\x01\x77\x00\x0D\x07\x00\x00\x09\x0B\xFF\xFF\x0A"
      "\x14\x00\x00\x00\x00\x00\x17\x00",
      248);
  auto doc = NewXmlDocument();
  // The signature is added in front because the test bytes begin at the options word.
  doc->LoadXml(std::string(BinaryXmlSignature) + body);
  const auto element = doc->DocumentElement();
  ASSERT_TRUE(element);
  std::vector<std::string> names;
  for (int i = 0; i < element->AttrCount(); ++i) names.push_back(element->AttrName(i));
  EXPECT_EQ(names, (std::vector<std::string>{"Name", "Sum", "On", "Big", "B", "D"}));
  EXPECT_EQ(element->AttrText("B"), "w");
  // Loading the document's text and comparing it again shows that the text form holds the same
  // attributes as the binary load.
  auto again = NewXmlDocument();
  again->LoadXml(doc->Xml());
  EXPECT_EQ(again->Xml(), doc->Xml());
  EXPECT_EQ(again->DocumentElement()->AttrCount(), element->AttrCount());
}

// The body nests 600 levels. The load must stop with the nesting-depth message and not with a read
// error.
TEST(BinaryXml, RefusesNestingDeeperThanTheLimit) {
  const std::string table = BuiltInTable(8);
  std::string body = Bytes({0x00, 0x01});
  for (int i = 0; i < 600; ++i) body += Bytes({0x01, 0x04, 0x00, 0x00, 0x01});
  EXPECT_EQ(LoadError(Header() + table + body), "Превышена допустимая глубина вложенности элементов");
}

// The table is saved with 7 buckets. It must load with 7 and keep using them, so a new name lands
// in the bucket given by its hash modulo 7.
TEST(BinaryXml, ALoadedTableKeepsItsBucketCount) {
  auto doc = NewXmlDocument("R", "1.0", "", NewXmlNameTable(7));
  auto back = NewXmlDocument();
  back->LoadXml(doc->BinaryXml());
  auto* table = NameTableOf(back->NameTable().get());
  EXPECT_EQ(table->BucketCount(), 7);
  const int32_t id = table->GetID("fresh");
  const auto buckets = table->Buckets();
  const auto bucket = static_cast<int32_t>(NameHash("fresh") % 7);
  // offsets[bucket + 1] - 1 is the last slot of that bucket, where the newly added id must sit.
  EXPECT_EQ(buckets.ids[static_cast<size_t>(buckets.offsets[bucket + 1] - 1)], id);
  // The loaded document must own its own table, not share the default one.
  EXPECT_NE(back->NameTable().get(), DefaultNameTable().get());
}

}  // namespace
}  // namespace xml
