// Small helpers of the skin library: word splitting of skin values,
// hexadecimal numbers, integer and rectangle helpers, file names, and (on
// Windows) file search, file icons and a few system queries, plus access to
// published properties by name.
//
// Texts are byte strings in the program's ANSI code page or UTF-8. A byte
// of 0x80 or above belongs to a non-ASCII letter (a Cyrillic one, say) and
// never counts as a delimiter.
#pragma once

#include <bitset>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gdi/Geometry.h"

namespace plat {
class TPersistent;
class TIcon;
}  // namespace plat

namespace skin {

// A set of 8-bit characters, such as the delimiters of a skin value.
class CharSet {
 public:
  CharSet() = default;
  // Implicit: a set is naturally written as its characters, GetNthWord(2, s, ";").
  CharSet(std::string_view chars) {  // NOLINT(google-explicit-constructor)
    for (char c : chars) bits_.set(static_cast<unsigned char>(c));
  }
  CharSet(const char* chars) : CharSet(std::string_view(chars)) {}         // NOLINT(google-explicit-constructor)
  CharSet(const std::string& chars) : CharSet(std::string_view(chars)) {}  // NOLINT(google-explicit-constructor)
  bool Contains(char c) const { return bits_.test(static_cast<unsigned char>(c)); }

 private:
  std::bitset<256> bits_;
};

// --- Text and numbers ------------------------------------------------------

bool IsDelimiter(char ch, const CharSet& delims);
// Calls visit(start, length) for each maximal run of non-delimiters of s in
// order (start 0-based) until visit returns false.
template <class Visit>
void VisitWords(std::string_view s, const CharSet& delims, Visit visit) {
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && IsDelimiter(s[i], delims)) ++i;
    if (i == s.size()) return;
    const size_t start = i;
    while (i < s.size() && !IsDelimiter(s[i], delims)) ++i;
    if (!visit(start, i - start)) return;
  }
}
// Every word in order, in one pass (word k is GetNthWord(k + 1, ...)).
std::vector<std::string_view> SplitWords(std::string_view s, const CharSet& delims);
// Number of maximal runs of non-delimiter characters.
int CountWords(std::string_view s, const CharSet& delims);
int CountWordsBySet(std::string_view s, const CharSet& delims);
// 1-based position of the first character of word n (1-based); 0 when s
// has fewer words.
int NthWordPos(int n, std::string_view s, const CharSet& delims);
// Word n (1-based); empty when missing.
std::string GetNthWord(int n, std::string_view s, const CharSet& delims);
std::string RemoveChar(std::string_view s, char ch);
// Replaced text is not scanned again; an empty `find` leaves s unchanged.
std::string ReplaceAll(std::string_view s, std::string_view find, std::string_view repl);
bool ContainsAnyChar(std::string_view s, std::string_view chars);
// Hexadecimal digits with an optional trailing H, any letter case; any
// other character, or an empty text, gives 0.
int64_t HexToInt64(std::string_view s);
// s becomes `count` copies of ch; empty when count <= 0.
void FillWithChar(std::string& s, int count, char ch);

inline std::string IifStr(bool flag, const std::string& a, const std::string& b) { return flag ? a : b; }
inline int IifInt(bool flag, int a, int b) { return flag ? a : b; }
inline bool IsBetween(int value, int low, int high) { return low <= value && value <= high; }
inline int MaxOf(int a, int b) { return a > b ? a : b; }
inline int MinOf(int a, int b) { return a < b ? a : b; }
// Low is tested first, so crossed bounds give Low.
inline int ClampInt(int value, int low, int high) {
  if (value < low) return low;
  if (value > high) return high;
  return value;
}
inline uint8_t ClampToByte(int value) {
  if (value < 0) return 0;
  if (value > 255) return 255;
  return static_cast<uint8_t>(value);
}

// --- Rectangles ------------------------------------------------------------

inline plat::TRect MakeRect(int left, int top, int right, int bottom) { return {left, top, right, bottom}; }
int ClampedRectWidth(const plat::TRect& r, bool nonNegative);
int ClampedRectHeight(const plat::TRect& r, bool nonNegative);
// False when the rectangles only touch or do not meet, or b is empty.
bool RectsIntersect(const plat::TRect& a, const plat::TRect& b);
// Both corners of `inner` lie in `outer` taken one pixel wider and higher.
bool RectInsideRect(const plat::TRect& outer, const plat::TRect& inner);

// --- Files and folders -----------------------------------------------------

// Not empty and none of < > | * ? / and the double quote.
bool IsValidFileName(std::string_view name);
// Ends the path with "\": a final "/" becomes "\", a drive letter alone
// gets ":\"; an empty path stays empty.
std::string NormalizeDirPath(std::string_view s);

#ifdef _WIN32
// --- Windows: files, icons and system queries --------------------------------

// The folder of the running program, ending in "\".
std::string AppFolder();

// File attributes of a search.
inline constexpr uint32_t faReadOnly = 0x01;
inline constexpr uint32_t faHidden = 0x02;
inline constexpr uint32_t faSysFile = 0x04;
inline constexpr uint32_t faVolumeID = 0x08;
inline constexpr uint32_t faDirectory = 0x10;
inline constexpr uint32_t faArchive = 0x20;
inline constexpr uint32_t faAnyFile = 0x3F;

// One file search: the entry found last, and the open search, which is
// closed by SearchClose, by the next SearchFirst or when the record goes.
struct TSearchRec {
  std::string Name;
  uint32_t Attr = 0;
  int64_t Size = 0;

  TSearchRec();
  TSearchRec(const TSearchRec&) = delete;
  TSearchRec& operator=(const TSearchRec&) = delete;
  ~TSearchRec();

  struct Search;
  std::unique_ptr<Search> search;
};

// The first entry matching `path` (a folder and a mask such as
// "c:\Skins\*.skz"). Entries that are hidden, system files, volume labels
// or folders are found only when `attr` names that attribute. 0 when one
// is found, else the system's error code.
int SearchFirst(const std::string& path, uint32_t attr, TSearchRec& rec);
int SearchNext(TSearchRec& rec);
void SearchClose(TSearchRec& rec);

// The shell's icon of a file (flags: 1 small, 0 large, or-ed with further
// SHGFI_ flags); null when the file does not exist or has no icon.
std::unique_ptr<plat::TIcon> GetFileIcon(const std::string& fileName, unsigned flags);
// lfHeight of the system's caption font; 0 when the system does not say.
int CaptionFontHeight();
bool IsWinXPOrLater();
// The running system's version (GetVersionExW); zeros when it does not say.
struct TSystemVersion {
  uint32_t Major = 0;
  uint32_t Minor = 0;
  uint32_t PlatformId = 0;  // VER_PLATFORM_WIN32_NT for the NT family
};
TSystemVersion SystemVersion();
#endif

// --- Published properties by name ------------------------------------------

bool HasPublishedProp(const plat::TPersistent& obj, std::string_view name);
// Null without such an object property.
plat::TPersistent* GetObjectPropByName(const plat::TPersistent& obj, std::string_view name);
// -1 without such an ordinal property.
int64_t GetOrdPropByName(const plat::TPersistent& obj, std::string_view name);
// Nothing without such a property.
void SetOrdPropByName(plat::TPersistent& obj, std::string_view name, int64_t value);
// True when a member of the set property's value (bits 0 to 31) is named
// exactly elemName.
bool SetPropHasElement(const plat::TPersistent& obj, std::string_view propName, std::string_view elemName);
// Adds elemName to, or removes one occurrence from, the set property's
// text form and writes the property back. Always false.
bool ChangeSetProp(plat::TPersistent& obj, std::string_view propName, std::string_view elemName, bool include);

}  // namespace skin
