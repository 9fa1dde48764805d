// The section values pass: a skin's text read through PARENTCLASS
// inheritance, or a stored skin's sections copied; then the manager's extra
// sections and the recolouring.
#include <string_view>

#include "platform/core/Exceptions.h"
#include "platform/core/Numbers.h"
#include "platform/gdi/Color.h"
#include "skin/engine/SkinImageValue.h"
#include "skin/engine/SkinIniSections.h"
#include "skin/engine/SkinLoader.h"
#include "skin/engine/SkinRecolour.h"
#include "skin/engine/xGradient.h"
#include "skin/engine/zntUtils.h"

namespace skin {
namespace {

// Index 0 is the text colour and 1 to 4 the contour colours; the order must match the FontColor
// and HotFontColor arrays these keys fill.
constexpr const char* kFontColorKeys[5] = {"FONTCOLOR", "TCLEFT", "TCTOP", "TCRIGHT", "TCBOTTOM"};
constexpr const char* kHotFontColorKeys[5] = {"HOTFONTCOLOR", "HOTTCLEFT", "HOTTCTOP", "HOTTCRIGHT", "HOTTCBOTTOM"};

// A gradient text that cannot be read gives no stops.
TxGradArray ParseGradient(const std::string& text) {
  try {
    return ParseGradientData(text);
  } catch (const plat::EConvertError&) {
    return {};
  }
}

// Compared after upper-casing, so "true" and "True" count too; any other text, "1" included, is
// false.
bool IsTrue(std::string_view text) { return UpperCaseAscii(text) == "TRUE"; }

// The inherited readers over a skin's text: a value the section does not
// give (-1 for numbers, "?" for texts) comes from its PARENTCLASS chain. A
// chain that comes back to a section already read ends there.
class InheritedReader {
 public:
  // Keeps a reference, so the ini text must outlive the reader.
  explicit InheritedReader(const plat::TMemIniFile& text) : text_(text) {}

  // -1 doubles as "not given": a section that writes -1 inherits its parent's value. For example,
  // if BUTTON has PARENTCLASS=BASE and only BASE has COLOR=255, BUTTON reads 255; if no section in
  // the chain gives it, `def` is returned.
  int32_t Integer(const std::string& section, const char* key, int32_t def) const {
    int32_t result = def;
    Walk(section, [&](const std::string& s) {
      const int32_t v = text_.ReadInteger(s, key, -1);
      if (v == -1) return false;
      result = v;
      return true;
    });
    return result;
  }

  // "?" plays the role -1 plays for numbers, so a value written as "?" is treated as absent and
  // inherited.
  std::string Text(const std::string& section, const char* key, const std::string& def) const {
    std::string result = def;
    Walk(section, [&](const std::string& s) {
      std::string v = text_.ReadString(s, key, "?");
      if (v == "?") return false;
      result = std::move(v);
      return true;
    });
    return result;
  }

  // With nothing given anywhere in the chain the default "FALSE" applies, so the result is false.
  bool Boolean(const std::string& section, const char* key) const { return IsTrue(Text(section, key, "FALSE")); }

 private:
  // Calls `found` with the section and then with each parent until it says
  // it found the key there.
  template <typename Found>
  void Walk(const std::string& section, Found found) const {
    // Names already searched; a parent matching one of them, as SameIniName compares, stops the
    // walk instead of looping.
    std::vector<std::string> visited;
    std::string current = section;
    for (;;) {
      if (found(current)) return;
      visited.push_back(current);
      std::string parent = text_.ReadString(current, "PARENTCLASS", "?");
      // A section that is not in the text has no PARENTCLASS either, so a parent naming a missing
      // section ends the walk after that section is tried.
      if (parent.empty() || parent == "?") return;
      for (const std::string& v : visited) {
        if (plat::SameIniName(v, parent)) return;
      }
      current = std::move(parent);
    }
  }

  const plat::TMemIniFile& text_;
};

// PARENTCLASS is read directly, without inheritance. COLOR passes through ColorToRGB while
// HOTCOLOR is stored as read. Font colour 0 defaults to 0 and the four contours to -1 (none).
TxGeneralData SectionOfText(const InheritedReader& read, const plat::TMemIniFile& text, const std::string& name) {
  TxGeneralData g;
  g.SectionName = name;
  g.ParentClass = text.ReadString(name, "PARENTCLASS", "");
  g.Color = plat::ColorToRGB(read.Integer(name, "COLOR", 0xFFFFFF));
  g.ReservedBoolean = read.Boolean(name, "RESERVEDBOOLEAN");
  g.GiveOwnFont = read.Boolean(name, "GIVEOWNFONT");
  g.GlowCount = read.Integer(name, "GLOW", 0);
  g.GlowMargin = read.Integer(name, "GLOWMARGIN", 0);
  for (int i = 0; i < 5; ++i) {
    g.FontColor[i] = read.Integer(name, kFontColorKeys[i], i == 0 ? 0 : -1);
    g.HotFontColor[i] = read.Integer(name, kHotFontColorKeys[i], i == 0 ? 0 : -1);
  }
  g.Transparency = read.Integer(name, "TRANSPARENCY", 0);
  g.GradientPercent = read.Integer(name, "GRADIENTPERCENT", 0);
  g.ImagePercent = read.Integer(name, "IMAGEPERCENT", 0);
  g.GradientData = read.Text(name, "GRADIENTDATA", " ");
  // " " is the value for "absent", and in that case no stops are parsed.
  if (g.GradientData != " ") g.GradientArray = ParseGradient(g.GradientData);
  g.ShowFocus = read.Boolean(name, "SHOWFOCUS");
  g.FadingEnabled = read.Boolean(name, "FADINGENABLED");
  // Unlike the other numbers, the fading iterations default to 5.
  g.FadingIterations = read.Integer(name, "FADINGITERATIONS", 5);
  g.HotColor = read.Integer(name, "HOTCOLOR", 0xFFFFFF);
  g.HotTransparency = read.Integer(name, "HOTTRANSPARENCY", 0);
  g.HotGradientPercent = read.Integer(name, "HOTGRADIENTPERCENT", 0);
  g.HotGradientData = read.Text(name, "HOTGRADIENTDATA", "");
  if (g.HotGradientData != " ") g.HotGradientArray = ParseGradient(g.HotGradientData);
  g.HotImagePercent = read.Integer(name, "HOTIMAGEPERCENT", 0);
  return g;
}

// A key of GLOBALINFO that must hold a decimal number: any other text keeps
// the value for "absent".
int32_t IntegerText(const plat::TMemIniFile& text, const char* key, int32_t absent) {
  int32_t value = absent;
  return plat::TryStrToInt(text.ReadString("GLOBALINFO", key, plat::IntToStr(absent)), value) ? value : absent;
}

TxSkinInfo InfoOfText(const plat::TMemIniFile& text) {
  TxSkinInfo info;
  // The version is written with "." whatever the locale's separator.
  plat::FormatSettings dot = plat::GlobalFormatSettings();
  dot.decimalSeparator = '.';
  long double version = 0;
  if (plat::TryStrToFloat(text.ReadString("GLOBALINFO", "VERSION", "0"), version, dot)) {
    info.Version = static_cast<double>(version);
  }
  info.Author = text.ReadString("GLOBALINFO", "AUTHOR", "");
  info.Description = text.ReadString("GLOBALINFO", "DESCRIPTION", "");
  info.Shadow1Color = text.ReadInteger("GLOBALINFO", "SHADOW1COLOR", 0);
  info.Shadow1Offset = IntegerText(text, "SHADOW1OFFSET", 0);
  info.Shadow1Blur = IntegerText(text, "SHADOW1BLUR", -1);
  info.Shadow1Transparency = IntegerText(text, "SHADOW1TRANSPARENCY", 0);
  info.BiSpace = text.ReadInteger("GLOBALINFO", "BISPACE", 0);
  info.BiVAlign = text.ReadInteger("GLOBALINFO", "BIVALIGN", 0);
  info.BiRight = text.ReadInteger("GLOBALINFO", "BIRIGHT", 0);
  info.BiLeft = text.ReadInteger("GLOBALINFO", "BILEFT", 0);
  info.BorderColor = text.ReadInteger("GLOBALINFO", "BORDERCOLOR", 0);
  info.BIconCloseGlow = IntegerText(text, "BICONCLOSEGLOW", 0);
  info.BIconCloseGlowMargin = IntegerText(text, "BICONCLOSEGLOWMARGIN", 0);
  info.BIconMaxGlow = IntegerText(text, "BICONMAXGLOW", 0);
  info.BIconMaxGlowMargin = IntegerText(text, "BICONMAXGLOWMARGIN", 0);
  info.BIconMinGlow = IntegerText(text, "BICONMINGLOW", 0);
  info.BIconMinGlowMargin = IntegerText(text, "BICONMINGLOWMARGIN", 0);
  return info;
}

// Five blank-separated numbers: the colour and its four contour colours.
// Any other text keeps the values for "absent".
void ReadFiveColors(const std::string& text, TColor (&colors)[5]) {
  // All five words must be whole numbers. They go into a scratch array first, so one bad word
  // leaves every colour as it was; "255 -1 -1 -1 -1" gives 255 and four -1.
  static const CharSet kBlank(" ");
  if (CountWords(text, kBlank) != 5) return;
  TColor read[5];
  for (int i = 0; i < 5; ++i) {
    if (!plat::TryStrToInt(GetNthWord(i + 1, text, kBlank), read[i])) return;
  }
  std::copy(read, read + 5, colors);
}

// Colours are copied as stored, without ColorToRGB. Both gradients are parsed whatever their text
// holds.
TxGeneralData SectionOfStored(const StoredSkinGeneral& item) {
  TxGeneralData g;
  g.ParentClass = item.ParentClass;
  g.SectionName = item.SectionName;
  g.Color = item.Color;
  ReadFiveColors(item.FontColor, g.FontColor);
  ReadFiveColors(item.HotFontColor, g.HotFontColor);
  g.GiveOwnFont = item.GiveOwnFont;
  g.GlowCount = item.GlowCount;
  g.GlowMargin = item.GlowMargin;
  g.ReservedBoolean = item.ReservedBoolean;
  g.Transparency = item.Transparency;
  g.GradientPercent = item.GradientPercent;
  g.GradientData = item.GradientData;
  g.GradientArray = ParseGradient(item.GradientData);
  g.ImagePercent = item.ImagePercent;
  g.ShowFocus = item.ShowFocus;
  g.FadingEnabled = item.FadingEnabled;
  g.FadingIterations = item.FadingIterations;
  g.HotColor = item.HotColor;
  g.HotTransparency = item.HotTransparency;
  g.HotGradientPercent = item.HotGradientPercent;
  g.HotGradientData = item.HotGradientData;
  g.HotGradientArray = ParseGradient(item.HotGradientData);
  g.HotImagePercent = item.HotImagePercent;
  return g;
}

// Only these eight fields are written; the rest of `info` keeps what the caller put there.
void InfoOfStored(const StoredSkin& stored, TxSkinInfo& info) {
  info.Version = stored.Version;
  info.Author = stored.Author;
  info.Description = stored.Description;
  info.Shadow1Color = stored.Shadow1Color;
  info.Shadow1Offset = stored.Shadow1Offset;
  info.Shadow1Blur = stored.Shadow1Blur;
  info.Shadow1Transparency = stored.Shadow1Transparency;
  info.BorderColor = stored.BorderColor;
}

// Reads an extra section's own values over the ones a field already holds
// (-1 and "?" count as not given). Colours are taken as written.
class CommonSectionReader {
 public:
  // Holds references to the sections and to the name, so both must outlive the reader.
  CommonSectionReader(const SkinIniSections& sections, const std::string& name) : sections_(sections), name_(name) {}

  // A missing key or a value of -1 leaves the field with what it inherited from the parent.
  void Integer(const char* key, int32_t& field) const {
    const int32_t v = ReadSkinInteger(sections_, name_, key, -1);
    if (v != -1) field = v;
  }
  void Text(const char* key, std::string& field) const {
    std::string v = ReadSkinString(sections_, name_, key, "?");
    if (v != "?") field = std::move(v);
  }
  void Boolean(const char* key, bool& field) const {
    const std::string v = ReadSkinString(sections_, name_, key, "?");
    if (v != "?") field = IsTrue(v);
  }

 private:
  const SkinIniSections& sections_;
  const std::string& name_;
};

TxGeneralData CommonSection(const SkinIniSections& sections, const std::string& name, const TxGeneralDataArray& table) {
  // Upper-cased, and compared with upper-cased section names, so the parent match ignores case;
  // without PARENTCLASS the name read is "-1".
  const std::string parentClass = UpperCaseAscii(ReadSkinString(sections, name, "PARENTCLASS", "-1"));
  const TxGeneralData* parent = nullptr;
  // The table already holds extra sections added earlier in the loop, so an extra section can
  // inherit from one listed before it, but not from one listed after it.
  for (const TxGeneralData& s : table) {
    if (UpperCaseAscii(s.SectionName) == parentClass) {
      parent = &s;
      break;
    }
  }
  // Start from the parent's values (or the values for "absent") and let the
  // section's own keys override them.
  TxGeneralData g = parent != nullptr ? *parent : TxGeneralData{};
  // ParentClass is stored upper-cased here, unlike the sections read from the skin.
  g.SectionName = name;
  g.ParentClass = parentClass;
  const CommonSectionReader read(sections, name);
  read.Integer("COLOR", g.Color);
  read.Boolean("RESERVEDBOOLEAN", g.ReservedBoolean);
  read.Boolean("GIVEOWNFONT", g.GiveOwnFont);
  read.Integer("GLOW", g.GlowCount);
  read.Integer("GLOWMARGIN", g.GlowMargin);
  for (int i = 0; i < 5; ++i) {
    read.Integer(kFontColorKeys[i], g.FontColor[i]);
    read.Integer(kHotFontColorKeys[i], g.HotFontColor[i]);
  }
  read.Integer("TRANSPARENCY", g.Transparency);
  read.Integer("GRADIENTPERCENT", g.GradientPercent);
  read.Integer("IMAGEPERCENT", g.ImagePercent);
  read.Text("GRADIENTDATA", g.GradientData);
  read.Boolean("SHOWFOCUS", g.ShowFocus);
  read.Boolean("FADINGENABLED", g.FadingEnabled);
  read.Integer("FADINGITERATIONS", g.FadingIterations);
  read.Integer("HOTCOLOR", g.HotColor);
  read.Integer("HOTTRANSPARENCY", g.HotTransparency);
  read.Integer("HOTGRADIENTPERCENT", g.HotGradientPercent);
  read.Text("HOTGRADIENTDATA", g.HotGradientData);
  read.Integer("HOTIMAGEPERCENT", g.HotImagePercent);
  // Parsed again from the final texts, so a text inherited from the parent or overridden here gets
  // matching stops.
  g.GradientArray = ParseGradient(g.GradientData);
  g.HotGradientArray = ParseGradient(g.HotGradientData);
  return g;
}

void AddCommonSections(const std::vector<std::string>& lines, TxGeneralDataArray& table) {
  const SkinIniSections sections = ParseSkinIniSections(lines);
  for (const SkinIniSection& s : sections) {
    bool known = false;
    // An exact, case-sensitive comparison, unlike the parent match above. A name repeated among
    // the extra sections is added only once, the second copy finding the first.
    for (const TxGeneralData& g : table) known = known || g.SectionName == s.name;
    // The extra sections never change a section the skin has.
    if (!known) table.push_back(CommonSection(sections, s.name, table));
  }
}

}  // namespace

// Fills the section table and the skin-wide info from the text when there is one, else from the
// stored skin; then it appends the extra sections and recolours.
void LoadSkinSections(const SkinLoadInput& input, const LoadOptions& options, SkinTables& tables, TxSkinInfo& info) {
  // Cleared first so that a reload does not append to the previous skin's sections. When there is
  // neither text nor stored skin, the table stays empty and `info` is not replaced.
  tables.Sections.clear();
  if (input.text != nullptr) {
    info = InfoOfText(*input.text);
    const InheritedReader read(*input.text);
    for (const std::string& name : input.text->SectionNames()) {
      tables.Sections.push_back(SectionOfText(read, *input.text, name));
    }
  } else if (input.stored != nullptr) {
    // Fields the stored skin does not carry keep the values from the previous info.
    info = options.previousInfo;
    InfoOfStored(*input.stored, info);
    for (const StoredSkinGeneral& item : input.stored->GeneralData) tables.Sections.push_back(SectionOfStored(item));
  }
  if (!options.commonSections.empty()) AddCommonSections(options.commonSections, tables.Sections);
  // Runs last, so the extra sections are recoloured too, along with whatever master bitmap and
  // masks the tables already hold.
  RecolourSkin(tables, info, options.hueOffset, options.saturation);
}

}  // namespace skin
