/*
 * Paints a fixed layout of sample controls into a 330 x 300 picture from the generated skin's
 * master image, then enlarges it by an integer scale. Painter starts from a face-coloured canvas,
 * indexes the laid-out arts by id and the skin sections by name, and resolves colours, gradients,
 * transparency and images by walking each section's parent chain. Item paints a section's face and
 * then its nine-part border; Glyph copies a whole state cell; both mix pixels through Masked.
 * Later calls paint over earlier ones, so Mockup's call order decides what overlaps.
 */
#include "skin/engine/default/SkinMockup.h"

#include <algorithm>
#include <map>
#include <stdexcept>

namespace skingen {

namespace {

using namespace palette;

struct Box {
  int left, top, right, bottom;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
};

class Painter {
 public:
  Painter(const GeneratedSkin& skin, int width, int height) : skin_(skin) {
    picture_.width = width;
    picture_.height = height;
    picture_.pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), kFace);
    // LaidOutArt entries hold art pointers, so the list must outlive the painter; static storage
    // gives that. Duplicate ids keep only the first entry.
    static const std::vector<Art> arts = SteelBlueArts();
    for (const LaidOutArt& item : LayOut(arts, 240)) placed_.emplace(item.art->id, item);
    for (const SkinSection& s : SteelBlueSections()) sections_.emplace(s.name, s);
  }

  MasterPicture Take() { return std::move(picture_); }

  // The section's face for a state: its gradient or colour, inherited.
  void Face(const std::string& section, int state, const Box& b) {
    // Any nonzero state reads the hot fields, so states 1 and 2 get the same face.
    const auto gradient = Find(section, [state](const SkinSection& s) { return state ? s.hotGradient : s.gradient; });
    const auto transparency =
        Find(section, [state](const SkinSection& s) { return state ? s.hotTransparency : s.transparency; });
    // Full transparency leaves whatever is already painted there.
    if (transparency && *transparency == 100) return;
    const auto colour = Find(section, [state](const SkinSection& s) { return state ? s.hotColor : s.color; });
    for (int y = b.top; y < b.bottom; ++y)
      for (int x = b.left; x < b.right; ++x) {
        Rgb c = colour.value_or(kWhite);
        if (gradient) {
          // Mode 0 runs top to bottom, any other mode left to right. Dividing by size - 1 gives
          // the last row t 1: height 26 gives row 25 t = 25 / 25. A size of 1 divides by 1.
          const double t = gradient->mode == 0 ? (y - b.top) / std::max(1.0, b.Height() - 1.0)
                                               : (x - b.left) / std::max(1.0, b.Width() - 1.0);
          c = Mix(gradient->from, gradient->to, t);
        }
        Set(x, y, c);
      }
  }

  void Border(const std::string& section, int state, const Box& b) {
    const ImageUse* use = Image(section, "BORDERSMASK");
    // Without a border mask only the face shows; state 0 is also skipped when the stretch mode has
    // its 2 bit set.
    if (!use || (state == 0 && (use->stretchMode & 2))) return;
    const LaidOutArt& item = placed_.at(use->art);
    const Art& a = *item.art;
    // States past the art's count reuse its last column.
    const int column = std::min(state, a.states - 1);
    const int sx = item.place.left + column * a.cellWidth, sy = item.place.top;
    const int midW = a.cellWidth - a.wl - a.wr, midH = a.cellHeight - a.wt - a.wb;
    // Source column / row of a destination offset along one axis.
    auto source = [](int d, int size, int low, int high, int mid, int total) {
      if (d < low) return d;
      if (d >= size - high) return total - (size - d);
      return mid > 0 ? low + (d - low) % mid : -1;
    };
    for (int y = 0; y < b.Height(); ++y)
      for (int x = 0; x < b.Width(); ++x) {
        const int u = source(x, b.Width(), a.wl, a.wr, midW, a.cellWidth);
        const int v = source(y, b.Height(), a.wt, a.wb, midH, a.cellHeight);
        // The centre is never copied, so the face from Face stays visible inside the frame.
        const bool centre = x >= a.wl && x < b.Width() - a.wr && y >= a.wt && y < b.Height() - a.wb;
        if (u < 0 || v < 0 || centre) continue;
        Masked(b.left + x, b.top + y, sx + u, sy + v, a.cellHeight);
      }
  }

  void Glyph(const std::string& section, const std::string& key, int state, int x, int y) {
    const ImageUse* use = Image(section, key);
    if (!use) throw std::runtime_error(section + " has no " + key);
    const LaidOutArt& item = placed_.at(use->art);
    const Art& a = *item.art;
    const int sx = item.place.left + std::min(state, a.states - 1) * a.cellWidth;
    for (int v = 0; v < a.cellHeight; ++v)
      for (int u = 0; u < a.cellWidth; ++u) Masked(x + u, y + v, sx + u, item.place.top + v, a.cellHeight);
  }

  void Item(const std::string& section, int state, const Box& b) {
    // Face first, so the border's mask mixes over the face rather than the canvas.
    Face(section, state, b);
    Border(section, state, b);
  }

  std::pair<int, int> GlyphSize(const std::string& section, const std::string& key) {
    const Art& a = *placed_.at(Image(section, key)->art).art;
    return {a.cellWidth, a.cellHeight};
  }

 private:
  template <class Field>
  auto Find(const std::string& section, Field field) -> decltype(field(std::declval<SkinSection>())) {
    // Returns the first value that tests true, walking parents until an empty name, or an empty
    // value if none has one. at() throws on a name with no section.
    for (std::string name = section; !name.empty();) {
      const SkinSection& s = sections_.at(name);
      if (auto value = field(s)) return value;
      name = s.parent;
    }
    return {};
  }

  // The returned pointer points into sections_, whose map nodes do not move, so it stays valid
  // while the painter lives.
  const ImageUse* Image(const std::string& section, const std::string& key) {
    for (std::string name = section; !name.empty();) {
      const SkinSection& s = sections_.at(name);
      for (const ImageUse& use : s.images)
        if (use.key == key) return &use;
      name = s.parent;
    }
    return nullptr;
  }

  void Set(int x, int y, Rgb c) {
    if (x >= 0 && y >= 0 && x < picture_.width && y < picture_.height) picture_.At(x, y) = c;
  }

  // The skin's mask mix: key pixels keep what is there.
  void Masked(int x, int y, int sx, int sy, int maskOffset) {
    if (x < 0 || y < 0 || x >= picture_.width || y >= picture_.height) return;
    const Rgb img = skin_.master.At(sx, sy);
    // Key pixels are skipped, leaving the picture as it was.
    if (img == kKey) return;
    // The mask byte lies cellHeight rows below the image pixel in the master; only its red channel
    // is read.
    const uint8_t m = skin_.master.At(sx, sy + maskOffset).r;
    picture_.At(x, y) = ThroughMask(picture_.At(x, y), img, m);
  }

  const GeneratedSkin& skin_;
  MasterPicture picture_;
  std::map<std::string, LaidOutArt> placed_;
  std::map<std::string, SkinSection> sections_;
};

// Nearest-neighbour enlargement: output (x, y) copies source (x / scale, y / scale).
MasterPicture Scaled(const MasterPicture& p, int scale) {
  MasterPicture out;
  out.width = p.width * scale;
  out.height = p.height * scale;
  out.pixels.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height));
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x) out.At(x, y) = p.At(x / scale, y / scale);
  return out;
}

}  // namespace

MasterPicture Mockup(const GeneratedSkin& skin, int scale) {
  Painter p(skin, 330, 300);

  // A window: frame, title bar with its caption buttons.
  p.Item("FORM", 1, {4, 4, 326, 296});
  p.Item("FORMTITLE", 1, {4, 4, 326, 30});
  // Caption buttons go right to left from the frame's inner right edge, 1 pixel apart, centred in
  // the title's 26 rows; a 25 x 18 glyph lands at x 322 - 26 = 296, y 4 + 4 = 8.
  int x = 326 - 4;
  for (auto [key, state] : {std::pair{"BICONCLOSE", 1}, {"BICONMAX", 0}, {"BICONMIN", 2}}) {
    const auto [w, h] = p.GlyphSize("GLOBALINFO", key);
    x -= w + 1;
    p.Glyph("GLOBALINFO", key, state, x, 4 + (26 - h) / 2);
  }
  // Buttons: normal, hot, pressed; flat speed buttons at rest and hovered.
  for (int state = 0; state < 3; ++state) p.Item("BUTTON", state, {14 + state * 92, 40, 14 + state * 92 + 84, 66});
  p.Item("SPEEDBUTTON", 0, {14, 74, 40, 98});
  p.Item("SPEEDBUTTON", 1, {44, 74, 70, 98});
  // Edits: normal and focused; a combo box with its button and arrow.
  p.Item("EDIT", 0, {80, 74, 180, 96});
  p.Item("EDIT", 1, {186, 74, 316, 96});
  p.Item("COMBOBOX", 0, {14, 104, 150, 126});
  p.Item("COMBOBTN", 1, {130, 106, 148, 124});
  p.Glyph("COMBOBOX", "GLYPHMASK", 1, 135, 110);
  // Check boxes and radio buttons in every state.
  int gx = 160;
  // A 16-pixel step for 13-pixel glyphs leaves 3 pixels between neighbours.
  for (const char* key : {"BOXUNCHECKED", "BOXCHECKED", "BOXGRAYED", "RADIOUNCHECKED", "RADIOCHECKED"}) {
    p.Glyph("GLOBALINFO", key, 0, gx, 108);
    gx += 16;
  }
  for (int state = 0; state < 3; ++state) {
    p.Glyph("GLOBALINFO", "BOXCHECKED", state, 246 + state * 16, 108);
    p.Glyph("GLOBALINFO", "SMALLCHECKED", state, 246 + state * 16, 124);
  }
  // Tabs over a page.
  p.Item("PAGECONTROL", 0, {14, 155, 200, 210});
  p.Item("TABTOP", 0, {16, 136, 70, 156});
  p.Item("TABTOP", 2, {70, 134, 130, 156});
  p.Item("TABTOP", 1, {130, 136, 184, 156});
  // A group box and a progress gauge.
  p.Item("GROUPBOX", 0, {210, 140, 316, 210});
  p.Item("GAUGE", 0, {20, 170, 190, 186});
  // The bar sits 2 pixels inside the gauge and is painted after it.
  p.Item("PROGRESSH", 0, {22, 172, 120, 184});
  // A popup menu: frame, icon column, a selected item and a separator.
  p.Item("MAINMENU", 0, {14, 218, 150, 288});
  p.Face("ICOLINE", 0, {15, 219, 36, 287});
  p.Item("MENUITEM", 1, {17, 224, 147, 242});
  p.Glyph("GLOBALINFO", "SMALLCHECKED", 2, 20, 228);
  p.Item("DIVIDERV", 0, {38, 246, 147, 254});
  // A scroll bar: buttons with arrows, track and thumb.
  p.Face("SCROLLBAR1H", 0, {160, 222, 316, 240});
  p.Item("SCROLLBTNLEFT", 1, {160, 222, 178, 240});
  p.Glyph("SCROLLBTNLEFT", "GLYPHMASK", 1, 165, 227);
  p.Item("SCROLLBTNRIGHT", 0, {298, 222, 316, 240});
  p.Glyph("SCROLLBTNRIGHT", "GLYPHMASK", 0, 303, 227);
  p.Item("SCROLLSLIDERH", 1, {200, 223, 260, 239});
  p.Glyph("SCROLLSLIDERH", "GLYPHMASK", 1, 226, 227);
  // A status bar with a divider and the size grip.
  p.Item("STATUSBAR", 0, {5, 272, 325, 295});
  p.Item("DIVIDER", 0, {200, 275, 204, 293});
  p.Glyph("GLOBALINFO", "GRIPIMAGE", 0, 312, 282);
  p.Item("COLHEADER", 0, {160, 248, 240, 266});
  p.Item("COLHEADER", 1, {240, 248, 316, 266});
  return Scaled(p.Take(), scale);
}

}  // namespace skingen
