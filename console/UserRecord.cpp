/*
 * Builds the per-user data of the list: it checks server GUIDs and maps them to and from element
 * names, fills a row from an XML element, and produces the cell, hint, clipboard and search
 * results for a filled row. ServerGuidText drops the element name's first character and adds
 * braces. A name from UserElementName therefore turns back into its GUID, while kNoGuidElementName
 * becomes "{}" and fails IsServerGuid. Row texts pass through ShortText, so longer values are cut
 * to each field's size.
 */
#include "console/UserRecord.h"

#include "platform/core/Numbers.h"
#include "platform/text/CodePage.h"
#include "xml/AnsiText.h"

namespace console {

namespace {

constexpr std::string_view kLineBreak = "\r\n";

// A position above zero counts as a match; any other result counts as absent.
bool Occurs(std::string_view searchText, std::string_view field) { return xml::PosNoCase(searchText, field) > 0; }

}  // namespace

bool IsServerGuid(std::string_view text) {
  constexpr std::string_view kPattern = "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}";
  if (text.size() != kPattern.size()) return false;
  // Each 'X' position must hold a hexadecimal digit of either case; every other position must
  // equal the pattern's brace or hyphen exactly.
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const bool hex = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
    if (kPattern[i] == 'X' ? !hex : c != kPattern[i]) return false;
  }
  return true;
}

std::string UserElementName(std::string_view guid) {
  if (!IsServerGuid(guid)) return std::string(kNoGuidElementName);
  // Drops both braces: a 38-character GUID leaves 36 characters, and with "_" the 37 fit the
  // 38-byte ElementName.
  return "_" + std::string(guid.substr(1, guid.size() - 2));
}

bool HasServerGuid(const TUserNodeData& user) { return IsServerGuid(ServerGuidText(user)); }

std::string ServerGuidText(const TUserNodeData& user) {
  const std::string_view name = user.ElementName.View();
  // The empty check avoids substr(1) on an empty view, which would throw; an empty name gives
  // "{}".
  return "{" + std::string(name.empty() ? name : name.substr(1)) + "}";
}

void FillUserNodeData(xml::IXmlNode& element, TUserNodeData& user) {
  user.ElementName.Assign(element.NodeName());
  user.Group.Assign(element.AttrText("Group", ""));
  user.UserName.Assign(element.AttrText("UserName", ""));
  user.Login.Assign(element.AttrText("Login", ""));
  user.Pass.Assign(element.AttrText("Pass", ""));
  user.Balans = element.AttrFloat("Balans", 0);
  user.UserActive = element.AttrBool("UserActive", false);
  user.ClientIP.Assign(element.AttrText("ClientIP", ""));
  user.LogOn.Assign(element.AttrText("LogOn", ""));
}

std::string BalanceText(long double balance) { return plat::FloatToStr(balance); }

std::string UserCellText(const TUserNodeData& user, int column, const TPasswordView& view) {
  switch (column) {
    case kColumnGroup:
      return user.Group.Str();
    case kColumnName:
      return user.UserName.Str();
    case kColumnLogin:
      return user.Login.Str();
    case kColumnPassword:
      // Masked when the switch is off, or when masking is the default and this is not the opened
      // row; showPass true, maskByDefault true, isShownRow false gives "******".
      if (!view.showPass || (view.maskByDefault && !view.isShownRow)) return "******";
      return user.Pass.Str();
    case kColumnBalance:
      return BalanceText(user.Balans);
    case kColumnIP:
      return user.ClientIP.Str();
    default:
      return {};
  }
}

std::string UserHintText(const TUserNodeData& user, int column) {
  // Only the group, name and login columns (0 to 2) get a hint.
  if (column < kColumnGroup || column > kColumnLogin) return {};
  std::string hint = "GUID: " + ServerGuidText(user);
  const auto line = [&hint](std::u8string_view utf8Label, std::string_view value) {
    hint += kLineBreak;
    hint += plat::Ansi(utf8Label);
    hint += value;
  };
  line(u8"Группа: ", user.Group.View());
  line(u8"Имя: ", user.UserName.View());
  line(u8"Логин: ", user.Login.View());
  line(u8"Баланс: ", BalanceText(user.Balans));
  // A separator line with no value after it.
  line(u8"_________________________", "");
  line(u8"Статус: ", user.UserActive ? "Online" : "Offline");
  line(u8"IP адрес: ", user.ClientIP.View());
  line(u8"Время последней авторизации: ", user.LogOn.View());
  return hint;
}

bool SearchRemovesRow(const TUserNodeData& user, int filter, std::string_view searchText) {
  switch (filter) {
    case kFilterName:
      return !Occurs(searchText, user.UserName.View());
    case kFilterLogin:
      return !Occurs(searchText, user.Login.View());
    case kFilterBalanceBelow: {
      if (!xml::IsDecimalNumber(searchText)) return false;
      // Keeps balances up to the number: with search text "100", a balance of 150 is removed and
      // one of exactly 100 stays.
      return user.Balans > plat::StrToFloat(searchText);
    }
    case kFilterIP:
      return !Occurs(searchText, user.ClientIP.View());
    default:
      return false;
  }
}

std::string LoginAndPasswordText(const TUserNodeData& user) {
  return user.Login.Str() + std::string(kLineBreak) + user.Pass.Str();
}

std::string AllUserDataText(const TUserNodeData& user) {
  std::string text = plat::Ansi(u8"Имя пользователя: ") + user.UserName.Str();
  text += std::string(kLineBreak) + plat::Ansi(u8"Логин: ") + user.Login.Str();
  text += std::string(kLineBreak) + plat::Ansi(u8"Пароль: ") + user.Pass.Str();
  text += std::string(kLineBreak) + plat::Ansi(u8"Текущий баланс: ") + BalanceText(user.Balans);
  return text;
}

}  // namespace console
