// TFont and the GDI fonts it makes.
#include "platform/gdi/Font.h"

#include <algorithm>
#include <cwchar>
#include <utility>

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GraphicsErrors.h"
#include "platform/text/CodePage.h"

namespace plat {

// The lambda runs once per process under C++ static initialisation. A zero or negative answer from
// GetDeviceCaps falls back to 96.
int ScreenPixelsPerInch() {
  static const int ppi = [] {
    const WindowDc screen(nullptr);
    const int value = GetDeviceCaps(screen.get(), LOGPIXELSY);
    return value > 0 ? value : 96;
  }();
  return ppi;
}

// 8 pt at 96 ppi is MulDiv(8, 96, 72) = 11 (10.67 rounded). It is stored negated, so it is the
// character height, not the cell height.
TFont::TFont() : pixelsPerInch_(ScreenPixelsPerInch()) { height_ = -MulDiv(8, pixelsPerInch_, 72); }

void TFont::Assign(const TPersistent* source) {
  const auto* font = dynamic_cast<const TFont*>(source);
  if (font == nullptr) {
    TPersistent::Assign(source);
    return;
  }
  Data data = font->Current();
  // The height is recomputed from points only across densities. For example, -16 at 96 ppi is 12
  // pt, which becomes -50 at 300 ppi. Between equal densities the source's pixel height is kept
  // exactly.
  if (font->pixelsPerInch_ != pixelsPerInch_) data.height = -MulDiv(font->Size(), pixelsPerInch_, 72);
  Update(data);
}

void TFont::Update(const Data& data) {
  // An equal description returns here, so the handle stays cached and OnChange does not fire.
  if (data == Current()) return;
  // The old handle may be selected into a canvas: it goes only after the
  // listeners have heard of the change and deselected it.
  UniqueHfont old = std::move(handle_);
  name_ = data.name;
  height_ = data.height;
  style_ = data.style;
  color_ = data.color;
  charset_ = data.charset;
  pitch_ = data.pitch;
  // Changed runs while `old` still holds the previous handle. That handle is deleted only when
  // this function returns.
  Changed();
}

void TFont::SetName(const std::string& value) {
  Data d = Current();
  d.name = value;
  Update(d);
}

// Inverse of SetSize with MulDiv rounding; height -11 at 96 ppi gives 8.
int TFont::Size() const { return -MulDiv(height_, 72, pixelsPerInch_); }

void TFont::SetSize(int value) { SetHeight(-MulDiv(value, pixelsPerInch_, 72)); }

void TFont::SetHeight(int value) {
  Data d = Current();
  d.height = value;
  Update(d);
}

void TFont::SetStyle(TFontStyles value) {
  Data d = Current();
  d.style = value;
  Update(d);
}

void TFont::SetColor(TColor value) {
  Data d = Current();
  d.color = value;
  Update(d);
}

void TFont::SetCharset(TFontCharset value) {
  Data d = Current();
  d.charset = value;
  Update(d);
}

void TFont::SetPitch(TFontPitch value) {
  Data d = Current();
  d.pitch = value;
  Update(d);
}

HFONT TFont::Handle() {
  // The cached handle serves every call until Update moves it out; only then is a new one built
  // from the current fields.
  if (handle_) return handle_.get();
  LOGFONTW lf{};
  lf.lfHeight = height_;
  lf.lfWeight = (style_ & fsBold) ? FW_BOLD : FW_NORMAL;
  lf.lfItalic = (style_ & fsItalic) ? 1 : 0;
  lf.lfUnderline = (style_ & fsUnderline) ? 1 : 0;
  lf.lfStrikeOut = (style_ & fsStrikeOut) ? 1 : 0;
  lf.lfCharSet = charset_;
  lf.lfOutPrecision = OUT_DEFAULT_PRECIS;
  lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
  lf.lfQuality = DEFAULT_QUALITY;
  static constexpr BYTE kPitch[] = {DEFAULT_PITCH, VARIABLE_PITCH, FIXED_PITCH};
  // The table is indexed by TFontPitch, in its declared order.
  lf.lfPitchAndFamily = kPitch[pitch_];
  // Leaving lfFaceName zeroed lets GDI choose the face. A longer name is cut to LF_FACESIZE - 1
  // characters, so the zeroed last slot terminates it.
  if (!name_.empty() && name_ != "Default") {
    const std::u16string face = AnsiToWide(name_);
    const size_t n = std::min(face.size(), static_cast<size_t>(LF_FACESIZE - 1));
    std::copy_n(face.begin(), n, lf.lfFaceName);
  }
  // A null result from CreateFontIndirectW becomes EOutOfResources, and no handle is cached.
  handle_.reset(CheckResource(CreateFontIndirectW(&lf)));
  return handle_.get();
}

void TFont::SetHandle(HFONT font) {
  LOGFONTW lf{};
  // Any result other than a full LOGFONTW, including failure, raises before anything is changed.
  if (GetObjectW(font, sizeof(lf), &lf) != sizeof(lf)) throw EOutOfResources("Out of system resources");
  AssignLogFont(lf);
}

void TFont::AssignLogFont(const LOGFONTW& logFont) {
  Data d = Current();
  // The face name need not be zero-terminated within its LF_FACESIZE characters, so the length is
  // capped.
  const size_t len = wcsnlen(logFont.lfFaceName, LF_FACESIZE);
  d.name = WideToAnsi(std::u16string_view(reinterpret_cast<const char16_t*>(logFont.lfFaceName), len));
  d.height = logFont.lfHeight;
  // Only weights of FW_BOLD or more count as bold; lighter weights are lost here.
  d.style = static_cast<TFontStyles>((logFont.lfWeight >= FW_BOLD ? fsBold : 0) | (logFont.lfItalic ? fsItalic : 0) |
                                     (logFont.lfUnderline ? fsUnderline : 0) | (logFont.lfStrikeOut ? fsStrikeOut : 0));
  d.charset = logFont.lfCharSet;
  // Only the low four bits are read, so the family bits are ignored. Any pitch other than variable
  // or fixed maps to fpDefault.
  switch (logFont.lfPitchAndFamily & 0x0F) {
    case VARIABLE_PITCH: d.pitch = fpVariable; break;
    case FIXED_PITCH: d.pitch = fpFixed; break;
    default: d.pitch = fpDefault; break;
  }
  // A LOGFONTW has no colour, so the colour from Current() is kept.
  Update(d);
}

}  // namespace plat
