// Reading and writing the console's settings through Quorvenda.ini and the
// registry under HKEY_LOCAL_MACHINE.
#include "console/SettingsStore.h"

#include <memory>

#include "console/PasswordCodec.h"
#include "platform/core/FormatSettings.h"
#include "platform/sys/Registry.h"
#include "platform/win/WinApi.h"

namespace console {
namespace {

// A function-local static holds the one shared ini object. EnsureIniFile fills it, FreeIniFile
// empties it, and SharedIniFile lends its raw pointer, which is null outside those two calls.
std::unique_ptr<plat::TIniFile>& IniHolder() {
  static std::unique_ptr<plat::TIniFile> ini;
  return ini;
}

// A directory of that name counts as missing, so EnsureIniFile then tries to create the file and
// the ini object opens a path it cannot use.
bool FileExists(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// An empty file; a failure shows later as the defaults and failed writes.
void CreateEmptyFile(const std::string& path) {
  // CREATE_NEW fails on a file that already exists, so a file that appeared since the check is
  // never truncated.
  HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
}

// A string value that exists and is text; other types count as missing.
void ReadRegString(const plat::TRegistry& reg, const char* name, std::string& target, bool decode) {
  if (!reg.ValueExists(name)) return;
  const plat::TRegDataType type = reg.GetDataType(name);
  if (type != plat::TRegDataType::rdString && type != plat::TRegDataType::rdExpandString) return;
  const std::string value = reg.ReadString(name);
  // Only the two password values pass decode = true. A missing or non-text value leaves target as
  // it was, usually the default.
  target = decode ? DecodePassword(value) : value;
}

void ReadRegBool(const plat::TRegistry& reg, const char* name, bool& target) {
  // Any other type leaves target unchanged. For example, a string "1" stored under NotAuth keeps
  // the value already in Settings().
  if (!reg.ValueExists(name) || reg.GetDataType(name) != plat::TRegDataType::rdInteger) return;
  target = reg.ReadBool(name);
}

// Opens or creates a key under HKEY_LOCAL_MACHINE for writing. When it
// cannot be opened, the first write raises the registry's own error.
void OpenForWriting(plat::TRegistry& reg, const char* key) {
  // The root must be set before OpenKey. Passing true creates the key when it is missing.
  reg.SetRootKey(HKEY_LOCAL_MACHINE);
  reg.OpenKey(key, true);
}

}  // namespace

// Returns whether the file was there before the call, so a caller can tell that every value read
// will be a default. Each call replaces the shared ini object, and pointers taken from
// SharedIniFile before then dangle.
bool EnsureIniFile() {
  const std::string path = IniFilePath();
  const bool existed = FileExists(path);
  if (!existed) CreateEmptyFile(path);
  IniHolder() = std::make_unique<plat::TIniFile>(path);
  return existed;
}

// Owned by the holder. It is null before EnsureIniFile and after FreeIniFile.
plat::TIniFile* SharedIniFile() { return IniHolder().get(); }

void FreeIniFile() { IniHolder().reset(); }

// Returns false when no ini is open or the write raises. The callers below ignore the result, so a
// lost ini write shows only as the old value at the next load.
bool IniWriteBool(const std::string& section, const std::string& key, bool value) {
  try {
    plat::TIniFile* ini = SharedIniFile();
    if (!ini) return false;
    ini->WriteBool(section, key, value);
    return true;
  } catch (...) {
    return false;
  }
}

bool IniWriteString(const std::string& section, const std::string& key, const std::string& value) {
  try {
    plat::TIniFile* ini = SharedIniFile();
    if (!ini) return false;
    ini->WriteString(section, key, value);
    return true;
  } catch (...) {
    return false;
  }
}

// When the call fails, for example on a name that does not fit the 256-byte buffer, the result is
// empty, so AdminID becomes empty too.
std::string GetComputerNameText() {
  char buffer[256] = {};
  DWORD size = sizeof(buffer);
  if (!GetComputerNameA(buffer, &size)) return std::string();
  buffer[sizeof(buffer) - 1] = '\0';
  return std::string(buffer);
}

// Keeps the trailing separator so file names can be appended directly: "C:\Q\console.exe" gives
// "C:\Q\". Without any separator the result is empty.
std::string ExecutableDir() {
  char path[MAX_PATH + 1] = {};
  const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string full(path, length);
  const size_t slash = full.find_last_of("\\/");
  return slash == std::string::npos ? std::string() : full.substr(0, slash + 1);
}

// The order matters. LoadSettings falls back to the current Popup, PopupMess and CURRf, so the
// defaults must be in place first. AdminID is set here because LoadSettings never reads it.
void StartSettings(const std::string& exeDir) {
  Settings() = DefaultSettings(exeDir);
  Settings().AdminID = ProperCaseName(GetComputerNameText());
  LoadSettings();
}

void LoadSettings() {
  ConsoleSettings& s = Settings();
  {
    IniFileScope scope;
    // Dereferenced without a null check, so the scope must leave a shared ini open.
    const plat::TIniFile& ini = *SharedIniFile();
    // The fallbacks come from fresh defaults, not from the current values, so a key removed from
    // the file returns to its default even on a reload.
    const ConsoleSettings defaults = DefaultSettings(s.ExeDir);
    s.ServerName = ini.ReadString(kConnectSection, "ServerName", defaults.ServerName);
    s.ViewPassColum = ini.ReadBool(kViewSection, "ViewPassColum", defaults.ViewPassColum);
    s.WriteJournal = ini.ReadBool(kOptionsSection, "WriteJournal", defaults.WriteJournal);
    s.DataDBArrears = ini.ReadString(kOptionsSection, "DataDBArrears", defaults.DataDBArrears);
    s.OpLog = ini.ReadString(kOptionsSection, "OpLog", defaults.OpLog);
    s.ShowZeroArrears = ini.ReadBool(kViewSection, "ShowZeroArrears", defaults.ShowZeroArrears);
    // The pop-up and currency values default to what they are now.
    s.Popup = ini.ReadBool(kOptionsSection, "Popup", s.Popup);
    s.PopupMess = ini.ReadString(kOptionsSection, "PopupMess", s.PopupMess);
    // CutToShortString keeps at most 255 bytes. A longer CURRf in the file is cut here, not in the
    // file.
    s.CURRf = CutToShortString(ini.ReadString(kOptionsSection, "CURRf", s.CURRf));
  }

  plat::TRegistry reg;
  reg.SetRootKey(HKEY_LOCAL_MACHINE);
  // When the key cannot be opened, every registry-backed field keeps what it had: the defaults at
  // start, or the previous values on a reload.
  if (!reg.OpenKeyReadOnly(kSettingsRegKey)) return;
  ReadRegString(reg, kRegApiPassword, s.ApiPassword, true);
  ReadRegBool(reg, "NotAuth", s.NotAuth);
  ReadRegBool(reg, "AddMoney", s.AddMoney);
  ReadRegBool(reg, "ShowPass", s.ShowPass);
  ReadRegBool(reg, "ChangePass", s.ChangePass);
  ReadRegString(reg, kRegSettingsPassword, s.SettingsPassword, true);
  ReadRegBool(reg, "RestartSession", s.RestartSession);
  ReadRegBool(reg, "ColumnSettings", s.ColumnSettings);
}

void ApplyCurrencySettings() {
  plat::FormatSettings& format = plat::GlobalFormatSettings();
  format.currencyFormat = 3;
  // Takes CURRf as it is at this moment, so a later change to CURRf takes effect only through
  // another call.
  format.currencyString = Settings().CURRf;
}

// The ini write results are ignored, while registry failures raise. Settings() changes only after
// both blocks, so an exception leaves the in-memory values as they were.
void SaveConnectionChoice(const ConnectionChoice& choice) {
  {
    IniFileScope scope;
    IniWriteString(kConnectSection, "ServerName", OneLineIniValue(choice.ServerName));
    IniWriteBool(kViewSection, "ViewPassColum", choice.HidePass);
  }
  {
    plat::TRegistry reg;
    OpenForWriting(reg, kSettingsRegKey);
    // There are three cases. When SavePass is off, the stored value is deleted. When it is on and
    // the password was edited, the new one is written encoded. When it is on and unedited, the
    // registry is left untouched.
    if (!choice.SavePass) {
      // Forgetting the password is a write too: a key that cannot be opened
      // must not pass for a forgotten password.
      if (!reg.CurrentKey()) throw plat::ERegistryException("Failed to set data for 'DataSet'");
      reg.DeleteValue(kRegApiPassword);
    } else if (choice.PassEdited) {
      reg.WriteString(kRegApiPassword, EncodePassword(choice.Pass));
    }
  }
  ConsoleSettings& s = Settings();
  s.ServerName = OneLineIniValue(choice.ServerName);
  s.ViewPassColum = choice.HidePass;
  // When SavePass is off and the password was not edited, the session keeps its password in
  // memory, although the registry no longer holds it.
  if (choice.PassEdited) s.ApiPassword = choice.Pass;
}

// Unlike SaveConnectionChoice, each field in memory changes next to its own write. A registry
// exception part-way leaves the earlier fields changed, and ini fields change in memory even when
// their write fails.
void SaveSettingsChoice(const SettingsChoice& choice) {
  ConsoleSettings& s = Settings();
  {
    IniFileScope scope;
    s.DataDBArrears = OneLineIniValue(choice.DataDBArrears);
    IniWriteString(kOptionsSection, "DataDBArrears", s.DataDBArrears);
    s.OpLog = OneLineIniValue(choice.OpLog);
    IniWriteString(kOptionsSection, "OpLog", s.OpLog);
    IniWriteBool(kOptionsSection, "WriteJournal", choice.WriteJournal);
    s.WriteJournal = choice.WriteJournal;
    s.ServerName = OneLineIniValue(choice.ServerName);
    IniWriteString(kConnectSection, "ServerName", s.ServerName);
    IniWriteBool(kOptionsSection, "Popup", choice.Popup);
    s.Popup = choice.Popup;
    s.PopupMess = OneLineIniValue(choice.PopupMess);
    IniWriteString(kOptionsSection, "PopupMess", s.PopupMess);
    // The value is cut after line breaks are replaced, so memory and file hold the same value of
    // at most 255 bytes. A 300-byte entry keeps its first 255 bytes.
    s.CURRf = CutToShortString(OneLineIniValue(choice.CURRf));
    IniWriteString(kOptionsSection, "CURRf", s.CURRf);
  }
  {
    plat::TRegistry reg;
    OpenForWriting(reg, kSettingsRegKey);
    if (choice.PassEdited) {
      reg.WriteString(kRegApiPassword, EncodePassword(choice.ApiPassword));
      s.ApiPassword = choice.ApiPassword;
    }
    reg.WriteBool("NotAuth", choice.NotAuth);
    s.NotAuth = choice.NotAuth;
    // The settings password is rewritten on every save, even when empty, while the API password is
    // written only when edited.
    reg.WriteString(kRegSettingsPassword, EncodePassword(choice.SettingsPassword));
    s.SettingsPassword = choice.SettingsPassword;
    reg.WriteBool("AddMoney", choice.AddMoney);
    s.AddMoney = choice.AddMoney;
    reg.WriteBool("ShowPass", choice.ShowPass);
    s.ShowPass = choice.ShowPass;
    reg.WriteBool("ChangePass", choice.ChangePass);
    s.ChangePass = choice.ChangePass;
    reg.WriteBool("RestartSession", choice.RestartSession);
    s.RestartSession = choice.RestartSession;
    reg.WriteBool("ColumnSettings", choice.ColumnSettings);
    s.ColumnSettings = choice.ColumnSettings;
  }
  // DataDBArrears is also written under a second key, opened once the settings key's object has
  // gone out of scope.
  plat::TRegistry reg;
  OpenForWriting(reg, kProductRegKey);
  reg.WriteString("DataDBArrears", s.DataDBArrears);
}

}  // namespace console
