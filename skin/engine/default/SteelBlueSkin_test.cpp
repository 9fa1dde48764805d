/*
 * Checks the generated skin against the files checked in under the default skin directory and
 * against the rules of its text format. Each test builds the skin afresh. ParseIni reads back the
 * CRLF text that OptionsText writes, so the tests look at the same keys the skin engine would. The
 * tests cover the packed skin and the stored-skins blob matching the build, the required sections
 * and parents, the fixed-position picture values fitting the bitmap, the BMP header, the pixels at
 * a rounded corner, and text contrast on every face.
 */
#include "skin/engine/default/SteelBlueSkin.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/gdi/BmpFormat.h"
#include "skin/engine/StoredSkinsBlob.h"
#include "skin/engine/zSkinPack.h"

namespace skingen {
namespace {

using Bytes = std::vector<uint8_t>;

// QV_DEFAULT_SKIN_DIR comes from the build as a macro. A missing file is recorded as a failure but
// still returns empty bytes, so later comparisons fail instead of crashing.
Bytes ReadShipped(const std::string& name) {
  std::ifstream file(std::string(QV_DEFAULT_SKIN_DIR) + "/" + name, std::ios::binary);
  EXPECT_TRUE(file.good()) << name;
  return Bytes(std::istreambuf_iterator<char>(file), {});
}

// "Options.dat" as sections of keys in file order.
struct IniText {
  // Records headers in the order they appear, repeats included. The map merges a repeated header,
  // so the two sizes differ when a section is written twice.
  std::vector<std::string> order;
  std::map<std::string, std::vector<std::pair<std::string, std::string>>> sections;
  // Returns the first value for the key, or an empty string when the section or key is absent. It
  // never follows PARENTCLASS.
  std::string Value(const std::string& section, const std::string& key) const {
    const auto s = sections.find(section);
    if (s == sections.end()) return {};
    for (const auto& [k, v] : s->second)
      if (k == key) return v;
    return {};
  }
};

// Strips a trailing CR and skips blank lines. A header is assumed to end with ']', whose last
// character is dropped. Key lines split at the first '='.
IniText ParseIni(const std::string& text) {
  IniText ini;
  std::istringstream in(text);
  std::string line, current;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    if (line.front() == '[') {
      current = line.substr(1, line.size() - 2);
      ini.order.push_back(current);
      // Creates the entry even when the section has no keys, so it still counts as present.
      ini.sections[current];
    } else {
      const size_t eq = line.find('=');
      ini.sections[current].push_back({line.substr(0, eq), line.substr(eq + 1)});
    }
  }
  return ini;
}

// The checked-in files must be what the description makes now: run
// "cmake --build build/native --target skin_default_files" after changing it.
TEST(SteelBlueSkin, ShippedPackedSkinIsCurrent) {
  // Unpacks the checked-in archive and compares the options text byte for byte, then the single
  // image. The packed file must also stay under 40 KiB.
  const GeneratedSkin skin = BuildSteelBlueSkin();
  const Bytes shipped = ReadShipped("SteelBlue.skz");
  skin::TzSkinConvertor reader;
  reader.SetPackedData(std::make_unique<plat::TMemoryStream>(shipped));
  reader.Unpack();
  ASSERT_NE(reader.Options, nullptr);
  const std::string options(reader.Options->Bytes().begin(), reader.Options->Bytes().end());
  EXPECT_EQ(options, skin.options);
  EXPECT_EQ(reader.ImageCount, 1);
  ASSERT_EQ(reader.ImageItems.size(), 1u);
  EXPECT_EQ(reader.ImageItems[0].Name, "MASTER.BMP");
  EXPECT_TRUE(reader.ImageItems[0].Data->Bytes() == skin.masterBmp) << "MASTER.BMP differs";
  EXPECT_LT(shipped.size(), 40u * 1024u);
}

TEST(SteelBlueSkin, StoredSkinsBlobHoldsThePackedSkinUnderItsName) {
  // The blob must hold one entry whose name bytes match kSteelBlueName and whose data matches
  // SteelBlue.skz, so both checked-in files must be regenerated together.
  const auto stored = skin::ReadStoredSkinsBlob(ReadShipped("StoredSkins.bin"));
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].NameUtf8, "SteelBlue (\xD0\xB2\xD0\xBD\xD1\x83\xD1\x82\xD1\x80\xD0\xB5\xD0\xBD\xD0\xBD\xD0\xB8\xD0\xB9)");
  EXPECT_EQ(stored[0].PackedData, ReadShipped("SteelBlue.skz"));
}

TEST(SteelBlueSkin, HasEverySectionTheConsoleAsksFor) {
  const IniText ini = ParseIni(BuildSteelBlueSkin().options);
  ASSERT_FALSE(ini.order.empty());
  EXPECT_EQ(ini.order.front(), "GLOBALINFO");
  for (const char* name :
       {"PANEL", "EXTRALINE", "TABCONTROL", "BUTTON", "SPEEDBUTTON", "SPEEDBUTTON_SMALL", "CHECKBOX", "EDIT", "COMBOBOX",
        "COMBOBTN", "GAUGE", "PROGRESSH", "PROGRESSV", "STATUSBAR", "DIVIDER", "TOOLBAR", "GRIPH", "PAGECONTROL", "TABTOP",
        "TABBOTTOM", "TABLEFT", "TABRIGHT", "GROUPBOX", "MENUITEM", "MAINMENU", "MENULINE", "ICOLINE", "DIVIDERV",
        "COLHEADER", "SCROLLBTNTOP", "SCROLLBTNBOTTOM", "SCROLLBTNLEFT", "SCROLLBTNRIGHT", "SCROLLSLIDERH",
        "SCROLLSLIDERV", "SCROLLBAR1H", "SCROLLBAR1V", "SCROLLBAR2H", "SCROLLBAR2V", "FORM", "FORMTITLE", "TITLEBUTTON",
        "DIALOG", "HINT", "UPDOWNBTN", "SPLITTER", "PANEL_LOW", "TOOLBUTTON"})
    EXPECT_TRUE(ini.sections.count(name)) << name;
  EXPECT_EQ(ini.order.size(), ini.sections.size()) << "a section is written twice";

  EXPECT_EQ(ini.Value("GLOBALINFO", "AUTHOR"), "Quorvenda");
  EXPECT_EQ(ini.Value("GLOBALINFO", "MASTERBITMAP"), "MASTER.BMP");
  EXPECT_FALSE(ini.Value("GLOBALINFO", "VERSION").empty());
  // A leading '@' means these glyph pictures use the key-colour form, not the nine-part border
  // form.
  for (const char* glyph : {"BOXCHECKED", "BOXUNCHECKED", "BOXGRAYED", "RADIOCHECKED", "RADIOUNCHECKED", "RADIOGRAYED",
                            "SMALLCHECKED", "SMALLUNCHECKED", "SMALLGRAYED", "GRIPIMAGE"})
    EXPECT_EQ(ini.Value("GLOBALINFO", glyph).substr(0, 1), "@") << glyph;
  // Looked up without inheritance, so they must be the sections' own.
  EXPECT_EQ(ini.Value("COMBOBOX", "GLYPHMASK").substr(0, 1), "@");
  EXPECT_EQ(ini.Value("COMBOBTN", "BORDERSMASK").substr(0, 1), "^");
  for (const char* arrow : {"SCROLLBTNTOP", "SCROLLBTNBOTTOM", "SCROLLBTNLEFT", "SCROLLBTNRIGHT"})
    EXPECT_EQ(ini.Value(arrow, "GLYPHMASK").substr(0, 1), "@") << arrow;

  // OptionsText writes FADINGENABLED and GLOW for every section, so each value read here is the
  // section's own and not an inherited one.
  for (const auto& [name, keys] : ini.sections) {
    // Only the push button fades between its looks.
    EXPECT_EQ(ini.Value(name, "FADINGENABLED"), name == "BUTTON" ? "TRUE" : "FALSE") << name;
    EXPECT_EQ(ini.Value(name, "GLOW"), "0") << name;
    const std::string parent = ini.Value(name, "PARENTCLASS");
    if (!parent.empty()) EXPECT_TRUE(ini.sections.count(parent)) << name << " inherits from " << parent;
  }
}

// Every picture value names a rectangle inside the master bitmap whose
// states and mask half divide it evenly.
TEST(SteelBlueSkin, PictureValuesFitTheMasterBitmap) {
  const GeneratedSkin skin = BuildSteelBlueSkin();
  const IniText ini = ParseIni(skin.options);
  int pictures = 0;
  for (const auto& [name, keys] : ini.sections)
    for (const auto& [key, value] : keys) {
      if (value.empty() || (value[0] != '^' && value[0] != '@')) continue;
      ++pictures;
      const int left = std::stoi(value.substr(1, 4)), top = std::stoi(value.substr(6, 4));
      const int right = std::stoi(value.substr(11, 4)), bottom = std::stoi(value.substr(16, 4));
      const int count = value[0] == '^' ? value[41] - '0' : value[21] - '0';
      const int maskType = value[0] == '^' ? value[43] - '0' : value[23] - '0';
      EXPECT_TRUE(left >= 0 && top >= 0 && right <= skin.master.width && bottom <= skin.master.height)
          << name << "." << key;
      EXPECT_GT(count, 0) << name << "." << key;
      EXPECT_EQ((right - left) % count, 0) << name << "." << key;
      EXPECT_EQ(maskType, 1) << name << "." << key;
      EXPECT_EQ((bottom - top) % 2, 0) << name << "." << key;
      if (value[0] == '^') {
        EXPECT_EQ(value.size(), 48u) << name << "." << key;
        const int wl = std::stoi(value.substr(21, 4)), wr = std::stoi(value.substr(31, 4));
        const int wt = std::stoi(value.substr(26, 4)), wb = std::stoi(value.substr(36, 4));
        // The left and right border widths must fit inside one state's cell, and the top and
        // bottom widths inside the image half of the rectangle.
        EXPECT_LE(wl + wr, (right - left) / count) << name << "." << key;
        EXPECT_LE(wt + wb, (bottom - top) / 2) << name << "." << key;
      } else {
        EXPECT_EQ(value.size(), 24u) << name << "." << key;
      }
    }
  EXPECT_GT(pictures, 40);
}

// Parses the file header and then the DIB header that follows it, limited to the bytes before the
// pixel offset. The width and height must match the in-memory picture.
TEST(SteelBlueSkin, MasterBitmapIsA24BitBmp) {
  const GeneratedSkin skin = BuildSteelBlueSkin();
  uint32_t fileSize = 0, pixelOffset = 0;
  ASSERT_EQ(plat::bmp::ReadFileHeader(skin.masterBmp, fileSize, pixelOffset), plat::bmp::Status::Ok);
  EXPECT_EQ(fileSize, skin.masterBmp.size());
  plat::bmp::DibLayout layout;
  ASSERT_EQ(plat::bmp::ParseDib(std::span(skin.masterBmp).subspan(plat::bmp::kFileHeaderSize),
                                pixelOffset - plat::bmp::kFileHeaderSize, layout),
            plat::bmp::Status::Ok);
  EXPECT_EQ(layout.bitCount, 24);
  EXPECT_EQ(layout.width, skin.master.width);
  EXPECT_EQ(layout.height, skin.master.height);
}

// Outside a rounded corner the parent shows (key colour, mask white); the
// middle of a glyph is drawn, never key colour.
TEST(SteelBlueSkin, RoundedCornersAreKeyColour) {
  // The mask half starts half the rectangle's height below its top. At the corner pixel the image
  // holds the key colour and the mask is white, so the parent shows through. Five pixels along the
  // top edge the image is drawn and the mask is 0, so the pixel is shown fully.
  const GeneratedSkin skin = BuildSteelBlueSkin();
  const IniText ini = ParseIni(skin.options);
  const std::string button = ini.Value("BUTTON", "BORDERSMASK");
  const int left = std::stoi(button.substr(1, 4)), top = std::stoi(button.substr(6, 4));
  const int bottom = std::stoi(button.substr(16, 4));
  const int maskOffset = (bottom - top) / 2;
  EXPECT_EQ(skin.master.At(left, top), kKey);
  EXPECT_EQ(skin.master.At(left, top + maskOffset), kWhite);
  EXPECT_NE(skin.master.At(left + 5, top), kKey);                  // the top edge
  EXPECT_EQ(skin.master.At(left + 5, top + maskOffset).r, 0);  // drawn fully

  const std::string box = ini.Value("GLOBALINFO", "BOXCHECKED");
  const int bl = std::stoi(box.substr(1, 4)), bt = std::stoi(box.substr(6, 4));
  // A point well inside the checked box must be painted, not left as the key colour.
  EXPECT_NE(skin.master.At(bl + 6, bt + 2), kKey);
}

// Dark text on light faces and white text on steel blue, at least 4.5:1
// against every colour the face shows (both ends of its gradient).
TEST(SteelBlueSkin, TextIsReadableOnEveryFace) {
  // `inherited` follows parent names up to 10 levels and returns the first value that is set.
  // byName.at throws if a parent name is missing. Sections with no font colour anywhere in their
  // chain are skipped.
  std::map<std::string, SkinSection> byName;
  for (const SkinSection& s : SteelBlueSections()) byName.emplace(s.name, s);
  auto inherited = [&](std::string name, auto field) -> decltype(field(std::declval<SkinSection>())) {
    for (int depth = 0; !name.empty() && depth < 10; ++depth) {
      const SkinSection& s = byName.at(name);
      if (auto value = field(s)) return value;
      name = s.parent;
    }
    return {};
  };
  int checked = 0;
  for (const auto& [name, section] : byName) {
    for (int hot = 0; hot < 2; ++hot) {
      // Example: SPEEDBUTTON at rest has transparency 100, so its text is checked against the
      // GLOBALINFO colour. When hot its transparency is 0, so the check falls through to BUTTON's
      // hot gradient and tests both of its ends.
      const auto text = inherited(name, [hot](const SkinSection& s) { return hot ? s.hotFontColor : s.fontColor; });
      if (!text) continue;
      const auto transparency =
          inherited(name, [hot](const SkinSection& s) { return hot ? s.hotTransparency : s.transparency; });
      std::vector<Rgb> faces;
      if (transparency && *transparency == 100) {
        faces.push_back(*byName.at("GLOBALINFO").color);  // drawn over the form
      } else if (const auto g = inherited(name, [hot](const SkinSection& s) { return hot ? s.hotGradient : s.gradient; })) {
        faces = {g->from, g->to};
      } else if (const auto c = inherited(name, [hot](const SkinSection& s) { return hot ? s.hotColor : s.color; })) {
        faces.push_back(*c);
      }
      for (const Rgb& face : faces) {
        EXPECT_GE(ContrastRatio(*text, face), 4.5) << name << (hot ? " hot" : "");
        ++checked;
      }
    }
  }
  EXPECT_GT(checked, 40);
}

}  // namespace
}  // namespace skingen
