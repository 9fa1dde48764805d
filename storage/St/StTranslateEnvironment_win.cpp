/*
 * Supplies the translator's environment from Windows: version strings from the running module's
 * file, that file's path, the primary and virtual screen sizes from GetSystemMetrics, the nearest
 * owning form's name and caption, the local clock, and a message box for notices.
 */
#include <windows.h>

#include "platform/text/CodePage.h"
#include "platform/core/DateTime.h"
#include "platform/win/Form.h"
#include "storage/St/StTranslateString.h"
#include "storage/util/LibErrors.h"
#include "storage/util/LibFileUtils.h"
#include "storage/util/LibFileVersionInfo.h"

namespace storage {

namespace {

// Climbs the owner chain starting at owner itself, so a form passed in is returned as is; null
// when no form owns it.
plat::TCustomForm* FirstForm(plat::TComponent* owner) {
  for (; owner; owner = owner->Owner())
    if (auto* form = dynamic_cast<plat::TCustomForm*>(owner)) return form;
  return nullptr;
}

std::u16string Size(int width, int height) {
  // For example, 1920 and 1080 give "1920x1080".
  return plat::AnsiToWide(std::to_string(width) + "x" + std::to_string(height));
}

}  // namespace

TStTranslateString::Environment TStTranslateString::SystemEnvironment() {
  Environment env;
  env.versionValue = [](const char* key) -> std::optional<std::u16string> {
    try {
      // The file is read again on every call; the translator caches the results.
      const TLibFileVersionInfo info = TLibFileVersionInfo::FromFile(ModuleFileName());
      return plat::AnsiToWide(info.Items().Values(key));
    } catch (const ELibFileVersionInfoError&) {
      return std::nullopt;
    }
  };
  env.exeName = [] { return ModuleFileName(); };
  env.screenSize = [] { return Size(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)); };
  env.desktopSize = [] { return Size(GetSystemMetrics(SM_CXVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN)); };
  env.formName = [](plat::TComponent* owner) {
    plat::TCustomForm* form = FirstForm(owner);
    return form ? plat::AnsiToWide(form->Name()) : std::u16string();
  };
  env.formCaption = [](plat::TComponent* owner) {
    plat::TCustomForm* form = FirstForm(owner);
    return form ? form->Caption() : std::u16string();
  };
  env.now = [] { return LocalNow(); };
  env.showInformation = [](const std::u16string& text) {
    MessageBoxW(nullptr, reinterpret_cast<const wchar_t*>(text.c_str()), L"Information", MB_OK | MB_ICONINFORMATION);
  };
  return env;
}

}  // namespace storage
