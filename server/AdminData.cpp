// Reading and writing the accounting server's data file.
#include "server/AdminData.h"

#include <chrono>

#include "platform/text/CodePage.h"
#include "xml/XmlStore.h"

namespace roro {
namespace {

// The same name is checked on load and used to create the root element on save.
constexpr std::string_view kRoot = "RoroDuro";

// Each document gets a name table of its own: the server writes its file from
// a thread of its own, and the store-wide table is not shared across threads.
xml::Ptr<xml::IXmlNameTable> OwnNameTable() { return xml::NewXmlNameTable(64); }

// Looks only at direct children, skips non-element nodes and matches the name exactly, keeping
// document order. A null parent gives an empty vector.
std::vector<xml::Ptr<xml::IXmlNode>> ChildElements(const xml::Ptr<xml::IXmlNode>& parent, std::string_view name) {
  std::vector<xml::Ptr<xml::IXmlNode>> result;
  if (!parent) return result;
  const xml::Ptr<xml::IXmlNodeList> children = parent->ChildNodes();
  for (int32_t i = 0; i < children->Count(); ++i) {
    xml::Ptr<xml::IXmlNode> child = children->Item(i);
    if (child->NodeType() == xml::NODE_ELEMENT && child->NodeName() == name) result.push_back(child);
  }
  return result;
}

// GUID is read with NeedAttr, while every other attribute uses the Attr* readers. Change and Popup
// children are appended in the order they appear.
User ReadUser(const xml::Ptr<xml::IXmlNode>& node) {
  User user;
  user.guid = node->NeedAttr("GUID");
  user.group = node->AttrText("Group");
  user.name = node->AttrText("Name");
  user.login = node->AttrText("Login");
  user.password = node->AttrText("Password");
  user.balance = node->AttrFloat("Balance");
  user.state = node->AttrInt("State");
  user.clientIp = node->AttrText("ClientIP");
  user.lastLogon = node->AttrDateTime("LastLogon");
  user.sessions = node->AttrInt("Sessions");
  user.discount = node->AttrInt("Discount");
  for (const auto& change : ChildElements(node, "Change")) {
    user.history.push_back({change->AttrText("Operator"), change->AttrText("Comment"),
                            change->AttrDateTime("Time"), change->AttrFloat("Old"), change->AttrFloat("New"),
                            change->AttrInt("State")});
  }
  for (const auto& popup : ChildElements(node, "Popup")) {
    user.popups.push_back({popup->AttrText("Text"), popup->AttrDateTime("Time"), popup->AttrInt("Options")});
  }
  return user;
}

// The attribute and element names must match ReadUser one for one, or a saved file will not load
// back the same.
void WriteUser(const User& user, const xml::Ptr<xml::IXmlNode>& parent) {
  const xml::Ptr<xml::IXmlElement> node = parent->AppendElement("User");
  node->SetAttrText("GUID", user.guid);
  node->SetAttrText("Group", user.group);
  node->SetAttrText("Name", user.name);
  node->SetAttrText("Login", user.login);
  node->SetAttrText("Password", user.password);
  node->SetAttrFloat("Balance", user.balance);
  node->SetAttrInt("State", user.state);
  node->SetAttrText("ClientIP", user.clientIp);
  node->SetAttrDateTime("LastLogon", user.lastLogon);
  node->SetAttrInt("Sessions", user.sessions);
  node->SetAttrInt("Discount", user.discount);
  for (const BalanceChange& change : user.history) {
    const xml::Ptr<xml::IXmlElement> item = node->AppendElement("Change");
    item->SetAttrText("Operator", change.operatorId);
    item->SetAttrText("Comment", change.comment);
    item->SetAttrDateTime("Time", change.time);
    item->SetAttrFloat("Old", change.oldBalance);
    item->SetAttrFloat("New", change.newBalance);
    item->SetAttrInt("State", change.state);
  }
  for (const Popup& popup : user.popups) {
    const xml::Ptr<xml::IXmlElement> item = node->AppendElement("Popup");
    item->SetAttrText("Text", popup.text);
    item->SetAttrDateTime("Time", popup.time);
    item->SetAttrInt("Options", popup.options);
  }
}

}  // namespace

// This is a linear search that returns the first exact match, or null if none matches. The pointer
// points into groups and becomes invalid once that vector reallocates.
const Group* AdminData::FindGroup(const std::string& name) const {
  for (const Group& group : groups) {
    if (group.name == name) return &group;
  }
  return nullptr;
}

AdminData LoadAdminData(const std::string& fileName) {
  try {
    // The document is created with an empty root name so that LoadFromFile supplies the root.
    const xml::Ptr<xml::IXmlDocument> doc = xml::NewXmlDocument({}, "1.0", {}, OwnNameTable());
    doc->LoadFromFile(fileName);
    const xml::Ptr<xml::IXmlElement> root = doc->DocumentElement();
    if (!root || root->NodeName() != kRoot) throw plat::Exception(plat::Ansi(u8"нет корневого элемента RoroDuro"));
    AdminData data;
    data.apiPassword = root->AttrText("ApiPassword");
    // Every Groups and Users section under the root is read, so several sections are merged into
    // one list.
    for (const auto& groups : ChildElements(root, "Groups")) {
      for (const auto& group : ChildElements(groups, "Group")) data.groups.push_back({group->NeedAttr("Name")});
    }
    for (const auto& users : ChildElements(root, "Users")) {
      for (const auto& user : ChildElements(users, "User")) data.users.push_back(ReadUser(user));
    }
    return data;
  } catch (const plat::Exception& e) {
    throw EAdminError(plat::Ansi(u8"Файл данных сервера \"") + fileName + plat::Ansi(u8"\" не прочитан: ") +
                          e.Message(),
                      kErrFail);
  }
}

// The whole document is built in memory before the single SaveToFile call. Errors from that call
// are not wrapped, and empty lists still write empty Groups and Users sections.
void SaveAdminData(const AdminData& data, const std::string& fileName) {
  const xml::Ptr<xml::IXmlDocument> doc = xml::NewXmlDocument(kRoot, "1.0", std::string(xml::DefaultXmlEncoding), OwnNameTable());
  const xml::Ptr<xml::IXmlElement> root = doc->DocumentElement();
  root->SetAttrText("ApiPassword", data.apiPassword);
  const xml::Ptr<xml::IXmlElement> groups = root->AppendElement("Groups");
  for (const Group& group : data.groups) groups->AppendElement("Group")->SetAttrText("Name", group.name);
  const xml::Ptr<xml::IXmlElement> users = root->AppendElement("Users");
  for (const User& user : data.users) WriteUser(user, users);
  doc->SaveToFile(fileName);
}

// Returns fractional days counted from the date-time epoch. For example, noon on 1 January 1970
// gives 25569 + 43200/86400 = 25569.5.
plat::TDateTime NowUtc() {
  using namespace std::chrono;
  const double seconds = duration<double>(system_clock::now().time_since_epoch()).count();
  constexpr double kUnixEpochDays = 25569;  // 1970-01-01 counted from 1899-12-30
  return kUnixEpochDays + seconds / 86400;
}

}  // namespace roro
