/*
 * Tests document creation, text and binary loading, and saving through the public XmlStore
 * interface. Each file test gets its own temporary directory named after the test and removed
 * before and after it, so a test can count the files a save leaves behind. SampleDocument builds a
 * tree with typed attributes: ANSI Cyrillic text, a float, a bool, an int and a date. Binary and
 * text round trips of this tree are compared by their types and values. The expected strings fix
 * the declaration, CRLF line breaks and tab indentation of the text output.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/core/Exceptions.h"
#include "platform/text/CodePage.h"
#include "xml/XmlStore.h"

namespace xml {
namespace {

namespace fs = std::filesystem;
using plat::Ansi;

class DocumentFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("qv-xml-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string PathOf(const char* name) const { return (dir_ / name).string(); }
  static std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static void WriteAll(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  // Counts directory entries. A count of 1 after a save shows that no temporary file was left next
  // to the target.
  size_t FilesInDir() const { return static_cast<size_t>(std::distance(fs::directory_iterator(dir_), {})); }

  fs::path dir_;
};

// Each call builds a fresh, equal tree, so one call's Xml() can serve as the expected text for
// another call's round trip.
Ptr<IXmlDocument> SampleDocument() {
  auto doc = NewXmlDocument("Arrears", "1.0", "Windows-1251", NewXmlNameTable(4096));
  auto wallet = doc->DocumentElement()->AppendElement("_0A1B2C3D");
  wallet->SetAttrText("Name", Ansi("Иванов Пётр"));
  wallet->SetAttrFloat("Sum", 150.75);
  wallet->SetAttrBool("Open", true);
  wallet->SetAttrInt("Count", 3);
  wallet->AppendElement("_121226040506")->SetAttrDateTime("Date", 46003.5);
  return doc;
}

// An empty encoding becomes the lowercase default. Calling NewDocument again replaces the two
// children rather than adding to them, and a document made with no arguments has no children and
// no root.
TEST(Documents, NewDocumentWritesTheDeclarationAndRoot) {
  auto doc = NewXmlDocument("Log", "1.0", "", nullptr);
  EXPECT_EQ(doc->Xml(), "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n<Log/>");
  doc->NewDocument("1.0", "Windows-1251", "Log");
  EXPECT_EQ(doc->ChildNodes()->Count(), 2);
  EXPECT_EQ(doc->Xml(), "<?xml version=\"1.0\" encoding=\"Windows-1251\"?>\r\n<Log/>");
  auto empty = NewXmlDocument();
  EXPECT_EQ(empty->ChildNodes()->Count(), 0);
  EXPECT_EQ(empty->DocumentElement(), nullptr);
}

// The declaration's data reads back as attributes. The text output re-indents the root's child
// with CRLF and a tab.
TEST(Documents, TextLoadsFindTheRootPastTheDeclaration) {
  auto doc = NewXmlDocument();
  doc->LoadXml("<?xml version=\"1.0\" encoding=\"Windows-1251\"?>\r\n<Users><_1/></Users>");
  ASSERT_TRUE(doc->DocumentElement());
  EXPECT_EQ(doc->DocumentElement()->NodeName(), "Users");
  Ptr<IXmlNode> declaration = doc->ChildNodes()->Item(0);
  EXPECT_EQ(declaration->AttrText("version"), "1.0");
  EXPECT_EQ(declaration->AttrText("encoding"), "Windows-1251");
  EXPECT_EQ(doc->Xml(), "<?xml version=\"1.0\" encoding=\"Windows-1251\"?>\r\n<Users>\r\n\t<_1/>\r\n</Users>");
}

// A load also drops attributes set on the document node itself.
TEST(Documents, LoadingReplacesTheContent) {
  auto doc = NewXmlDocument("First", "1.0", "", NewXmlNameTable(4096));
  doc->SetAttrText("docattr", "x");
  doc->LoadXml("<Second/>");
  EXPECT_EQ(doc->ChildNodes()->Count(), 1);
  EXPECT_EQ(doc->AttrCount(), 0);
  EXPECT_EQ(doc->DocumentElement()->NodeName(), "Second");
}

TEST(Documents, AMissingResourceLeavesTheDocumentAlone) {
  auto doc = NewXmlDocument("Keep", "1.0", "", nullptr);
  doc->LoadResource("RCDATA", "NO_SUCH_RESOURCE");
  EXPECT_EQ(doc->DocumentElement()->NodeName(), "Keep");
}

// The binary form keeps Sum as a double and Open as a bool, and the Cyrillic name survives the
// ANSI code page.
TEST_F(DocumentFiles, BinaryFilesKeepTypedValues) {
  const std::string path = PathOf("Arrears.dba");
  SampleDocument()->SaveBinaryToFile(path, 0);
  EXPECT_TRUE(ReadAll(path).starts_with("< binary-xml >"));
  auto back = NewXmlDocument();
  back->LoadFromFile(path);
  Ptr<IXmlNode> wallet = back->DocumentElement()->FindElement("_0A1B2C3D");
  ASSERT_TRUE(wallet);
  EXPECT_EQ(wallet->AttrType("Sum"), plat::varDouble);
  EXPECT_EQ(wallet->AttrType("Open"), plat::varBoolean);
  EXPECT_EQ(wallet->AttrText("Name"), Ansi("Иванов Пётр"));
  EXPECT_DOUBLE_EQ(wallet->AttrFloat("Sum"), 150.75);
  EXPECT_EQ(back->Xml(), SampleDocument()->Xml());
  EXPECT_EQ(FilesInDir(), 1u);
}

// After a text load every attribute is a string, but typed getters still parse "150.75" and the
// bool.
TEST_F(DocumentFiles, TextFilesGiveBackTextValues) {
  const std::string path = PathOf("Log.xml");
  SampleDocument()->SaveToFile(path);
  EXPECT_EQ(ReadAll(path), SampleDocument()->Xml());
  auto back = NewXmlDocument();
  back->LoadFromFile(path);
  Ptr<IXmlNode> wallet = back->DocumentElement()->FindElement("_0A1B2C3D");
  EXPECT_EQ(wallet->AttrType("Sum"), plat::varString);
  EXPECT_EQ(wallet->AttrText("Sum"), "150.75");
  EXPECT_DOUBLE_EQ(wallet->AttrFloat("Sum"), 150.75);
  EXPECT_TRUE(wallet->AttrBool("Open"));
}

// The empty file clears the document without an error. A file of only the signature is not longer
// than the signature, so it is parsed as text and fails on the name check. The message is compared
// in the ANSI code page.
TEST_F(DocumentFiles, EmptyAndSignatureOnlyFiles) {
  const std::string empty = PathOf("empty.xml");
  WriteAll(empty, "");
  auto doc = NewXmlDocument("Old", "1.0", "", nullptr);
  doc->LoadFromFile(empty);
  EXPECT_EQ(doc->ChildNodes()->Count(), 0);

  const std::string signature = PathOf("sig.xml");
  WriteAll(signature, "< binary-xml >");
  try {
    doc->LoadFromFile(signature);
    FAIL();
  } catch (const plat::Exception& e) {
    EXPECT_EQ(e.Message(), Ansi("Имя должно начинаться с буквы или \"_\""));
  }
  EXPECT_THROW(doc->LoadXml("< binary-xml >"), plat::Exception);
}

TEST_F(DocumentFiles, AFileThatCannotBeOpenedLeavesTheDocumentUnchanged) {
  auto doc = NewXmlDocument("Kept", "1.0", "", nullptr);
  EXPECT_THROW(doc->LoadFromFile(PathOf("missing.xml")), plat::EFOpenError);
  EXPECT_EQ(doc->DocumentElement()->NodeName(), "Kept");
}

// The padding puts the failing hex attribute late in the output, so the failure comes after part
// of the file has already been written.
TEST_F(DocumentFiles, AFailedSaveLeavesTheOldFileWhole) {
  const std::string path = PathOf("Arrears.dba");
  SampleDocument()->SaveBinaryToFile(path, 0);
  const std::string before = ReadAll(path);

  // A value the binary form cannot hold fails the save part-way through.
  auto broken = SampleDocument();
  for (int i = 0; i < 5000; ++i) broken->DocumentElement()->AppendElement("pad")->SetAttrInt("n", i);
  broken->DocumentElement()->AppendElement("bad")->SetAttrHex("h", 1, 2);
  EXPECT_THROW(broken->SaveBinaryToFile(path, 0), plat::Exception);
  EXPECT_EQ(ReadAll(path), before);
  EXPECT_EQ(FilesInDir(), 1u);

  auto back = NewXmlDocument();
  back->LoadFromFile(path);
  EXPECT_EQ(back->Xml(), SampleDocument()->Xml());
}

// The "junk" prefix checks that Load starts at the stream's position and finds the signature
// there, not at offset 0.
TEST_F(DocumentFiles, StreamsAreReadFromTheirPosition) {
  plat::TMemoryStream stream;
  const std::string prefix = "junk";
  stream.WriteBuffer(prefix.data(), prefix.size());
  SampleDocument()->SaveBinary(stream, 0);
  stream.SetPosition(static_cast<int64_t>(prefix.size()));
  auto back = NewXmlDocument();
  back->Load(stream);
  EXPECT_EQ(back->Xml(), SampleDocument()->Xml());
}

}  // namespace
}  // namespace xml
