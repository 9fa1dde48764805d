// The console's process-wide settings: their values, defaults, storage names
// and the small rules around them (the settings password check, the
// currency string's limit, the operator's name).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace console {

// Single-byte strings are in the system code page.
struct ConsoleSettings {
  std::string ExeDir;   // the executable's folder, with a trailing separator
  std::string AdminID;  // the computer name in proper case

  // Quorvenda.ini
  std::string ServerName;
  bool ViewPassColum = false;
  bool ShowZeroArrears = true;
  bool WriteJournal = true;
  std::string DataDBArrears;
  std::string OpLog;
  bool Popup = true;
  std::string PopupMess;
  std::string CURRf;  // at most 255 bytes

  // The registry, HKEY_LOCAL_MACHINE "SYSTEM\DOZO"
  std::string ApiPassword;
  bool NotAuth = false;
  bool AddMoney = true;
  bool ShowPass = true;
  bool ChangePass = true;
  bool RestartSession = true;
  bool ColumnSettings = true;
  std::string SettingsPassword;
};

// The values a run starts with before anything is read, for an executable in
// `exeDir` (with its trailing separator).
ConsoleSettings DefaultSettings(const std::string& exeDir);

// The values every console part reads; changed only by loading and the two
// settings dialogs (and the debt window's zero-debt filter).
ConsoleSettings& Settings();

inline constexpr const char* kIniFileName = "Quorvenda.ini";
inline constexpr const char* kConnectSection = "ConnectOptions";
inline constexpr const char* kViewSection = "ViewOptions";
inline constexpr const char* kOptionsSection = "Options";

inline constexpr const char* kSettingsRegKey = "SYSTEM\\DOZO";
inline constexpr const char* kProductRegKey = "Software\\Quorvenda";
inline constexpr const char* kRegApiPassword = "DataSet";
inline constexpr const char* kRegSettingsPassword = "PassSettings";

// ExeDir + "Quorvenda.ini".
std::string IniFilePath();

// What the password edits show in place of a stored password; never stored.
inline constexpr char16_t kPasswordPlaceholder[] = u"gewf kop :)";

// The currency string is kept as a length-prefixed string: longer text is cut
// to its first 255 bytes.
std::string CutToShortString(std::string_view text);

// An INI value is one line: a line break inside it would end the value and
// leave the rest as a stray line, so each break (CR LF, CR or LF) becomes a
// blank.
std::string OneLineIniValue(std::string_view text);

// Whether the pop-up text takes the top-up amount as its one argument ("%m")
// without a formatting error. A text that fails would fail every top-up
// after the balance was already written on the server, so the settings
// dialog refuses it.
bool PopupTextFormats(std::string_view text);

// The computer name lower-cased with its first letter upper-cased, by the
// Windows-1251 case tables.
std::string ProperCaseName(std::string text);

// What the settings password prompt returned.
struct TResultPassForm {
  std::string Pass;
  int32_t ModalResult = 0;
};

// OK with exactly the stored password (byte for byte, letter case included).
bool SettingsPasswordAccepted(const TResultPassForm& answer, const std::string& stored);

}  // namespace console
