// TStTranslateString: replaces macros such as %APPL_NAME% or %DATE% in a
// text by values of the running program: names from the executable's
// version information, its path, the date and time, the owning form's name
// and caption, the screen size. The file storages pass their file name
// through it.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/classes/Component.h"

namespace storage {

// The local date and time now.
double LocalNow();

class TStTranslateString : public plat::TComponent {
 public:
  using ProcessCommandEvent =
      std::function<void(TStTranslateString& sender, const std::u16string& command, std::u16string& result, bool& changed)>;

  explicit TStTranslateString(plat::TComponent* owner);
  const char* ClassName() const override { return "TStTranslateString"; }

  std::string DateFormat = "dd_mm_yyyy";
  std::string DateTimeFormat = "dd_mm_yyyy hh_nn_ss";
  std::string TimeFormat = "hh_nn_ss";
  std::u16string LeftDelimiter = u"%";
  std::u16string RightDelimiter = u"%";
  ProcessCommandEvent OnProcessCommand;

  // The text with every macro replaced. An unknown name is copied without
  // its left delimiter; its right delimiter may open the next macro.
  std::u16string TranslateString(std::u16string_view text);
  // The value of one macro name (trimmed, any case); false when unknown.
  bool ProcessCommand(std::u16string_view command, std::u16string& result);

  // Where the values come from; tests put their own in place.
  struct Environment {
    std::function<std::optional<std::u16string>(const char* key)> versionValue;  // nullopt: no version info
    std::function<std::u16string()> exeName;
    std::function<std::u16string()> screenSize;
    std::function<std::u16string()> desktopSize;
    std::function<std::u16string(plat::TComponent* owner)> formName;
    std::function<std::u16string(plat::TComponent* owner)> formCaption;
    std::function<double()> now;
    // Told when a version value was replaced by its stand-in.
    std::function<void(const std::u16string& text)> showInformation;
  };
  static Environment SystemEnvironment();
  Environment Env = SystemEnvironment();

 private:
  std::u16string VersionValue(const char* key, const char16_t* macro, const char16_t* standIn,
                              std::optional<std::u16string>& cache);

  std::optional<std::u16string> appName_, companyName_, fileVersion_, productVersion_;
};

}  // namespace storage
