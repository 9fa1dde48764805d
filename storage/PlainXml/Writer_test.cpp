// Tests of writing the simple XML document, of round trips, and of saving
// to files.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/text/CodePage.h"
#include "storage/PlainXml/TestText.h"

namespace storage {
namespace {

using test::LoadUtf8;
using test::SaveUtf8;

// A new document still writes the declaration with version 1.0 and the iso-8859-1 encoding.
// sxoDoNotSaveProlog drops it, which leaves nothing at all for an unnamed root.
TEST(PlainXmlWriter, EmptyDocumentWritesOnlyTheDeclaration) {
  TLibPlainXML doc;
  EXPECT_EQ(doc.SaveToString(), "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r\n");
  doc.SetOptions(doc.Options() | OptionBit(sxoDoNotSaveProlog));
  EXPECT_EQ(doc.SaveToString(), "");
}

// Each level is indented two spaces. Element and attribute values get the five entities, and Ж
// (U+0416) is written as &#x416; because the default options turn references on.
TEST(PlainXmlWriter, IndentedLayoutWithEncodedValues) {
  TLibPlainXML doc;
  doc.Root().SetName(u"pos");
  auto* form = doc.Root().Items().Add(u"RoroDuroDeviDerudaForm");
  form->Items().Add(u"ShowCmd", u"1");
  form->Items().Add(u"Empty");
  form->Items().Add(u"Text", u"a<b & \"c\" 'd' Ж");
  form->Properties().Add(u"v", u"x>y");
  EXPECT_EQ(SaveUtf8(doc),
            "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r\n"
            "<pos>\r\n"
            "  <RoroDuroDeviDerudaForm v=\"x&gt;y\">\r\n"
            "    <ShowCmd>1</ShowCmd>\r\n"
            "    <Empty/>\r\n"
            "    <Text>a&lt;b &amp; &quot;c&quot; &apos;d&apos; &#x416;</Text>\r\n"
            "  </RoroDuroDeviDerudaForm>\r\n"
            "</pos>\r\n");
}

// In mixed content each text run becomes its own indented line, so the whitespace around text
// changes when the document is saved.
TEST(PlainXmlWriter, MixedContentTextsOnLinesOfTheirOwn) {
  TLibPlainXML doc;
  LoadUtf8(doc, "<r>one<e/>two</r>");
  doc.SetOptions(doc.Options() | OptionBit(sxoDoNotSaveProlog));
  EXPECT_EQ(SaveUtf8(doc), "<r>\r\n  one\r\n  <e/>\r\n  two\r\n</r>\r\n");
}

// Version and standalone survive. The doubled space after DOCTYPE is reduced to one, and each
// prolog item gets a line of its own.
TEST(PlainXmlWriter, HeaderAndPrologItems) {
  TLibPlainXML doc;
  LoadUtf8(doc, "<?xml version=\"1.1\" standalone=\"yes\"?><!--c--><!DOCTYPE  r><r/>");
  EXPECT_EQ(SaveUtf8(doc), "<?xml version=\"1.1\" standalone=\"yes\"?>\r\n<!--c-->\r\n<!DOCTYPE r>\r\n<r/>\r\n");
}

// One row of the round-trip table: a label for failure messages and the value to store.
struct RoundTripCase {
  const char* what;
  std::u16string value;
};

// A value holding entity texts, markup, references and characters of every
// range survives saving and loading in every encoding.
TEST(PlainXmlWriter, RoundTripTable) {
  const RoundTripCase cases[] = {
      {"entity texts", u"&amp; &lt;x&gt; &#65; &quot;"},
      {"markup", u"<a b=\"c\">'d'</a>"},
      {"Cyrillic", u"Ёлка и ёж"},
      {"Latin-1", u"café"},
      {"beyond U+FFFF", u"smile \U0001F600"},
      {"blanks inside", u"a  b\tc"},
  };
  for (const auto& c : cases) {
    // Each value is saved in all three encodings under each of the two encode options, then loaded
    // back with sseAuto.
    for (const TStringStreamEncoding encoding : {sseUtf8, sseUtf16, sseAnsi}) {
      for (const uint8_t options : {uint8_t(OptionBit(sxoAutoEncodeValue)), uint8_t(OptionBit(sxoAutoEncodeEntity))}) {
        TLibPlainXML doc;
        doc.SetOptions(options);
        doc.Root().SetName(u"r");
        doc.Root().Items().Add(u"v", c.value);
        doc.Root().Properties().Add(u"p", c.value);
        plat::TMemoryStream bytes;
        doc.SaveToStream(bytes, encoding);
        bytes.SetPosition(0);
        TLibPlainXML back;
        back.SetOptions(options);
        back.LoadFromStream(bytes, sseAuto);
        // ANSI text keeps what the code page shows and, with references on,
        // every unit from U+0402 up.
        bool kept = true;
        if (encoding == sseAnsi)
          for (char16_t u : c.value)
            if (plat::AnsiToWide(plat::WideToAnsi(std::u16string(1, u))) != std::u16string(1, u) &&
                !(options == OptionBit(sxoAutoEncodeValue) && u >= 0x402))
              kept = false;
        // A skipped combination checks nothing. U+1F600 is stored as the surrogate pair D83D DE00,
        // and both units are above U+0402, so in ANSI it is still checked under
        // sxoAutoEncodeValue.
        if (!kept) continue;
        ASSERT_EQ(back.Root().Items().Count(), 1) << c.what;
        // Both an element value and an attribute value are compared, because they are written by
        // different code: one between tags, the other inside quotes.
        EXPECT_EQ(back.Root().Items().Item(0)->Value(), c.value) << c.what << " encoding " << int(encoding);
        EXPECT_EQ(back.Root().Properties().Value(u"p"), c.value) << c.what << " encoding " << int(encoding);
      }
    }
  }
}

// Names are read without decoding: a Cyrillic name stays a name when written
// with references on, and declaration values are encoded like attributes.
TEST(PlainXmlWriter, NamesAndDeclarationReadBackWithReferencesOn) {
  TLibPlainXML doc;
  LoadUtf8(doc, "<?xml version=\"1&quot;0\"?><Окно Ширина=\"1\"><Поле>ж</Поле></Окно>");
  ASSERT_EQ(doc.Options() & OptionBit(sxoAutoEncodeValue), OptionBit(sxoAutoEncodeValue));
  TLibPlainXML back;
  LoadUtf8(back, SaveUtf8(doc));
  EXPECT_EQ(back.Root().Name(), u"Окно");
  // The attribute was written as "Ширина" and is looked up as "ширина", so the test expects the
  // lookup to ignore case, Cyrillic included.
  EXPECT_EQ(back.Root().Properties().Value(u"ширина"), u"1");
  EXPECT_EQ(back.Root().Items().ItemNamed(u"Поле")->Value(), u"ж");
  // The quote decoded from &quot; comes back, which shows the saved version was encoded again.
  EXPECT_EQ(back.Prolog().FindHeader()->DeclaredVersion, u"1\"0");
}

// The value is written as "<![CDATA[a]]]]>", and reading it back must still give "a]]".
TEST(PlainXmlWriter, CDataEndingInBracketRoundTrips) {
  TLibPlainXML doc;
  doc.Root().SetName(u"r");
  // Add takes the unique_ptr and returns the added item, whose value is then set.
  doc.Root().Items().Add(std::make_unique<TLibPlainXMLElemCData>(&doc.Root()))->SetValue(u"a]]");
  TLibPlainXML back;
  LoadUtf8(back, SaveUtf8(doc));
  ASSERT_EQ(back.Root().Items().Count(), 1);
  EXPECT_EQ(back.Root().Items().Item(0)->Value(), u"a]]");
}

// The first report is at position 0 and the last reaches the total, which is 4 for this document.
TEST(PlainXmlWriter, SaveProgressCountsEveryNode) {
  TLibPlainXML doc;
  LoadUtf8(doc, "<r><a/><b><c/></b></r>");
  std::vector<std::pair<int64_t, int64_t>> steps;
  doc.OnSaveProgress = [&](TLibPlainXML&, int64_t position, int64_t total) { steps.emplace_back(position, total); };
  doc.SaveToString();
  ASSERT_FALSE(steps.empty());
  EXPECT_EQ(steps.front(), (std::pair<int64_t, int64_t>{0, 4}));
  EXPECT_EQ(steps.back(), (std::pair<int64_t, int64_t>{4, 4}));
}

// XOR with 0x5A is its own inverse, so the same function serves as the decode hook on load.
TEST(PlainXmlWriter, EncodeStreamEventsWrapTheBytes) {
  TLibPlainXML doc;
  doc.Root().SetName(u"r");
  doc.OnEncodeStream = [](TLibPlainXML&, plat::TStream& in, plat::TStream& out) {
    uint8_t b;
    while (in.Read(&b, 1) == 1) {
      b ^= 0x5A;
      out.WriteBuffer(&b, 1);
    }
  };
  const std::string scrambled = doc.SaveToString();
  TLibPlainXML back;
  back.OnDecodeStream = doc.OnEncodeStream;
  back.LoadFromString(scrambled);
  EXPECT_EQ(back.Root().Name(), u"r");
}

// Each test gets its own temporary folder, named from the run's random seed and the test's name,
// and TearDown removes the folder with everything in it.
class PlainXmlFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("plainxml_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
    file_ = (dir_ / "Position.xml").string();
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  // The file name as the UTF-16 string the document's file methods take, converted through the
  // ANSI code page.
  std::u16string FileName() const { return plat::AnsiToWide(file_); }
  // Reads the file as raw bytes, so the comparison sees exactly what was saved.
  std::string Content() const {
    std::ifstream in(file_, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  std::filesystem::path dir_;
  std::string file_;
};

TEST_F(PlainXmlFileTest, SaveAndLoadAFile) {
  TLibPlainXML doc;
  doc.Root().SetName(u"pos");
  doc.Root().Items().Add(u"Width", u"640");
  doc.SaveToFile(FileName());
  TLibPlainXML back;
  // SetFileName alone loads the file: no LoadFromFile runs before Width is read. The lookup as
  // "width" also expects names to match whatever their case.
  back.SetFileName(FileName());
  EXPECT_EQ(back.FileName(), FileName());
  EXPECT_EQ(back.Root().Items().ItemNamed(u"width")->Value(), u"640");
}

// A save that fails part-way leaves the file as it was, never empty or cut short.
TEST_F(PlainXmlFileTest, FailedSaveKeepsTheOldFile) {
  TLibPlainXML doc;
  doc.Root().SetName(u"pos");
  // Two thousand children give a file of over 20000 bytes (checked below), so the failing save
  // stops well before its end.
  for (int i = 0; i < 2000; ++i) doc.Root().Items().Add(u"Value" + plat::AnsiToWide(std::to_string(i)), u"v");
  doc.SaveToFile(FileName());
  const std::string before = Content();
  ASSERT_GT(before.size(), 20000u);
  // The progress hook throws at node 1500, partway through the write. SaveToFile has to pass the
  // exception on and leave the earlier file unchanged byte for byte.
  doc.OnSaveProgress = [](TLibPlainXML&, int64_t position, int64_t) {
    if (position == 1500) throw std::runtime_error("disk full");
  };
  EXPECT_THROW(doc.SaveToFile(FileName()), std::runtime_error);
  EXPECT_EQ(Content(), before);
}

TEST_F(PlainXmlFileTest, MissingFileRaisesTheOpenError) {
  TLibPlainXML doc;
  // A missing file raises the platform's open error, not a document error.
  EXPECT_THROW(doc.LoadFromFile(FileName() + u".none"), plat::EFOpenError);
}

}  // namespace
}  // namespace storage
