// The console's process-wide settings and their defaults.
#include "console/Settings.h"

#include "platform/core/Exceptions.h"
#include "platform/text/CodePage.h"
#include "platform/text/Format.h"
#include "xml/AnsiText.h"

namespace console {

// Each path is exeDir with a file name joined directly, so exeDir needs its trailing separator:
// "C:\App\" gives "C:\App\Arrears.dba". Fields not set here keep the struct's defaults, and the
// two texts go from UTF-8 to the system code page through plat::Ansi.
ConsoleSettings DefaultSettings(const std::string& exeDir) {
  ConsoleSettings s;
  s.ExeDir = exeDir;
  s.ServerName = "Server";
  s.DataDBArrears = exeDir + "Arrears.dba";
  s.OpLog = exeDir + "Log.dbl";
  s.PopupMess = plat::Ansi(
      u8"Уважаемый пользователь! Ваш баланс был пополнен на сумму %m. Спасибо за использование наших услуг.");
  s.CURRf = plat::Ansi(u8"руб.");
  return s;
}

ConsoleSettings& Settings() {
  // Built once, on the first call, with an empty folder, so DataDBArrears starts as the bare
  // "Arrears.dba".
  static ConsoleSettings settings = DefaultSettings("");
  return settings;
}

std::string IniFilePath() { return Settings().ExeDir + kIniFileName; }

std::string CutToShortString(std::string_view text) {
  // substr clamps the count to the size, so text of 255 bytes or fewer comes back whole.
  return std::string(text.substr(0, 255));
}

std::string OneLineIniValue(std::string_view text) {
  std::string line;
  line.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' || text[i] == '\n') {
      // A CR LF pair makes one blank, so "a\r\nb" gives "a b", while "a\n\nb" gives "a  b".
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      line.push_back(' ');
    } else {
      line.push_back(text[i]);
    }
  }
  return line;
}

bool PopupTextFormats(std::string_view text) {
  try {
    // The text is formatted with a single long double zero. Only EConvertError counts as a
    // refusal; the tests show "%d" is refused and "%m" is accepted.
    plat::Format(text, {0.0L});
    return true;
  } catch (const plat::EConvertError&) {
    return false;
  }
}

std::string ProperCaseName(std::string text) {
  xml::CapitalizeInPlace(text);
  return text;
}

bool SettingsPasswordAccepted(const TResultPassForm& answer, const std::string& stored) {
  // 1 is the OK result and Cancel gives 2, so a Cancel is refused even when the typed text
  // matches.
  return answer.ModalResult == 1 && answer.Pass == stored;
}

}  // namespace console
