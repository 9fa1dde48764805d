#include "storage/St/StTranslateString.h"

#include <gtest/gtest.h>

#include "platform/core/DateTime.h"

namespace storage {
namespace {

class TranslateStringTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine_.reset(new TStTranslateString(nullptr));
    TStTranslateString::Environment& env = engine_->Env;
    env.versionValue = [this](const char* key) -> std::optional<std::u16string> {
      if (!hasVersion_) return std::nullopt;
      ++versionReads_;
      // An empty ProductName makes APPL_NAME fall back to the executable's base name.
      return std::string(key) == "ProductName" ? u"" : u"1.2.3.4";
    };
    env.exeName = [] { return std::u16string(u"C:\\Prog\\quorvenda.exe"); };
    env.screenSize = [] { return std::u16string(u"1280x1024"); };
    env.now = [] { return plat::EncodeDate(2024, 3, 5) + plat::EncodeTime(7, 8, 9, 0); };
    env.showInformation = [this](const std::u16string& text) { shown_.push_back(text); };
  }

  plat::ComponentPtr<TStTranslateString> engine_;
  bool hasVersion_ = true;
  int versionReads_ = 0;
  std::vector<std::u16string> shown_;
};

TEST_F(TranslateStringTest, Macros) {
  // Traced with the default % delimiters, "%NOSUCH%rest" copies the unknown name; its closing %
  // then finds no partner and is put back.
  struct Case {
    std::u16string text, result;
  } cases[] = {
      {u"Position.xml", u"Position.xml"},
      {u"%FULLDIREXE%\\pos.xml", u"C:\\Prog\\pos.xml"},
      {u"50%", u"50%"},
      {u"%date%", u"05_03_2024"},
      {u"% DATE %", u"05_03_2024"},
      {u"%TIME%-%DATETIME%", u"07_08_09-05_03_2024 07_08_09"},
      {u"%NOSUCH%rest", u"NOSUCH%rest"},
      {u"%X%%DATE%", u"X05_03_2024"},
      {u"%FILENAME%.ini", u"quorvenda.ini"},
      {u"%APPL_NAME%", u"quorvenda"},  // an empty product name gives the file name
      {u"v%FILEVERSION%", u"v1.2.3.4"},
      {u"%FORMNAME%", u""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(engine_->TranslateString(c.text), c.result) << std::string(c.text.begin(), c.text.end());
  engine_->LeftDelimiter = u"[";
  engine_->RightDelimiter = u"]";
  EXPECT_EQ(engine_->TranslateString(u"[SCREENSIZE]"), u"1280x1024");
}

TEST_F(TranslateStringTest, VersionValuesAreReadOnceAndMissingOnesReplacedWithNotice) {
  // Two uses of FILEVERSION cause one read, because the first fills the cache.
  engine_->TranslateString(u"%FILEVERSION%%FILEVERSION%");
  EXPECT_EQ(versionReads_, 1);
  // Later lookups return nothing. FILEVERSION stays cached, while COMPANY_NAME and PRODUCTVERSION
  // take their defaults with one notice each, even though COMPANY_NAME appears twice.
  hasVersion_ = false;
  EXPECT_EQ(engine_->TranslateString(u"%COMPANY_NAME%/%PRODUCTVERSION%/%COMPANY_NAME%"), u"MyCompany/0.0.0.0/MyCompany");
  ASSERT_EQ(shown_.size(), 2u);
  EXPECT_EQ(shown_[0],
            u"The Default Root Value \"COMPANY_NAME\" has been replaced with \"MyCompany\".\r\n"
            u"Please change the value in the FileVersionInfo Project Properties.");
}

TEST_F(TranslateStringTest, TheEventMayAnswerAnyName) {
  engine_->OnProcessCommand = [](TStTranslateString&, const std::u16string& command, std::u16string& result,
                                 bool& changed) {
    if (command == u"USER") {
      result = u"zoya";
      changed = true;
    }
  };
  // The name reaches the event upper-cased, so "%user%" matches "USER".
  EXPECT_EQ(engine_->TranslateString(u"%user%.xml"), u"zoya.xml");
}

}  // namespace
}  // namespace storage
