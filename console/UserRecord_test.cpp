// The console's user rows: filling from the user document, the cell, hint
// and clipboard texts, and the search filters.
#include "console/UserRecord.h"

#include <gtest/gtest.h>

#include "platform/core/FormatSettings.h"
#include "platform/text/CodePage.h"

namespace console {
namespace {

// A user element as the load writes it.
xml::Ptr<xml::IXmlElement> AddUser(xml::IXmlNode& root, std::string_view guid, std::u8string_view name,
                                   std::string_view login, std::string_view balance, bool online) {
  // Every attribute is written as text except UserActive, which is a bool, and Group and UserName
  // go through plat::Ansi, the same conversion the expectations use. The element is named by
  // UserElementName, so an identifier that is not a GUID still gets an element, named "_".
  xml::Ptr<xml::IXmlElement> element = root.AppendElement(UserElementName(guid));
  element->SetAttrText("Group", plat::Ansi(u8"Бухгалтерия"));
  element->SetAttrText("UserName", plat::Ansi(name));
  element->SetAttrText("Login", std::string(login));
  element->SetAttrText("Pass", "secret");
  // The balance stays text so that each test picks its own form: "12,5", "-3.25", "10.01" and
  // "7.5" all appear below.
  element->SetAttrText("Balans", std::string(balance));
  element->SetAttrBool("UserActive", online);
  element->SetAttrText("ClientIP", "10.0.0.17");
  element->SetAttrText("LogOn", "01.12.2026 10:15:00");
  return element;
}

// Each Fill appends one more element under the same GUID-derived name to the one document.
// FillUserNodeData reads only the element it is given, so one test can fill several rows from the
// same document.
class UserRecordTest : public ::testing::Test {
 protected:
  UserRecordTest() : document_(xml::NewXmlDocument("XMLDB", "1.0", "windows-1251")) {}
  // Rows are online unless a test says otherwise; the filled row is returned by value.
  TUserNodeData Fill(std::u8string_view name, std::string_view login, std::string_view balance,
                     bool online = true) {
    xml::Ptr<xml::IXmlElement> element =
        AddUser(*document_->DocumentElement(), "{6F9619FF-8B86-D011-B42D-00C04FC964FF}", name, login, balance, online);
    TUserNodeData user;
    FillUserNodeData(*element, user);
    return user;
  }
  // The expected number texts take the decimal separator from the global format settings, so they
  // hold under any locale; for example, -3.25 is expected as "-3,25" when the separator is a
  // comma.
  std::string Separator() const { return std::string(1, plat::GlobalFormatSettings().decimalSeparator); }

  xml::Ptr<xml::IXmlDocument> document_;
};

// Only a GUID in braces becomes part of a name; any other identifier from
// the server gives the one name that marks a user without a usable GUID.
TEST_F(UserRecordTest, OnlyAGuidInBracesNamesTheUser) {
  // A pair whose element name is "_" is a rejected identifier. The rejected ones lack the braces,
  // have a last group one digit short or long, have '+' for a hyphen, have a non-hex 'G', have a
  // doubled brace, have trailing text, or are empty; lowercase hex is kept as written.
  const struct {
    const char* identifier;
    const char* elementName;
  } cases[] = {
      {"{6F9619FF-8B86-D011-B42D-00C04FC964FF}", "_6F9619FF-8B86-D011-B42D-00C04FC964FF"},
      {"{6f9619ff-8b86-d011-b42d-00c04fc964ff}", "_6f9619ff-8b86-d011-b42d-00c04fc964ff"},
      {"{AB CD<x> \"y\"}", "_"},
      {"6F9619FF-8B86-D011-B42D-00C04FC964FF", "_"},
      {"{6F9619FF-8B86-D011-B42D-00C04FC964F}", "_"},
      {"{6F9619FF-8B86-D011-B42D-00C04FC964FFF}", "_"},
      {"{6F9619FF+8B86-D011-B42D-00C04FC964FF}", "_"},
      {"{6G9619FF-8B86-D011-B42D-00C04FC964FF}", "_"},
      {"{{6F9619FF-8B86-D011-B42D-00C04FC964F}", "_"},
      {"{6F9619FF-8B86-D011-B42D-00C04FC964FF}x", "_"},
      {"", "_"},
  };
  for (const auto& c : cases) {
    // Labels any failure in this pass with the identifier being checked.
    SCOPED_TRACE(c.identifier);
    EXPECT_EQ(UserElementName(c.identifier), c.elementName);
    // Besides the name itself, the element filled under that name must agree on whether the row
    // has a server GUID.
    const xml::Ptr<xml::IXmlElement> element =
        AddUser(*document_->DocumentElement(), c.identifier, u8"Кто-то", "who", "0", false);
    TUserNodeData user;
    FillUserNodeData(*element, user);
    const bool usable = std::string_view(c.elementName) != "_";
    EXPECT_EQ(HasServerGuid(user), usable);
    // ServerGuidText puts the braces back in place of the underscore: "_6F96..." reads as
    // "{6F96...}". The +1 skips the underscore.
    if (usable) EXPECT_EQ(ServerGuidText(user), std::string("{") + (c.elementName + 1) + "}");
  }
  // What the document holds reads back as it was.
  const auto reread = xml::NewXmlDocument({}, "1.0", {});
  // The document is serialized and parsed again. All 11 elements must come back, including the
  // several that share the name "_".
  reread->LoadXml(document_->Xml());
  EXPECT_EQ(reread->DocumentElement()->ChildNodes()->Count(), static_cast<int32_t>(std::size(cases)));
}

TEST_F(UserRecordTest, ARowTakesEveryAttributeOfItsElement) {
  // The balance is given with a comma, and the check below expects 12.5.
  const TUserNodeData user = Fill(u8"Иван Петров", "ivan", "12,5");
  EXPECT_EQ(user.ElementName.View(), "_6F9619FF-8B86-D011-B42D-00C04FC964FF");
  EXPECT_EQ(ServerGuidText(user), "{6F9619FF-8B86-D011-B42D-00C04FC964FF}");
  EXPECT_EQ(user.Group.View(), plat::Ansi(u8"Бухгалтерия"));
  EXPECT_EQ(user.UserName.View(), plat::Ansi(u8"Иван Петров"));
  EXPECT_EQ(user.Login.View(), "ivan");
  EXPECT_EQ(user.Pass.View(), "secret");
  EXPECT_EQ(user.Balans, 12.5L) << "either separator is taken";
  EXPECT_TRUE(user.UserActive);
  EXPECT_EQ(user.ClientIP.View(), "10.0.0.17");
  EXPECT_EQ(user.LogOn.View(), "01.12.2026 10:15:00");
}

// Only UserName and ClientIP are set, so the other fields show their defaults. The 300-character
// name keeps 255 characters, and the address keeps its first 15 characters, which drops ":65535".
TEST_F(UserRecordTest, MissingAttributesTakeTheirDefaultsAndLongTextsAreCut) {
  xml::Ptr<xml::IXmlElement> element = document_->DocumentElement()->AppendElement("_A");
  element->SetAttrText("UserName", std::string(300, 'x'));
  element->SetAttrText("ClientIP", "255.255.255.255:65535");
  TUserNodeData user;
  FillUserNodeData(*element, user);
  EXPECT_EQ(user.UserName.View(), std::string(255, 'x'));
  EXPECT_EQ(user.ClientIP.View(), "255.255.255.255");
  EXPECT_EQ(user.Balans, 0);
  EXPECT_FALSE(user.UserActive);
  EXPECT_TRUE(user.Group.View().empty());
}

// The balance is parsed during the fill itself, so text that is no number makes FillUserNodeData
// throw; the test checks no particular exception type.
TEST_F(UserRecordTest, ABalanceThatIsNoNumberRaises) {
  xml::Ptr<xml::IXmlElement> element = document_->DocumentElement()->AppendElement("_B");
  element->SetAttrText("Balans", "much");
  TUserNodeData user;
  EXPECT_ANY_THROW(FillUserNodeData(*element, user));
}

TEST_F(UserRecordTest, CellTextsAndThePasswordMask) {
  const TUserNodeData user = Fill(u8"Анна", "anna", "-3.25");
  EXPECT_EQ(UserCellText(user, kColumnGroup, {}), plat::Ansi(u8"Бухгалтерия"));
  EXPECT_EQ(UserCellText(user, kColumnName, {}), plat::Ansi(u8"Анна"));
  EXPECT_EQ(UserCellText(user, kColumnLogin, {}), "anna");
  // -3.25 is shown with two decimals and the locale's separator.
  EXPECT_EQ(UserCellText(user, kColumnBalance, {}), "-3" + Separator() + "25");
  EXPECT_EQ(UserCellText(user, kColumnIP, {}), "10.0.0.17");
  // The three flags go to UserCellText in this order. Without showPass the password is always
  // masked. With showPass and no maskByDefault it is shown. With both flags it is shown only on
  // the row marked as shown.
  const struct {
    bool showPass, maskByDefault, isShownRow;
    const char* expected;
  } cases[] = {
      {false, false, false, "******"}, {false, true, true, "******"}, {true, false, false, "secret"},
      {true, true, false, "******"},   {true, true, true, "secret"},
  };
  for (const auto& c : cases) {
    // The three flags are streamed into the failure message to identify the failing case.
    EXPECT_EQ(UserCellText(user, kColumnPassword, {c.showPass, c.maskByDefault, c.isShownRow}), c.expected)
        << c.showPass << c.maskByDefault << c.isShownRow;
  }
}

TEST_F(UserRecordTest, TheHintListsTheUserForTheFirstThreeColumnsOnly) {
  // The row is offline, so the hint reads "Offline".
  const TUserNodeData user = Fill(u8"Анна", "anna", "10", false);
  // The hint holds the account data, then a line of underscores, then the session data, all joined
  // by CRLF with no break after the last line. A balance of 10 shows without decimals.
  const std::string expected = plat::Ansi(
      u8"GUID: {6F9619FF-8B86-D011-B42D-00C04FC964FF}\r\n"
      u8"Группа: Бухгалтерия\r\n"
      u8"Имя: Анна\r\n"
      u8"Логин: anna\r\n"
      u8"Баланс: 10\r\n"
      u8"_________________________\r\n"
      u8"Статус: Offline\r\n"
      u8"IP адрес: 10.0.0.17\r\n"
      u8"Время последней авторизации: 01.12.2026 10:15:00");
  for (const int column : {kColumnGroup, kColumnName, kColumnLogin}) EXPECT_EQ(UserHintText(user, column), expected);
  // The password, balance and IP columns give no hint, and neither does the out-of-range column
  // -1.
  for (const int column : {int{kColumnPassword}, int{kColumnBalance}, int{kColumnIP}, -1}) EXPECT_EQ(UserHintText(user, column), "");
}

TEST_F(UserRecordTest, SearchFilters) {
  // Both rows come from the same document. The second one's balance of 10.01 is just above 10.
  const TUserNodeData user = Fill(u8"Иван Петров", "IvanP", "10");
  const TUserNodeData richer = Fill(u8"Ольга", "olga", "10.01");
  const struct {
    const TUserNodeData* user;
    int filter;
    std::u8string_view text;
    bool removed;
  } cases[] = {
      {&user, kFilterName, u8"петр", false},  // without case, Cyrillic too
      {&user, kFilterName, u8"олег", true},
      {&user, kFilterLogin, u8"ivanp", false},
      {&user, kFilterLogin, u8"Иван", true},
      {&user, kFilterIP, u8"0.0.1", false},
      {&user, kFilterIP, u8"192.", true},
      {&user, kFilterBalanceBelow, u8"10", false},  // equal stays
      {&richer, kFilterBalanceBelow, u8"10", true},
      {&richer, kFilterBalanceBelow, u8"1e1", true},   // an exponent is a number
      {&richer, kFilterBalanceBelow, u8"abc", false},  // no number: nothing goes
  };
  for (const auto& c : cases) {
    // The search text goes through the same Ansi conversion as the row's own texts.
    EXPECT_EQ(SearchRemovesRow(*c.user, c.filter, plat::Ansi(c.text)), c.removed)
        << c.filter << " " << plat::Ansi(c.text);
  }
}

TEST_F(UserRecordTest, ClipboardTextsCarryTheRealPassword) {
  const TUserNodeData user = Fill(u8"Анна", "anna", "7.5");
  // The login and the unmasked password on two CRLF-joined lines, with no trailing break.
  EXPECT_EQ(LoginAndPasswordText(user), "anna\r\nsecret");
  // The balance of 7.5 is printed with the locale's decimal separator.
  EXPECT_EQ(AllUserDataText(user), plat::Ansi(u8"Имя пользователя: Анна\r\nЛогин: anna\r\nПароль: secret\r\n"
                                              u8"Текущий баланс: 7") +
                                       Separator() + "5");
}

}  // namespace
}  // namespace console
