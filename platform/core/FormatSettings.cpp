// The process-wide format settings, the Russian month and day names, and the
// translation of the system's date and time pictures into the run time's
// format letters.
#include "platform/core/FormatSettings.h"

#include "platform/text/CodePage.h"

namespace plat {
namespace {

// Converts each UTF-8 literal to ANSI text through Ansi and keeps the order, so index 0 stays
// January or Sunday as MonthNames and DayNames expect.
template <size_t N>
std::array<std::string, N> AnsiNames(const char8_t* const (&utf8)[N]) {
  std::array<std::string, N> names;
  for (size_t i = 0; i < N; ++i) names[i] = Ansi(std::u8string_view(utf8[i]));
  return names;
}

}  // namespace

// The forms the system gives for ru-RU: nominative, lower-case month names.
const MonthNames& RussianLongMonthNames() {
  // The table is built on the first call and kept for the process. Initialising a function-local
  // static is thread-safe, and every later call returns the same object.
  static const MonthNames names = AnsiNames<12>({u8"январь", u8"февраль", u8"март", u8"апрель",
                                                 u8"май", u8"июнь", u8"июль", u8"август",
                                                 u8"сентябрь", u8"октябрь", u8"ноябрь", u8"декабрь"});
  return names;
}

const MonthNames& RussianShortMonthNames() {
  static const MonthNames names =
      AnsiNames<12>({u8"янв.", u8"февр.", u8"март", u8"апр.", u8"май", u8"июнь", u8"июль",
                     u8"авг.", u8"сент.", u8"окт.", u8"нояб.", u8"дек."});
  return names;
}

const DayNames& RussianLongDayNames() {
  static const DayNames names = AnsiNames<7>({u8"воскресенье", u8"понедельник", u8"вторник",
                                              u8"среда", u8"четверг", u8"пятница", u8"суббота"});
  return names;
}

const DayNames& RussianShortDayNames() {
  static const DayNames names =
      AnsiNames<7>({u8"вс", u8"пн", u8"вт", u8"ср", u8"чт", u8"пт", u8"сб"});
  return names;
}

// Initialised from LocaleFormatSettings on first use. Callers get a mutable reference, so a change
// made through it is seen by every later conversion that takes the default settings.
FormatSettings& GlobalFormatSettings() {
  static FormatSettings settings = LocaleFormatSettings();
  return settings;
}

// Walks the picture once. Quoted literals are copied into double quotes, and each run of equal
// letters is translated as a whole, so "MM" becomes "mm" and "HHH" becomes "hh".
std::string LocalePictureToFormat(std::string_view picture) {
  std::string out;
  out.reserve(picture.size() + 4);
  size_t i = 0;
  while (i < picture.size()) {
    const char c = picture[i];
    if (c == '\'') {
      // Two adjacent quotes stand for one literal quote character, which is written in double
      // quotes: "''HH" gives "\"'\"hh".
      if (i + 1 < picture.size() && picture[i + 1] == '\'') {  // '' is a quote character
        out += "\"'\"";
        i += 2;
        continue;
      }
      size_t end = picture.find('\'', i + 1);
      // An unclosed quote runs to the end of the picture, so "'open" gives "\"open\"". The index
      // then lands one past the end, which ends the loop.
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
      // Runs of "H" longer than two shrink to "hh". A lower-case "h" falls to the default case and
      // is copied unchanged.
      case 'H': out.append(run > 2 ? 2 : run, 'h'); break;
      // A single "t" becomes "a/p" and any longer run becomes "ampm": "h:mm t" gives "h:nn a/p".
      case 't': out.append(run == 1 ? "a/p" : "ampm"); break;
      default: out.append(run, c); break;
    }
    i += run;
  }
  return out;
}

}  // namespace plat
