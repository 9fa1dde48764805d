// The Windows version classes.
#include "storage/util/LibSysInfo.h"

#include "storage/util/LibCharClasses.h"
#include "storage/util/LibStrings.h"

namespace storage {

// Without NT, the service text is trimmed at both ends. A minor below 10 gives 95, or OSR2 for
// service B or C; minor 90 gives ME; minors 10 to 89 give 98, or ME for that kernel32 version, or
// SE for service A or B; higher minors are unknown. With NT, the major and minor pick the class.
// For 5.2, the R2 flag wins, then a non-x86 workstation gives XP64.
TWindowsVersionKind ClassifyWindowsVersion(const TWindowsVersionFacts& f) {
  if (!f.nt) {
    std::u16string service = StrTrimLeftBy(f.service, IsWhiteSpaceChar);
    while (!service.empty() && IsWhiteSpaceChar(service.back())) service.pop_back();
    if (f.minor < 10) return (service == u"B" || service == u"C") ? wvWin95OSR2 : wvWin95;
    if (f.minor == 90) return wvWinME;
    if (f.minor < 90) {
      if (f.kernel32Version == 0x0004005A) return wvWinME;
      return (service == u"A" || service == u"B") ? wvWin98SE : wvWin98;
    }
    return wvUnknown;
  }
  switch (f.major) {
    case 3:
      if (f.minor == 10) return wvWinNT31;
      if (f.minor == 50) return wvWinNT35;
      if (f.minor == 51) return wvWinNT351;
      return wvUnknown;
    case 4:
      return wvWinNT4;
    case 5:
      if (f.minor == 0) return wvWin2000;
      if (f.minor == 1) return wvWinXP;
      if (f.minor == 2) {
        if (f.serverR2) return wvWin2003R2;
        if (!f.x86 && f.workstation) return wvWinXP64;
        return wvWin2003;
      }
      return wvUnknown;
    case 6:
      if (f.minor == 0) return f.workstation ? wvWinVista : wvWinServer2008;
      if (f.minor == 1) return f.workstation ? wvWin7 : wvWinServer2008R2;
      return wvUnknown;
    default:
      return wvUnknown;
  }
}

}  // namespace storage
