// The settings a test or benchmark changes, put back when it ends: a fresh
// temporary folder as the executable's folder, the process-wide settings at
// their defaults, and the registry values the console uses restored.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "console/Settings.h"
#include "platform/sys/Registry.h"
#include "platform/win/WinApi.h"

namespace console::test {

// Everything a test changes in the settings, put back when it ends.
class SettingsSandbox {
 public:
  SettingsSandbox() {
    char temp[MAX_PATH + 1] = {};
    GetTempPathA(MAX_PATH, temp);
    dir_ = std::string(temp) + "qv-settings-" + std::to_string(GetCurrentProcessId()) + "\\";
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    savedSettings_ = Settings();
    Settings() = DefaultSettings(dir_);
    Snapshot(kSettingsRegKey, settingsKey_);
    Snapshot(kProductRegKey, productKey_);
  }

  ~SettingsSandbox() {
    Restore(kSettingsRegKey, settingsKey_);
    Restore(kProductRegKey, productKey_);
    Settings() = savedSettings_;
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

  SettingsSandbox(const SettingsSandbox&) = delete;
  SettingsSandbox& operator=(const SettingsSandbox&) = delete;

  // The executable's folder the settings point at, with its separator.
  const std::string& Dir() const { return dir_; }

 private:
  struct SavedValue {
    std::string name;
    bool isText = false;
    std::string text;
    int32_t number = 0;
  };
  struct SavedKey {
    bool existed = false;
    std::vector<SavedValue> values;
  };

  static const std::vector<std::string>& OurValues() {
    static const std::vector<std::string> names = {"DataSet",    "NotAuth",        "AddMoney",
                                                   "ShowPass",   "ChangePass",     "PassSettings",
                                                   "RestartSession", "ColumnSettings", "DataDBArrears"};
    return names;
  }

  // Remembers the values the console uses and removes them, so that each
  // test starts from an empty location.
  static void Snapshot(const char* key, SavedKey& saved) {
    plat::TRegistry reg;
    reg.SetRootKey(HKEY_LOCAL_MACHINE);
    saved.existed = reg.KeyExists(key);
    if (!saved.existed || !reg.OpenKey(key, false)) return;
    for (const std::string& name : OurValues()) {
      if (!reg.ValueExists(name)) continue;
      SavedValue value;
      value.name = name;
      const plat::TRegDataType type = reg.GetDataType(name);
      if (type == plat::TRegDataType::rdInteger) {
        value.number = reg.ReadInteger(name);
      } else if (type == plat::TRegDataType::rdString) {
        value.isText = true;
        value.text = reg.ReadString(name);
      } else {
        continue;  // other kinds are left alone
      }
      saved.values.push_back(value);
      reg.DeleteValue(name);
    }
  }

  static void Restore(const char* key, const SavedKey& saved) {
    plat::TRegistry reg;
    reg.SetRootKey(HKEY_LOCAL_MACHINE);
    if (!saved.existed) {
      reg.DeleteKey(key);
      return;
    }
    if (!reg.OpenKey(key, false)) return;
    for (const std::string& name : OurValues()) reg.DeleteValue(name);
    for (const SavedValue& value : saved.values) {
      if (value.isText) {
        reg.WriteString(value.name, value.text);
      } else {
        reg.WriteInteger(value.name, value.number);
      }
    }
  }

  ConsoleSettings savedSettings_;
  SavedKey settingsKey_;
  SavedKey productKey_;
  std::string dir_;
};

}  // namespace console::test
