// One user of the console's list: the record each list row carries, filled
// from an element of the in-memory user document, and the texts the list
// shows and copies for it (cells, hint, clipboard), with the search filters.
// Single-byte texts are in the system code page.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "xml/XmlStore.h"

namespace console {

// A length-prefixed text of at most N bytes; longer texts are cut when stored.
template <size_t N>
struct ShortText {
  uint8_t length = 0;
  char bytes[N] = {};

  void Assign(std::string_view text) {
    length = static_cast<uint8_t>(text.size() < N ? text.size() : N);
    text.copy(bytes, length);
  }
  std::string_view View() const { return {bytes, length}; }
  std::string Str() const { return std::string(View()); }
};

// The data of one row. It holds no owned references, so a freed row needs
// no clean-up.
struct TUserNodeData {
  ShortText<38> ElementName;  // "_" + the GUID without braces
  ShortText<255> Group;
  ShortText<255> UserName;
  ShortText<255> Login;
  ShortText<255> Pass;
  ShortText<15> ClientIP;
  ShortText<255> LogOn;
  long double Balans = 0;
  bool UserActive = false;
};

// The list's columns.
enum TUserColumn : int {
  kColumnGroup = 0,
  kColumnName = 1,
  kColumnLogin = 2,
  kColumnPassword = 3,
  kColumnBalance = 4,
  kColumnIP = 5,
};

// The filter choices of the search.
enum TUserFilter : int {
  kFilterName = 0,
  kFilterLogin = 1,
  kFilterBalanceBelow = 2,
  kFilterIP = 3,
};

// Whether a server's user identifier is a GUID in braces,
// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" with hexadecimal digits.
bool IsServerGuid(std::string_view text);
// The element name of a user without such a GUID. The user is still shown,
// but no operation may be sent to the server or recorded for them: their
// identifier is not taken into any name or file.
inline constexpr std::string_view kNoGuidElementName = "_";
// The user document's element name for a server GUID: "_" followed by the
// GUID without its braces; kNoGuidElementName for any other identifier.
std::string UserElementName(std::string_view guid);
// The GUID text the server takes: "{" + the element name without its "_" + "}".
std::string ServerGuidText(const TUserNodeData& user);
// Whether the row came with a GUID that operations may use.
bool HasServerGuid(const TUserNodeData& user);

// Fills a row from a user element. A "Balans" that is not a number raises
// the conversion error (the row is then left half filled).
void FillUserNodeData(xml::IXmlNode& element, TUserNodeData& user);

// The balance as the list shows it: up to 15 significant digits, the
// locale's decimal separator.
std::string BalanceText(long double balance);

// What the password column shows.
struct TPasswordView {
  bool showPass = true;        // the ShowPass switch
  bool maskByDefault = false;  // the ViewPassColum setting
  bool isShownRow = false;     // the row whose password the operator opened
};
std::string UserCellText(const TUserNodeData& user, int column, const TPasswordView& view);

// The row's hint for a column (lines joined by CR LF); empty for the
// password column and those after it.
std::string UserHintText(const TUserNodeData& user, int column);

// Whether the search removes the row. `searchText` is in the system code
// page; texts are compared without case through the fixed Windows-1251
// tables. The balance filter removes nothing when the text is no number.
bool SearchRemovesRow(const TUserNodeData& user, int filter, std::string_view searchText);

// The clipboard texts: login and password, and everything about the user.
// Both carry the real password, whatever the list shows.
std::string LoginAndPasswordText(const TUserNodeData& user);
std::string AllUserDataText(const TUserNodeData& user);

}  // namespace console
