// TFont: a logical font described by name, size, style, colour, character
// set and pitch, with its GDI font made on first use.
#pragma once

#include <cstdint>
#include <string>

#include "platform/gdi/GraphicsObjects.h"

namespace plat {

enum TFontStyle : uint8_t {
  fsBold = 1 << 0,
  fsItalic = 1 << 1,
  fsUnderline = 1 << 2,
  fsStrikeOut = 1 << 3,
};
using TFontStyles = uint8_t;

enum TFontPitch : uint8_t { fpDefault, fpVariable, fpFixed };

using TFontCharset = uint8_t;

// The console's fonts are Cyrillic unless a form says otherwise.
inline constexpr TFontCharset kDefaultFontCharset = 204;  // RUSSIAN_CHARSET
inline constexpr const char* kDefaultFontName = "Tahoma";

class TFont : public TGraphicsObject {
 public:
  // Tahoma 8 pt, Cyrillic, clWindowText, at the screen's pixels per inch.
  TFont();
  const char* ClassName() const override { return "TFont"; }
  // Takes every property; when the two fonts have different PixelsPerInch
  // the point size is kept rather than the pixel height.
  void Assign(const TPersistent* source) override;

  // ANSI text. "Default" (or empty) leaves the face to the system.
  const std::string& Name() const { return name_; }
  void SetName(const std::string& value);
  // Points, derived from Height: -MulDiv(Height, 72, PixelsPerInch).
  int Size() const;
  void SetSize(int value);
  // Pixels: negative for the character height, positive for the cell height.
  int Height() const { return height_; }
  void SetHeight(int value);
  int PixelsPerInch() const { return pixelsPerInch_; }
  // Changes only how Size maps to Height; the font does not change.
  void SetPixelsPerInch(int value) { pixelsPerInch_ = value; }
  TFontStyles Style() const { return style_; }
  void SetStyle(TFontStyles value);
  TColor Color() const { return color_; }
  void SetColor(TColor value);
  TFontCharset Charset() const { return charset_; }
  void SetCharset(TFontCharset value);
  TFontPitch Pitch() const { return pitch_; }
  void SetPitch(TFontPitch value);

  // Created on first request; owned by the font until the next change.
  HFONT Handle();
  // Takes the description of another font handle (the handle stays the
  // caller's); the colour is kept.
  void SetHandle(HFONT font);
  void AssignLogFont(const LOGFONTW& logFont);

 private:
  struct Data {
    std::string name;
    int height;
    TFontStyles style;
    TColor color;
    TFontCharset charset;
    TFontPitch pitch;
    bool operator==(const Data&) const = default;
  };
  Data Current() const { return {name_, height_, style_, color_, charset_, pitch_}; }
  void Update(const Data& data);

  std::string name_ = kDefaultFontName;
  int height_ = 0;
  int pixelsPerInch_ = 96;
  TFontStyles style_ = 0;
  TColor color_ = clWindowText;
  TFontCharset charset_ = kDefaultFontCharset;
  TFontPitch pitch_ = fpDefault;
  UniqueHfont handle_;
};

// Vertical pixels per inch of the screen, read once.
int ScreenPixelsPerInch();

}  // namespace plat
