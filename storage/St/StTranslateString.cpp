/*
 * Expands delimited macros in text. TranslateString finds each pair of delimiters and hands the
 * name between them to ProcessCommand. That method maps the trimmed, upper-cased name to a value
 * taken from Env, the date formats or the cached version values, then lets OnProcessCommand change
 * the result or claim the name.
 */
#include "storage/St/StTranslateString.h"

#include <ctime>

#include "platform/core/DateTime.h"
#include "platform/text/CodePage.h"
#include "storage/util/LibStrings.h"

namespace storage {

namespace {

std::u16string Trim(std::u16string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && s[b] <= u' ') ++b;
  while (e > b && s[e - 1] <= u' ') --e;
  return std::u16string(s.substr(b, e - b));
}

// Cuts at the last backslash or slash, then at the last dot: "C:\Prog\app.tar.gz" gives "app.tar",
// and a name with no dot stays whole.
std::u16string FileNameWithoutExtension(const std::u16string& path) {
  const size_t slash = path.find_last_of(u"\\/");
  std::u16string name = slash == std::u16string::npos ? path : path.substr(slash + 1);
  const size_t dot = name.rfind(u'.');
  if (dot != std::u16string::npos) name.erase(dot);
  return name;
}

}  // namespace

// Builds the value from the local calendar fields; tm_year counts from 1900 and tm_mon from 0,
// hence the offsets, and milliseconds are always 0.
double LocalNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
#ifdef _WIN32
  localtime_s(&local, &now);
#else
  localtime_r(&now, &local);
#endif
  return plat::EncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) +
         plat::EncodeTime(local.tm_hour, local.tm_min, local.tm_sec, 0);
}

TStTranslateString::TStTranslateString(plat::TComponent* owner) : plat::TComponent(owner) {}

std::u16string TStTranslateString::TranslateString(std::u16string_view text) {
  std::u16string result;
  while (!text.empty()) {
    // An empty left delimiter finds nothing, so the text is copied unchanged.
    const size_t left = LeftDelimiter.empty() ? std::u16string_view::npos : text.find(LeftDelimiter);
    if (left == std::u16string_view::npos) {
      result += text;
      break;
    }
    result += text.substr(0, left);
    text.remove_prefix(left + LeftDelimiter.size());
    const size_t right = RightDelimiter.empty() ? std::u16string_view::npos : text.find(RightDelimiter);
    // With no closing delimiter the left one is put back, so "50%" stays "50%".
    if (right == std::u16string_view::npos) {
      result += LeftDelimiter;
      result += text;
      break;
    }
    const std::u16string_view name = text.substr(0, right);
    std::u16string value;
    if (ProcessCommand(name, value)) {
      result += value;
      text.remove_prefix(right + RightDelimiter.size());
    } else {
      // Only the name is consumed, so its right delimiter is read as the next left one:
      // "%X%%DATE%" copies X, finds an empty unknown name, and leaves "%DATE%" to expand.
      result += name;
      text.remove_prefix(right);
    }
  }
  return result;
}

std::u16string TStTranslateString::VersionValue(const char* key, const char16_t* macro, const char16_t* standIn,
                                                std::optional<std::u16string>& cache) {
  // A filled cache, even one holding the default, is returned without asking Env again, so each
  // macro's notice appears at most once.
  if (cache) return *cache;
  if (std::optional<std::u16string> value = Env.versionValue(key)) {
    cache = *value;
  } else {
    cache = standIn;
    if (Env.showInformation)
      Env.showInformation(u"The Default Root Value \"" + std::u16string(macro) + u"\" has been replaced with \"" +
                          standIn + u"\".\r\nPlease change the value in the FileVersionInfo Project Properties.");
  }
  return *cache;
}

bool TStTranslateString::ProcessCommand(std::u16string_view command, std::u16string& result) {
  const std::u16string name = StrUpper(Trim(command));
  bool changed = true;
  const auto date = [&](const std::string& format) { return plat::AnsiToWide(plat::FormatDateTime(format, Env.now())); };
  if (name == u"APPL_NAME") {
    result = VersionValue("ProductName", u"APPL_NAME", u"MyStLibApplication", appName_);
    // The default is not empty, so this fallback only applies when the version info holds an empty
    // product name.
    if (result.empty()) result = FileNameWithoutExtension(Env.exeName());
  } else if (name == u"COMPANY_NAME") {
    result = VersionValue("CompanyName", u"COMPANY_NAME", u"MyCompany", companyName_);
  } else if (name == u"FILEVERSION") {
    result = VersionValue("FileVersion", u"FILEVERSION", u"0.0.0.0", fileVersion_);
  } else if (name == u"PRODUCTVERSION") {
    result = VersionValue("ProductVersion", u"PRODUCTVERSION", u"0.0.0.0", productVersion_);
  } else if (name == u"DATE") {
    result = date(DateFormat);
  } else if (name == u"TIME") {
    result = date(TimeFormat);
  } else if (name == u"DATETIME") {
    result = date(DateTimeFormat);
  } else if (name == u"EXENAME") {
    result = Env.exeName();
  } else if (name == u"FILENAME") {
    result = FileNameWithoutExtension(Env.exeName());
  } else if (name == u"FULLDIREXE") {
    const std::u16string exe = Env.exeName();
    const size_t slash = exe.find_last_of(u"\\/");
    result = slash == std::u16string::npos ? std::u16string() : exe.substr(0, slash);
  } else if (name == u"FORMNAME") {
    result = Env.formName(Owner());
  } else if (name == u"FORMCAPTION") {
    result = Env.formCaption(Owner());
  } else if (name == u"SCREENSIZE") {
    result = Env.screenSize();
  } else if (name == u"DESKTOPSIZE") {
    result = Env.desktopSize();
  } else {
    changed = false;
    result.clear();
  }
  // The event sees every name, known or not, already trimmed and upper-cased, and may overwrite
  // both result and changed.
  if (OnProcessCommand) OnProcessCommand(*this, name, result, changed);
  return changed;
}

}  // namespace storage
