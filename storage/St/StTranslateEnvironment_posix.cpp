/*
 * Gives the translator an environment in which version lookups find nothing and fall back to their
 * defaults with no notice, names are empty, sizes read 0x0, and only the clock is real.
 */
#include "platform/core/DateTime.h"
#include "storage/St/StTranslateString.h"

namespace storage {

// No version resources, screens or forms here.
TStTranslateString::Environment TStTranslateString::SystemEnvironment() {
  Environment env;
  env.versionValue = [](const char*) -> std::optional<std::u16string> { return std::nullopt; };
  env.exeName = [] { return std::u16string(); };
  env.screenSize = [] { return std::u16string(u"0x0"); };
  env.desktopSize = [] { return std::u16string(u"0x0"); };
  env.formName = [](plat::TComponent*) { return std::u16string(); };
  env.formCaption = [](plat::TComponent*) { return std::u16string(); };
  env.now = [] { return LocalNow(); };
  return env;
}

}  // namespace storage
