// The process-wide format settings and the translation of the system's date
// and time pictures into the run time's format letters.
#include "platform/core/FormatSettings.h"

namespace plat {

FormatSettings& GlobalFormatSettings() {
  static FormatSettings settings = LocaleFormatSettings();
  return settings;
}

std::string LocalePictureToFormat(std::string_view picture) {
  std::string out;
  out.reserve(picture.size() + 4);
  size_t i = 0;
  while (i < picture.size()) {
    const char c = picture[i];
    if (c == '\'') {
      if (i + 1 < picture.size() && picture[i + 1] == '\'') {  // '' is a quote character
        out += "\"'\"";
        i += 2;
        continue;
      }
      size_t end = picture.find('\'', i + 1);
      if (end == std::string_view::npos) end = picture.size();
      out.push_back('"');
      out.append(picture.substr(i + 1, end - i - 1));
      out.push_back('"');
      i = end + 1;
      continue;
    }
    size_t run = 1;
    while (i + run < picture.size() && picture[i + run] == c) ++run;
    switch (c) {
      case 'M': out.append(run, 'm'); break;
      case 'm': out.append(run, 'n'); break;
      case 'H': out.append(run > 2 ? 2 : run, 'h'); break;
      case 't': out.append(run == 1 ? "a/p" : "ampm"); break;
      default: out.append(run, c); break;
    }
    i += run;
  }
  return out;
}

}  // namespace plat
