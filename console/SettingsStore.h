// Reading and writing the console's settings: the shared INI object over
// Quorvenda.ini, the registry values under HKEY_LOCAL_MACHINE, start-up
// loading, and saving what the two settings dialogs return.
#pragma once

#include <string>

#include "console/Settings.h"
#include "platform/sys/IniFile.h"

namespace console {

// Opens the shared INI object on IniFilePath(); when the file does not exist
// it is created empty first and the result is false.
bool EnsureIniFile();
// The shared INI object, or null when none is open.
plat::TIniFile* SharedIniFile();
void FreeIniFile();

// EnsureIniFile for the scope of one user; frees the object at its end.
class IniFileScope {
 public:
  IniFileScope() : existed_(EnsureIniFile()) {}
  ~IniFileScope() { FreeIniFile(); }
  IniFileScope(const IniFileScope&) = delete;
  IniFileScope& operator=(const IniFileScope&) = delete;
  bool Existed() const { return existed_; }

 private:
  bool existed_;
};

// Write through the shared INI object; any failure (none open included) is
// swallowed and gives false.
bool IniWriteBool(const std::string& section, const std::string& key, bool value);
bool IniWriteString(const std::string& section, const std::string& key, const std::string& value);

// The computer name up to its first zero byte; empty when it cannot be read.
std::string GetComputerNameText();
// The running program's folder with its trailing separator.
std::string ExecutableDir();

// Start-up: the table's defaults for an executable in `exeDir`, the
// operator's name, then LoadSettings.
void StartSettings(const std::string& exeDir);
// Reads Quorvenda.ini (creating it empty when missing) and the registry
// values that exist under "SYSTEM\DOZO". A registry value of another type
// than expected counts as missing.
void LoadSettings();
// The process-wide currency: format 3 ("1 $") and CURRf as its string.
void ApplyCurrencySettings();

// What the connection dialog returned.
struct ConnectionChoice {
  int ModalResult = 0;
  std::string ServerName;
  bool HidePass = false;      // cbHidePass
  bool SavePass = false;      // cbSavePass
  bool PassEdited = false;    // edPass changed since the dialog opened
  std::string Pass;           // edPass, meaningful only when edited
};

// OK of the connection dialog: INI, registry and settings. Registry failures
// raise ERegistryException; what was done before stays.
void SaveConnectionChoice(const ConnectionChoice& choice);

// What the settings dialog returned.
struct SettingsChoice {
  int ModalResult = 0;
  std::string DataDBArrears;
  std::string OpLog;
  bool WriteJournal = true;
  std::string ServerName;
  bool Popup = true;
  std::string PopupMess;
  std::string CURRf;
  bool PassEdited = false;
  std::string ApiPassword;    // meaningful only when edited
  bool NotAuth = false;
  std::string SettingsPassword;
  bool AddMoney = true;
  bool ShowPass = true;
  bool ChangePass = true;
  bool RestartSession = true;
  bool ColumnSettings = true;
};

// OK of the settings dialog, in its documented order. Registry failures
// raise ERegistryException; what was done before stays.
void SaveSettingsChoice(const SettingsChoice& choice);

}  // namespace console
