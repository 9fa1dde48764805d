/*
 * Builds the program's own skin in memory from two descriptions: the section list made here and
 * the pictures from SteelBlueArts. BuildSteelBlueSkin lays the pictures out in rows, sizes the
 * master bitmap to cover every rectangle and fills it with the key colour. It then paints each
 * picture state by state, with its mask in the lower half, and indexes the pictures by id.
 * OptionsText turns each section into INI-style text, where a picture key becomes a fixed-width
 * string naming that picture's rectangle. BmpFile writes the bitmap as a 24-bit BMP, and Preview
 * reruns the same layout to composite each picture through its mask.
 */
#include "skin/engine/default/SteelBlueSkin.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <stdexcept>

#include "platform/gdi/BmpFormat.h"

namespace skingen {

namespace {

using namespace palette;

// Row width limit for LayOut. A picture wider than this still gets placed, alone at the start of
// its own row, because the wrap happens only when x is past zero.
constexpr int kMasterMaxWidth = 240;

// Everything except name and parent stays unset. OptionsText then writes no COLOR, gradient or
// transparency keys for the section, which leaves them to its parent or to the format's defaults.
SkinSection Named(std::string name, std::string parent = {}) {
  SkinSection s;
  s.name = std::move(name);
  s.parent = std::move(parent);
  return s;
}

// Light faces with dark text, in both states.
SkinSection Face(std::string name, Rgb face, Rgb hotFace, std::string parent = {}) {
  SkinSection s = Named(std::move(name), std::move(parent));
  s.color = face;
  s.hotColor = hotFace;
  s.fontColor = kText;
  s.hotFontColor = kText;
  return s;
}

// Takes the section by value and replaces its image list rather than appending to it.
SkinSection With(SkinSection s, std::vector<ImageUse> images) {
  s.images = std::move(images);
  return s;
}

}  // namespace

// Sections are written to the text in exactly this push order, and the test expects GLOBALINFO
// first. Each image's art id must match a picture id from SteelBlueArts, or OptionsText throws.
std::vector<SkinSection> SteelBlueSections() {
  std::vector<SkinSection> sections;
  auto add = [&](SkinSection s) { sections.push_back(std::move(s)); };

  // The test treats GLOBALINFO's colour as the face that fully transparent sections are drawn
  // over, so changing kFace here also changes those contrast checks.
  SkinSection global = Face("GLOBALINFO", kFace, kField);
  global.wholeSkinKeys = {{"VERSION", "1.0"},
                          {"AUTHOR", "Quorvenda"},
                          {"DESCRIPTION", "Light cool-grey faces with steel-blue accents"},
                          {"MASTERBITMAP", kMasterFileName}};
  // Each glyph key doubles as its art id, so SteelBlueArts must hold a picture under every one of
  // these names.
  for (const char* glyph : {"BOXCHECKED", "BOXUNCHECKED", "BOXGRAYED", "RADIOCHECKED", "RADIOUNCHECKED", "RADIOGRAYED",
                            "SMALLCHECKED", "SMALLUNCHECKED", "SMALLGRAYED", "GRIPIMAGE", "TITLEBUTTON", "BICONCLOSE",
                            "BICONMAX", "BICONMIN", "BICONNORM", "BICONHELP", "SICONCLOSE", "SICONMAX", "SICONMIN",
                            "SICONNORM", "SICONHELP"})
    global.images.push_back({glyph, glyph});
  add(global);

  // Windows.
  add(With(Face("FORM", kFace, kFace), {{"BORDERSMASK", "form"}}));
  // The normal and hot values get separate gradients, with white text on both.
  SkinSection title = Named("FORMTITLE");
  title.color = kTitleInactive;
  title.hotColor = kTitleActiveTop;
  title.fontColor = kWhite;
  title.hotFontColor = kWhite;
  title.gradient = Gradient{Hex(0x60778F), Hex(0x5A7189)};
  title.hotGradient = Gradient{kTitleActiveTop, kTitleActiveBottom};
  title.images = {{"BORDERSMASK", "title"}};
  add(title);
  // DIALOG and TITLEBUTTON carry nothing but a parent name. BUTTON is only added further down; the
  // test checks only that every named parent exists somewhere in the text.
  add(Named("DIALOG", "FORM"));
  add(Named("TITLEBUTTON", "BUTTON"));
  SkinSection hint = With(Face("HINT", Hex(0xFBFCFD), Hex(0xFBFCFD)), {{"BORDERSMASK", "hint"}});
  add(hint);

  // Containers.
  add(Face("PANEL", kFace, kFace));
  add(With(Face("PANEL_LOW", Hex(0xE6EAEF), Hex(0xE6EAEF), "PANEL"), {{"BORDERSMASK", "lowframe"}}));
  SkinSection extraLine = With(Face("EXTRALINE", Hex(0xEDF0F4), Hex(0xEDF0F4), "PANEL"), {{"BORDERSMASK", "bottomline"}});
  extraLine.gradient = Gradient{Hex(0xF6F8FA), Hex(0xE6EAEF)};
  extraLine.hotGradient = extraLine.gradient;
  add(extraLine);
  add(Named("TABCONTROL", "PANEL"));
  add(Named("TOOLBAR", "EXTRALINE"));
  add(Face("GRIPH", Hex(0xE6EAEF), Hex(0xE6EAEF), "PANEL"));
  add(Face("SPLITTER", Hex(0xE2E7ED), Hex(0xC9D6E3), "PANEL"));
  SkinSection group = With(Face("GROUPBOX", kFace, kFace), {{"BORDERSMASK", "group"}});
  group.fontColor = kAccentDeep;
  group.hotFontColor = kAccentDeep;
  // A transparency of 100 makes the test measure text contrast against the GLOBALINFO colour
  // instead of this section's own face.
  group.transparency = 100;
  group.hotTransparency = 100;
  add(group);

  // Buttons.
  SkinSection button = With(Face("BUTTON", Hex(0xEEF1F5), Hex(0xE4EDF6)), {{"BORDERSMASK", "button"}});
  button.gradient = Gradient{Hex(0xFBFCFD), Hex(0xE3E8EE)};
  button.hotGradient = Gradient{Hex(0xF4F8FC), Hex(0xD6E3EF)};
  // BUTTON is the only section that sets fading. OptionsText writes FADINGENABLED for every
  // section, so each child writes FALSE explicitly instead of inheriting TRUE.
  button.showFocus = true;
  button.fading = true;
  add(button);
  // Flat until hovered: the face and the border appear only when hot.
  SkinSection speed = With(Named("SPEEDBUTTON", "BUTTON"), {{"BORDERSMASK", "button", 2}});
  speed.transparency = 100;
  speed.hotTransparency = 0;
  // Set explicitly so that SHOWFOCUS=FALSE is written, overriding BUTTON's TRUE.
  speed.showFocus = false;
  add(speed);
  add(Named("SPEEDBUTTON_SMALL", "SPEEDBUTTON"));
  add(Named("TOOLBUTTON", "SPEEDBUTTON"));
  add(Named("UPDOWNBTN", "BUTTON"));
  // Repeats SPEEDBUTTON's border key because picture keys are read without inheritance; the test
  // requires COMBOBTN to carry its own '^' value.
  add(With(Named("COMBOBTN", "SPEEDBUTTON"), {{"BORDERSMASK", "button", 2}}));
  SkinSection check = Face("CHECKBOX", kFace, kFace);
  check.transparency = 100;
  check.hotTransparency = 100;
  add(check);

  // Inputs.
  add(With(Face("EDIT", kField, kField), {{"BORDERSMASK", "edit"}}));
  // COMBOBOX inherits EDIT's colours, but With replaces the image list, so it gets only the arrow
  // glyph and not EDIT's border mask.
  add(With(Named("COMBOBOX", "EDIT"), {{"GLYPHMASK", "arrowdown"}}));

  // Progress and bars.
  add(Face("GAUGE", Hex(0xF7F9FB), Hex(0xF7F9FB), "EDIT"));
  SkinSection progress = With(Named("PROGRESSH"), {{"BORDERSMASK", "progress"}});
  progress.color = kAccent;
  progress.hotColor = kAccent;
  progress.fontColor = kWhite;
  progress.hotFontColor = kWhite;
  progress.gradient = Gradient{Hex(0x557897), Hex(0x44678A)};
  progress.hotGradient = progress.gradient;
  add(progress);
  SkinSection progressV = Named("PROGRESSV", "PROGRESSH");
  // Gradient mode 1 runs left to right for the vertical bar; PROGRESSH uses the default mode 0,
  // top to bottom.
  progressV.gradient = Gradient{Hex(0x557897), Hex(0x44678A), 1};
  progressV.hotGradient = progressV.gradient;
  add(progressV);
  add(With(Face("STATUSBAR", Hex(0xE9EDF2), Hex(0xE9EDF2)), {{"BORDERSMASK", "topline"}}));
  add(With(Named("DIVIDER", "STATUSBAR"), {{"BORDERSMASK", "divider"}}));

  // Pages.
  add(With(Face("PAGECONTROL", kFace, kFace), {{"BORDERSMASK", "page"}}));
  add(Named("PAGECONTROLBOTTOM", "PAGECONTROL"));
  add(Named("PAGECONTROLLEFT", "PAGECONTROL"));
  add(Named("PAGECONTROLRIGHT", "PAGECONTROL"));
  add(With(Face("TABTOP", Hex(0xE2E8EE), kFace), {{"BORDERSMASK", "tabtop"}}));
  add(With(Named("TABBOTTOM", "TABTOP"), {{"BORDERSMASK", "tabbottom"}}));
  add(With(Named("TABLEFT", "TABTOP"), {{"BORDERSMASK", "tableft"}}));
  add(With(Named("TABRIGHT", "TABTOP"), {{"BORDERSMASK", "tabright"}}));

  // Menus: the selection is steel blue with white text.
  SkinSection item = With(Face("MENUITEM", kMenuFace, kAccent), {{"BORDERSMASK", "menusel", 2}});
  item.hotFontColor = kWhite;
  add(item);
  add(With(Face("MAINMENU", kMenuFace, kMenuFace), {{"BORDERSMASK", "menuframe"}}));
  add(Face("MENULINE", kFace, Hex(0xDCE5EE)));
  add(Face("ICOLINE", Hex(0xE8EDF2), Hex(0xE8EDF2)));
  add(With(Face("DIVIDERV", kMenuFace, kMenuFace), {{"BORDERSMASK", "menusep"}}));

  // Headers and scrolling.
  SkinSection header = With(Face("COLHEADER", Hex(0xF0F3F6), Hex(0xE6EEF6)), {{"BORDERSMASK", "header"}});
  header.gradient = Gradient{Hex(0xF9FAFC), Hex(0xE9EDF1)};
  header.hotGradient = Gradient{Hex(0xF3F7FB), Hex(0xDEE8F2)};
  add(header);
  const std::pair<const char*, const char*> scrollButtons[] = {{"SCROLLBTNTOP", "arrowup"},
                                                                {"SCROLLBTNBOTTOM", "arrowdown"},
                                                                {"SCROLLBTNLEFT", "arrowleft"},
                                                                {"SCROLLBTNRIGHT", "arrowright"}};
  // Each scroll button gets its own border key and arrow glyph key, because picture keys are not
  // inherited.
  for (auto [name, arrow] : scrollButtons)
    add(With(Face(name, Hex(0xE9EDF1), Hex(0xDCE5EE)), {{"BORDERSMASK", "button", 2}, {"GLYPHMASK", arrow}}));
  add(With(Face("SCROLLSLIDERH", Hex(0xD3DBE4), Hex(0xC3D1DF)), {{"BORDERSMASK", "thumb"}, {"GLYPHMASK", "ridgesh"}}));
  add(With(Face("SCROLLSLIDERV", Hex(0xD3DBE4), Hex(0xC3D1DF)), {{"BORDERSMASK", "thumb"}, {"GLYPHMASK", "ridgesv"}}));
  for (const char* bar : {"SCROLLBAR1H", "SCROLLBAR1V", "SCROLLBAR2H", "SCROLLBAR2V"})
    add(Face(bar, Hex(0xE9EDF1), Hex(0xDCE3EA)));
  return sections;
}

// Packs pictures greedily into rows. Each picture takes cellWidth*states columns and cellHeight*2
// rows (image above mask), and one gap pixel separates neighbours and rows. Example with maxWidth
// 240: at x=200 a picture 60 wide gives 260 > 240, so x becomes 0 and y grows by the tallest
// height in the row plus 1. The result points into `arts`, so `arts` must outlive it.
std::vector<LaidOutArt> LayOut(const std::vector<Art>& arts, int maxWidth) {
  std::vector<LaidOutArt> out;
  int x = 0, y = 0, rowHeight = 0;
  for (const Art& art : arts) {
    const int w = art.cellWidth * art.states, h = art.cellHeight * 2;
    if (x > 0 && x + w > maxWidth) {
      x = 0;
      y += rowHeight + 1;
      rowHeight = 0;
    }
    // right and bottom are exclusive, so right - left equals w exactly.
    out.push_back({&art, Placement{x, y, x + w, y + h}});
    x += w + 1;
    rowHeight = std::max(rowHeight, h);
  }
  return out;
}

// Packs the red channel into the low byte. Example: r=0x12, g=0x34, b=0x56 gives 0x563412.
// OptionsText writes this value in decimal.
uint32_t ToTColor(Rgb c) { return c.r | (c.g << 8) | (static_cast<uint32_t>(c.b) << 16); }

double ContrastRatio(Rgb a, Rgb b) {
  auto luminance = [](Rgb c) {
    auto lin = [](uint8_t v) {
      const double s = v / 255.0;
      return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b);
  };
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

namespace {

// Zero-pads to exactly `width` characters. Example: Digits(7, 4) is "0007". Digits(12345, 4) gives
// five characters and throws. A negative value is checked separately, because -5 padded to width 4
// is "-005", which still has the right length.
std::string Digits(int value, int width) {
  char text[16];
  std::snprintf(text, sizeof text, "%0*d", width, value);
  const std::string out(text);
  if (static_cast<int>(out.size()) != width || value < 0)
    throw std::runtime_error("value " + out + " does not fit a fixed-position field");
  return out;
}

// Key-coloured pictures (glyphs) take the 24-character '@' form: left, top, right, bottom, state
// count and a mask type of 1. All other pictures take the 48-character '^' form, which adds the
// four nine-part widths, the stretch mode and a trailing 0. Example: a glyph at 12,0 to 60,40 with
// 2 states gives "@0012@0000@0060@0040@2@1". The state count and stretch mode each get one digit,
// so 10 or more throws.
std::string ImageValue(const Art& art, const Placement& p, int stretchMode) {
  if (art.empty == EmptyPixels::Key)
    return "@" + Digits(p.left, 4) + "@" + Digits(p.top, 4) + "@" + Digits(p.right, 4) + "@" + Digits(p.bottom, 4) +
           "@" + Digits(art.states, 1) + "@1";
  return "^" + Digits(p.left, 4) + "^" + Digits(p.top, 4) + "^" + Digits(p.right, 4) + "^" + Digits(p.bottom, 4) +
         "^" + Digits(art.wl, 4) + "^" + Digits(art.wt, 4) + "^" + Digits(art.wr, 4) + "^" + Digits(art.wb, 4) + "^" +
         Digits(art.states, 1) + "^1^" + Digits(stretchMode, 1) + "^0";
}

// Writes from and to as decimal TColor values, then a fixed 100, the direction mode and a 0,
// joined by semicolons.
std::string GradientText(const Gradient& g) {
  return std::to_string(ToTColor(g.from)) + ";" + std::to_string(ToTColor(g.to)) + ";100;" + std::to_string(g.mode) + ";0";
}

// Writes a "[NAME]" header for each section, then key=value lines ending in CRLF, then a blank
// line. Unset optional values are skipped, while FADINGENABLED and GLOW are written for every
// section. Each image is looked up in `placed` by art id, and an unknown id throws.
std::string OptionsText(const std::vector<SkinSection>& sections, const std::map<std::string, LaidOutArt>& placed) {
  std::string text;
  auto line = [&](const std::string& key, const std::string& value) { text += key + "=" + value + "\r\n"; };
  auto colour = [&](const char* key, const std::optional<Rgb>& c) {
    if (c) line(key, std::to_string(ToTColor(*c)));
  };
  for (const SkinSection& s : sections) {
    text += "[" + s.name + "]\r\n";
    for (const auto& [key, value] : s.wholeSkinKeys) line(key, value);
    if (!s.parent.empty()) line("PARENTCLASS", s.parent);
    colour("COLOR", s.color);
    colour("HOTCOLOR", s.hotColor);
    colour("FONTCOLOR", s.fontColor);
    colour("HOTFONTCOLOR", s.hotFontColor);
    // The check is whether a value is set, not whether it is non-zero, so an explicit 0
    // (SPEEDBUTTON's hot transparency) is still written.
    if (s.transparency) line("TRANSPARENCY", std::to_string(*s.transparency));
    if (s.hotTransparency) line("HOTTRANSPARENCY", std::to_string(*s.hotTransparency));
    if (s.gradient) {
      line("GRADIENTPERCENT", "100");
      line("GRADIENTDATA", GradientText(*s.gradient));
    }
    if (s.hotGradient) {
      line("HOTGRADIENTPERCENT", "100");
      line("HOTGRADIENTDATA", GradientText(*s.hotGradient));
    }
    if (s.showFocus) line("SHOWFOCUS", *s.showFocus ? "TRUE" : "FALSE");
    line("FADINGENABLED", s.fading ? "TRUE" : "FALSE");
    line("GLOW", "0");
    for (const ImageUse& use : s.images) {
      const auto found = placed.find(use.art);
      if (found == placed.end()) throw std::runtime_error("section " + s.name + " names no picture \"" + use.art + "\"");
      line(use.key, ImageValue(*found->second.art, found->second.place, use.stretchMode));
    }
    text += "\r\n";
  }
  return text;
}

// Each state's cell goes to the next cellWidth columns of the rectangle. Its mask is written
// cellHeight rows lower as a grey whose three channels are equal, which is why Preview reads only
// the red channel. A cell whose size differs from the one used by LayOut throws before anything of
// it is painted.
void Paint(MasterPicture& master, const LaidOutArt& item) {
  const Art& art = *item.art;
  for (int state = 0; state < art.states; ++state) {
    const Cell cell = art.draw(state);
    if (cell.Width() != art.cellWidth || cell.Height() != art.cellHeight)
      throw std::runtime_error("picture \"" + art.id + "\" is drawn at another size than laid out");
    const int x0 = item.place.left + state * art.cellWidth, y0 = item.place.top;
    for (int y = 0; y < art.cellHeight; ++y)
      for (int x = 0; x < art.cellWidth; ++x) {
        const MaskedPixel p = Resolve(cell, x, y, art.empty);
        master.At(x0 + x, y0 + y) = p.image;
        master.At(x0 + x, y0 + art.cellHeight + y) = Rgb{p.mask, p.mask, p.mask};
      }
  }
}

}  // namespace

// The art list is built on the first call and reused. The pointers held in `layout` and `placed`
// point into it.
GeneratedSkin BuildSteelBlueSkin() {
  static const std::vector<Art> arts = SteelBlueArts();
  const std::vector<LaidOutArt> layout = LayOut(arts, kMasterMaxWidth);

  GeneratedSkin skin;
  for (const LaidOutArt& item : layout) {
    // The bitmap spans the largest right and bottom edges. Gap pixels and unused row ends keep the
    // key colour from the fill below.
    skin.master.width = std::max(skin.master.width, item.place.right);
    skin.master.height = std::max(skin.master.height, item.place.bottom);
  }
  skin.master.pixels.assign(static_cast<size_t>(skin.master.width) * static_cast<size_t>(skin.master.height), kKey);
  std::map<std::string, LaidOutArt> placed;
  for (const LaidOutArt& item : layout) {
    // A duplicate id throws before that picture is painted, so every id in `placed` names exactly
    // one rectangle.
    if (!placed.emplace(item.art->id, item).second) throw std::runtime_error("two pictures are called " + item.art->id);
    Paint(skin.master, item);
  }
  skin.options = OptionsText(SteelBlueSections(), placed);
  skin.masterBmp = BmpFile(skin.master);
  return skin;
}

// The text's bytes are stored as they are, CRLF endings included. The text comes first and the
// bitmap second.
std::vector<skin::PackedSkinEntry> SteelBlueEntries(const GeneratedSkin& skin) {
  return {{skin::kPackedOptionsName, std::vector<uint8_t>(skin.options.begin(), skin.options.end())},
          {kMasterFileName, skin.masterBmp}};
}

// Pads each row to the stride that RowBytes returns, with the padding left at zero from the
// initial fill. BMP rows are stored bottom-up and each pixel is written in blue, green, red order.
std::vector<uint8_t> BmpFile(const MasterPicture& picture) {
  const size_t stride = plat::bmp::RowBytes(picture.width, 24);
  std::vector<uint8_t> rows(stride * static_cast<size_t>(picture.height), 0);
  for (int y = 0; y < picture.height; ++y) {
    uint8_t* row = rows.data() + static_cast<size_t>(picture.height - 1 - y) * stride;  // bottom-up
    for (int x = 0; x < picture.width; ++x) {
      const Rgb c = picture.At(x, y);
      row[3 * x] = c.b, row[3 * x + 1] = c.g, row[3 * x + 2] = c.r;
    }
  }
  return plat::bmp::WriteFile(picture.width, picture.height, 24, plat::bmp::kRgb, {}, {}, rows);
}

// Does not read rectangles from `skin`; it lays the pictures out again from its own static copy of
// the art list. This only matches the built bitmap while LayOut and SteelBlueArts give the same
// result as they did in the build.
MasterPicture Preview(const GeneratedSkin& skin, int scale) {
  const MasterPicture& m = skin.master;
  // Every picture's image half put through its mask over the face colour.
  MasterPicture shown = m;
  static const std::vector<Art> arts = SteelBlueArts();
  for (const LaidOutArt& item : LayOut(arts, kMasterMaxWidth)) {
    const int half = item.art->cellHeight;
    for (int y = item.place.top; y < item.place.top + half; ++y)
      for (int x = item.place.left; x < item.place.right; ++x) {
        const Rgb img = m.At(x, y);
        const uint8_t mask = m.At(x, y + half).r;
        // A key-coloured image pixel shows the face colour. Any other pixel is blended over the
        // face by the mask value from the lower half, and the mask half is then cleared to the
        // face colour.
        shown.At(x, y) = img == kKey ? kFace : ThroughMask(kFace, img, mask);
        shown.At(x, y + half) = kFace;
      }
  }
  MasterPicture out;
  out.width = m.width * scale;
  // The original is placed above the composite, with one white band `scale` rows high between
  // them. Example: scale 3 and height 100 give 603 rows, and the composite starts at row (100 + 1)
  // * 3 = 303.
  out.height = m.height * scale * 2 + scale;
  out.pixels.assign(static_cast<size_t>(out.width) * static_cast<size_t>(out.height), kWhite);
  for (int y = 0; y < m.height; ++y)
    for (int x = 0; x < m.width; ++x)
      for (int j = 0; j < scale; ++j)
        for (int i = 0; i < scale; ++i) {
          out.At(x * scale + i, y * scale + j) = m.At(x, y);
          out.At(x * scale + i, (m.height + 1 + y) * scale + j) = shown.At(x, y);
        }
  return out;
}

}  // namespace skingen
