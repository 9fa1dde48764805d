/*
 * Shows the application's hints as alpha-blended layered windows. TxAlphaHints installs itself
 * into the application (hint pauses, an OnShowHint handler and the hint window class) and
 * publishes itself in g_activeHints, from which the windows read their settings. Its templates
 * pair a font with pictures whose border widths, client margins and draw modes slice them to any
 * size. A window's CalcHintRect measures the text, plain or mark-up, and picks the template
 * picture for the placement. ActivateHint then places the window, builds a 32-bit picture from the
 * skin section or the sliced template, paints the text, premultiplies it and shows it through
 * UpdateLayeredWindow, fading in when Animated.
 */
#include "skin/controls/zAlphaHints.h"

#include <algorithm>
#include <cmath>

#include "platform/io/ResourceStream.h"
#include "platform/lists/AnsiCompare.h"
#include "platform/text/CodePage.h"
#include "platform/win/Screen.h"
#include "skin/controls/xHtmlParse.h"
#include "skin/engine/SkinBgInfo.h"
#include "skin/engine/SkinMessages.h"
#include "skin/engine/xFormChange.h"
#include "skin/engine/xMaskData.h"
#include "skin/engine/xSectionItems.h"
#include "skin/engine/xSkinManager.h"
#include "skin/engine/xSkinText.h"
#include "skin/engine/zFastPixels.h"
#include "skin/engine/zRegions.h"
#include "skin/engine/zntUtils.h"

namespace skin {

namespace {

// Tag -98 keeps a component out of the skin library's hands.
constexpr intptr_t kLeaveAloneTag = -98;
// Text wraps at this width, whatever width the application allows.
constexpr int kHintTextWidth = 120;
// A hint above its point in the template look stands this much higher
// still, clear of the cursor.
constexpr int kAboveLift = 16;
// A fade shows kFadeSteps alpha values kFadeStepMs apart, about 12 × 8 = 96 ms of sleeping on the
// calling thread, plus the time the updates take.
constexpr int kFadeSteps = 12;
constexpr DWORD kFadeStepMs = 8;
constexpr plat::TColor kRegionKey = 0xFF00FE;  // $FF00FE: the region's cut-out colour

// Set by UpdateHintClass to the component that currently supplies the hint window; the windows and
// UsesSkin read their settings through it, and it is null while no component is active.
TxAlphaHints* g_activeHints = nullptr;

// A 32-bit top-down DIB of the given size, every pixel 0.
std::unique_ptr<plat::TBitmap> NewBitmap32(int width, int height) {
  // Every byte is zeroed, alpha included, so any pixel nothing is drawn on stays fully transparent
  // in the layered picture.
  auto bitmap = std::make_unique<plat::TBitmap>();
  bitmap->SetPixelFormat(plat::pf32bit);
  bitmap->SetSize(width, height);
  TzFast32 pixels = TzFast32::Of(*bitmap);
  for (int y = 0; y < pixels.Height; ++y) std::fill_n(pixels.Row(y), static_cast<size_t>(pixels.Width) * 4, 0);
  return bitmap;
}

// The contents are left as SetSize makes them; callers draw over all of it.
std::unique_ptr<plat::TBitmap> NewBitmap24Sized(int width, int height) {
  auto bitmap = std::make_unique<plat::TBitmap>();
  bitmap->SetPixelFormat(plat::pf24bit);
  bitmap->SetSize(width, height);
  return bitmap;
}

// The mark-up draws through a canvas: its font is the canvas font.
class CanvasMarkupSurface : public MarkupSurface {
 public:
  explicit CanvasMarkupSurface(plat::TCanvas& canvas) : canvas_(canvas) {}
  // Translates between the canvas font and the mark-up's font record: names cross between ANSI and
  // UTF-16, and SetFont touches only bold and italic, keeping any other style bits.
  MarkupFont Font() const override {
    plat::TFont& f = canvas_.Font();
    return {plat::AnsiToWide(f.Name()), f.Size(), static_cast<uint32_t>(f.Color()),
            (f.Style() & plat::fsBold) != 0, (f.Style() & plat::fsItalic) != 0};
  }
  void SetFont(const MarkupFont& font) override {
    plat::TFont& f = canvas_.Font();
    f.SetName(plat::WideToAnsi(font.Name));
    f.SetSize(font.Size);
    f.SetColor(static_cast<plat::TColor>(font.Color));
    plat::TFontStyles style = f.Style() & ~(plat::fsBold | plat::fsItalic);
    if (font.Bold) style |= plat::fsBold;
    if (font.Italic) style |= plat::fsItalic;
    f.SetStyle(style);
  }
  int TextWidth(std::u16string_view text) override { return canvas_.TextWidth(text); }
  int TextHeight(std::u16string_view text) override { return canvas_.TextHeight(text); }
  void PutText(int x, int y, std::u16string_view text) override { canvas_.TextOut(x, y, text); }

 private:
  plat::TCanvas& canvas_;
};

// Colour channels scaled by alpha, as UpdateLayeredWindow wants them.
void Premultiply(plat::TBitmap& bitmap) {
  // Rounds to nearest: a channel of 200 at alpha 128 becomes (200·128 + 127)/255 = 100. Pixels at
  // alpha 255 are left as they are, and those at alpha 0 become black.
  TzFast32 pixels = TzFast32::Of(bitmap);
  for (int y = 0; y < pixels.Height; ++y) {
    uint8_t* p = pixels.Row(y);
    for (int x = 0; x < pixels.Width; ++x, p += 4) {
      const int a = p[3];
      if (a == 255) continue;
      for (int c = 0; c < 3; ++c) p[c] = static_cast<uint8_t>((p[c] * a + 127) / 255);
    }
  }
}

// A memory DC holding a bitmap while it lives.
class SelectedBitmapDc {
 public:
  // The DC is compatible with the screen; the destructor puts back the DC's first bitmap before
  // deleting it, so the caller's bitmap is not left selected.
  explicit SelectedBitmapDc(HBITMAP bitmap) : dc_(CreateCompatibleDC(nullptr)) {
    if (dc_ && bitmap) previous_ = SelectObject(dc_, bitmap);
  }
  ~SelectedBitmapDc() {
    if (previous_) SelectObject(dc_, previous_);
    if (dc_) DeleteDC(dc_);
  }
  SelectedBitmapDc(const SelectedBitmapDc&) = delete;
  SelectedBitmapDc& operator=(const SelectedBitmapDc&) = delete;
  HDC get() const { return dc_; }

 private:
  HDC dc_;
  HGDIOBJ previous_ = nullptr;
};

// Text is drawn as wide as it was measured, so its lines break where they
// did then: a rectangle just as wide as the widest line may break it again.
plat::TRect WrapWidthRect(const plat::TRect& r) {
  // Widens a narrower rectangle to the wrap width around its centre: 80 wide grows by 40, 20 on
  // each side; 81 wide grows by 39, 19 on the left and 20 on the right.
  if (r.Width() >= kHintTextWidth) return r;
  const int grow = kHintTextWidth - r.Width();
  return plat::Rect(r.Left - grow / 2, r.Top, r.Right + grow - grow / 2, r.Bottom);
}

plat::TRect ToRect(const HintRect& r) { return plat::Rect(r.Left, r.Top, r.Right, r.Bottom); }
HintRect ToHintRect(const plat::TRect& r) { return {r.Left, r.Top, r.Right, r.Bottom}; }

}  // namespace

// ---- Template pictures ----

void TzBordersSizes::Set(HintSide side, int value) {
  // Each change reaches the owner's Changed, so the component's OnTemplatesChanged hears of it.
  values_.Set(side, value, owner_.ImageWidth(), owner_.ImageHeight());
  owner_.Changed();
}

void TzBorderDrawModes::Set(Part part, TzBorderDrawMode mode) {
  modes_[part] = mode;
  owner_.Changed();
}

TzHintImage::TzHintImage(TzHintTemplate& owner) : owner_(owner) {}

// Loading a picture resets both the border widths and the client margins to (size - 1)/2 per axis,
// so a 31×21 picture gives 15 and 10, and any fixed values must be set after it. Fully transparent
// pixels of a 32-bit picture get colour 0, the value a premultiplied pixel of alpha 0 holds.
void TzHintImage::SetImage(const TPNGGraphic& picture) {
  image_.Assign(&picture);
  const int halfW = (ImageWidth() - 1) / 2, halfH = (ImageHeight() - 1) / 2;
  bordersWidths_.Reset(halfH, halfW, halfH, halfW);
  clientMargins_.Reset(halfH, halfW, halfH, halfW);
  if (!image_.Empty() && image_.PixelFormat() == plat::pf32bit) {
    TzFast32 pixels = TzFast32::Of(image_);
    for (int y = 0; y < pixels.Height; ++y) {
      uint8_t* p = pixels.Row(y);
      for (int x = 0; x < pixels.Width; ++x, p += 4)
        if (p[3] == 0) p[0] = p[1] = p[2] = 0;
    }
  }
  Changed();
}

void TzHintImage::LoadImage(plat::TStream& png) {
  TPNGGraphic picture;
  picture.LoadFromStream(png);
  SetImage(picture);
}

// Templates with no owner, such as the default one, notify nobody.
void TzHintImage::Changed() {
  if (TxAlphaHints* hints = owner_.Owner()) hints->TemplatesChanged();
}

TzHintTemplate::TzHintTemplate(TxAlphaHints* owner) : owner_(owner) {}

TzHintTemplate& DefaultHintTemplate() {
  // Built once, on first use. A missing or unreadable picture leaves the template without one, and
  // the fixed border widths, margins and stretch modes are set after the load because SetImage
  // resets them.
  static const std::unique_ptr<TzHintTemplate> made = [] {
    auto t = std::make_unique<TzHintTemplate>(nullptr);
    try {
      plat::TResourceStream png(nullptr, "SKHINT", reinterpret_cast<const wchar_t*>(RT_RCDATA));
      t->ImageDefault.LoadImage(png);
    } catch (const std::exception&) {
      // No picture carried (or an unreadable one): hints show without a background.
    }
    TzHintImage& image = t->ImageDefault;
    image.BordersWidths().Reset(7, 7, 15, 15);
    image.ClientMargins().Reset(7, 11, 14, 15);
    for (int part = 0; part < 5; ++part)
      image.BorderDrawModes().Set(static_cast<TzBorderDrawModes::Part>(part), dmStretch);
    return t;
  }();
  return *made;
}

TxAlphaHints* ActiveHints() { return g_activeHints; }

// Adds the template, loads its picture, sets its margins, borders and font, and makes it the
// current template by name; only a missing resource is caught, so any other load error reaches the
// caller.
TzHintTemplate& AddLngHintTemplate(TxAlphaHints& hints) {
  TzHintTemplate& t = hints.AddTemplate();
  t.Name = "LngHint";
  try {
    plat::TResourceStream png(nullptr, "LNGHINT", reinterpret_cast<const wchar_t*>(RT_RCDATA));
    t.ImageDefault.LoadImage(png);
  } catch (const plat::EResNotFound&) {
    // No picture carried: the hints show on no background.
  }
  // After the picture, which resets them.
  TzHintImage& image = t.ImageDefault;
  image.ClientMargins().SetTop(16);
  image.ClientMargins().SetLeft(21);
  image.ClientMargins().SetBottom(34);
  image.ClientMargins().SetRight(33);
  image.BordersWidths().SetTop(21);
  image.BordersWidths().SetLeft(27);
  image.BordersWidths().SetBottom(38);
  image.BordersWidths().SetRight(32);
  t.Font().SetName("Tahoma");
  t.Font().SetSize(8);
  hints.SetTemplateName(t.Name);
  return t;
}

// ---- The component ----

TxAlphaHints::TxAlphaHints(plat::TComponent* owner) : plat::TComponent(owner) {
  // The measuring canvas works on a 24-bit bitmap, which MeasureCommon makes at least 1×1 before
  // use.
  measureBitmap_.SetPixelFormat(plat::pf24bit);
  // Built in code outside a loading form, it starts working at once.
  if (!(ComponentState() & plat::csLoading)) Install();
}

TxAlphaHints::~TxAlphaHints() {
  // destroying_ is set first, so UpdateHintClass takes its plain branch and does not publish this
  // component again.
  destroying_ = true;
  // The installed hooks are removed: the application's handler no longer points at this object,
  // and the plain hint class returns.
  if (!LeftAlone()) {
    plat::Application().OnShowHint = nullptr;
    plat::Application().HintWindowClass = [](plat::TComponent* o) { return new plat::THintWindow(o); };
  }
  UpdateHintClass();
}

// A component at design time, or one tagged -98, never touches the application.
bool TxAlphaHints::LeftAlone() const {
  return (ComponentState() & plat::csDesigning) || Tag() == kLeaveAloneTag;
}

void TxAlphaHints::Loaded() {
  plat::TComponent::Loaded();
  Install();
}

void TxAlphaHints::Install() {
  // An empty section name falls back to HINT.
  if (skinSection_.empty()) skinSection_ = "HINT";
  if (!LeftAlone()) {
    plat::TApplication& app = plat::Application();
    app.SetHintHidePause(pauseHide_);
    // -1 in X marks that no position is stored, so GetHintPos uses the cursor until
    // ShowHintHandler records one.
    hintPos_ = {-1, -1};
    app.SetHintPause(500);
    app.SetHintShortPause(200);
    // The handler captures this; the destructor clears it again unless the component was left
    // alone.
    app.OnShowHint = [this](std::u16string& hintStr, bool& canShow, plat::THintInfo& info) {
      ShowHintHandler(hintStr, canShow, info);
    };
  }
  UpdateHintClass();
}

void TxAlphaHints::UpdateHintClass() {
  if (LeftAlone()) return;
  plat::TApplication& app = plat::Application();
  // The layered class is used only when the component is active, the system supports layered
  // windows and the component is not being destroyed.
  if (active_ && LayeredWindowsSupported() && !destroying_) {
    g_activeHints = this;
    app.HintWindowClass = [](plat::TComponent* o) { return new TzPngHintWindow(o); };
  } else {
    // While destroying, the global is cleared only when it points here, so another component that
    // took over keeps it.
    if (g_activeHints == this || !destroying_) g_activeHints = nullptr;
    app.HintWindowClass = [](plat::TComponent* o) { return new plat::THintWindow(o); };
  }
}

void TxAlphaHints::SetActive(bool value) {
  active_ = value;
  UpdateHintClass();
}

void TxAlphaHints::SetPauseHide(int value) {
  pauseHide_ = value;
  if (!LeftAlone()) plat::Application().SetHintHidePause(value);
}

TzHintTemplate& TxAlphaHints::AddTemplate() {
  // The new template may bear the chosen name, so the index is resolved again.
  templates_.push_back(std::make_unique<TzHintTemplate>(this));
  SetTemplateName(templateName_);  // a new template may be the one named
  return *templates_.back();
}

void TxAlphaHints::SetTemplateName(const std::string& value) {
  templateName_ = value;
  // The first template whose name matches, ignoring case, wins; with no match the index is -1 and
  // the windows use the default template.
  templateIndex_ = -1;
  for (size_t i = 0; i < templates_.size(); ++i) {
    if (plat::SameAnsiText(templates_[i]->Name, value)) {
      templateIndex_ = static_cast<int>(i);
      break;
    }
  }
}

void TxAlphaHints::AssignTo(TxAlphaHints& target) const {
  // The target's own templates are dropped first. Each picture is copied before its borders,
  // margins and modes, since SetImage would reset them, and the name is resolved once all the
  // templates exist.
  target.templates_.clear();
  for (const auto& source : templates_) {
    TzHintTemplate& copy = target.AddTemplate();
    copy.Name = source->Name;
    copy.Font().Assign(&source->Font());
    const TzHintImage* from[] = {&source->ImageDefault, &source->Img_LeftBottom, &source->Img_RightBottom,
                                 &source->Img_RightTop};
    TzHintImage* to[] = {&copy.ImageDefault, &copy.Img_LeftBottom, &copy.Img_RightBottom, &copy.Img_RightTop};
    for (int i = 0; i < 4; ++i) {
      to[i]->SetImage(const_cast<TzHintImage*>(from[i])->Image());
      const HintBorders& w = from[i]->BordersWidths().Values();
      const HintBorders& m = from[i]->ClientMargins().Values();
      to[i]->BordersWidths().Reset(w.Side[0], w.Side[1], w.Side[2], w.Side[3]);
      to[i]->ClientMargins().Reset(m.Side[0], m.Side[1], m.Side[2], m.Side[3]);
      for (int part = 0; part < 5; ++part) {
        const auto p = static_cast<TzBorderDrawModes::Part>(part);
        to[i]->BorderDrawModes().Set(p, from[i]->BorderDrawModes().Get(p));
      }
    }
  }
  target.SetTemplateName(templateName_);
  target.animated_ = animated_;
  target.hintPlacement_ = hintPlacement_;
  target.htmlMode_ = htmlMode_;
  target.SetPauseHide(pauseHide_);
  target.skinSection_ = skinSection_;
  target.useSkinData_ = useSkinData_;
}

bool TxAlphaHints::UsesSkin() {
  // Drawing from the skin needs an active component with skin data enabled, a non-empty section
  // name, an active default manager and that section present in it.
  TxAlphaHints* hints = g_activeHints;
  TxSkinManager* manager = DefaultManager();
  return hints && manager && hints->useSkinData_ && !hints->skinSection_.empty() && manager->Active() &&
         manager->SectionIndexOf(hints->skinSection_) >= 0;
}

void TxAlphaHints::TemplatesChanged() {
  // notifying_ blocks re-entry when the handler itself changes a template; it is cleared on an
  // exception before the exception is rethrown.
  if (notifying_ || (ComponentState() & plat::csLoading) || !OnTemplatesChanged) return;
  notifying_ = true;
  try {
    OnTemplatesChanged(*this);
  } catch (...) {
    notifying_ = false;
    throw;
  }
  notifying_ = false;
}

void TxAlphaHints::ShowHintHandler(std::u16string& hintStr, bool& canShow, plat::THintInfo& info) {
  // The application's chosen position is stored first.
  hintPos_ = info.HintPos;
  if (OnShowHint) {
    const plat::TPoint before = info.HintPos;
    // The component's frame is handed to the handler for the call and taken back afterwards,
    // whatever pointer the handler leaves behind.
    plat::TWinControl* frame = hintFrame_.release();
    OnShowHint(hintStr, canShow, info, frame);
    hintFrame_.reset(frame);
    // Only a handler that moves both coordinates overrides the stored position; a move on one axis
    // alone keeps the application's position.
    if (info.HintPos.X != before.X && info.HintPos.Y != before.Y) hintPos_ = info.HintPos;
  }
  // Every hint of the application shows in this component's window, also
  // those whose control asks for a window of its own.
  if (g_activeHints == this) {
    info.HintWindowClass = [](plat::TComponent* o) { return new TzPngHintWindow(o); };
    info.HintWindowClassName = "TzPngHintWindow";
  }
}

// ---- The window ----

TzCustomHintWindow::TzCustomHintWindow(plat::TComponent* owner) : plat::THintWindow(owner) {}

TzCustomHintWindow::~TzCustomHintWindow() = default;

void TzCustomHintWindow::CreateParams(plat::TCreateParams& params) {
  plat::THintWindow::CreateParams(params);
  // No window border is drawn: the edge comes from the skin or template picture.
  params.Style &= ~static_cast<DWORD>(WS_BORDER);
}

void TzCustomHintWindow::WndProc(plat::TMessage& message) {
  switch (message.Msg) {
    // The layered picture covers the whole window, so background erasing is skipped.
    case WM_ERASEBKGND: message.Result = 1; return;
    case WM_NCPAINT:
      // With an active component, non-client painting only refreshes the window region.
      if (ActiveHints()) {
        UpdateRegion();
        message.Result = 1;
        return;
      }
      break;
    case SM_SKINCMD:
      // A child asking whether the background is textured gets 1, and the message still reaches
      // the base class; a background request is answered with content_ at offset 0, 0 while
      // content_ exists.
      if (HIWORD(message.WParam) == SMC_ISBGTEXTURED) {
        if (message.LParam) *reinterpret_cast<LPARAM*>(message.LParam) = 1;
      } else if (HIWORD(message.WParam) == SMC_GETBG && content_) {
        auto* info = reinterpret_cast<TSkinBgInfo*>(message.LParam);
        if (info) {
          info->Bitmap = content_.get();
          info->OffsetX = info->OffsetY = 0;
          info->Kind = kBgBitmap;
        }
        return;
      }
      break;
    default: break;
  }
  plat::THintWindow::WndProc(message);
}

int TzCustomHintWindow::SkinBorderWidth(HintSide side) const {
  TxSkinManager* manager = DefaultManager();
  // Width order: the mask's single BorderWidth, then the side's own width, then a share of the
  // mask rectangle. A 60-wide rectangle with ImageCount 1 gives 60/(1·3) = 20, and a top or bottom
  // side divides the height by (MaskType + 1)·3. Without a valid mask the width is 0.
  if (!manager || !manager->IsValidMaskIndex(borderIndex_)) return 0;
  const TxMaskData& mask = manager->Tables().Masks[static_cast<size_t>(borderIndex_)];
  if (mask.BorderWidth >= 1) return mask.BorderWidth;
  const int own = side == kHintLeft ? mask.WL : side == kHintTop ? mask.WT : side == kHintRight ? mask.WR : mask.WB;
  if (own >= 1) return own;
  if (side == kHintLeft || side == kHintRight)
    return mask.ImageCount > 0 ? mask.R.Width() / (mask.ImageCount * 3) : 0;
  return mask.R.Height() / ((mask.MaskType + 1) * 3);
}

plat::TRect TzCustomHintWindow::MeasureCommon(const std::u16string& hint) {
  TxAlphaHints* hints = ActiveHints();
  if (!hints) return {};
  const bool skinLook = TxAlphaHints::UsesSkin();
  if (skinLook) {
    TxSkinManager* manager = DefaultManager();
    // The section indexes are looked up again on each measure and kept for painting; a section
    // that is not found falls back to EDIT.
    sectionIndex_ = manager->SectionIndexOf(hints->SkinSection());
    std::string section = hints->SkinSection();
    if (sectionIndex_ < 0) {
      section = "EDIT";
      sectionIndex_ = manager->SectionIndexOf(section);
    }
    borderIndex_ = manager->MaskIndexOfExact(section, "BORDERSMASK");
    textureIndex_ = manager->TextureIndexOf(sectionIndex_, section, "PATTERN");
  }
  // A hint frame is shown at its own size, and no text is measured.
  if (const plat::TWinControl* frame = hints->HintFrame())
    return plat::Rect(0, 0, frame->Width(), frame->Height());
  plat::TBitmap& measure = hints->MeasureBitmap();
  // The canvas needs a bitmap of at least 1×1 to measure on.
  if (measure.Width() < 1 || measure.Height() < 1) measure.SetSize(1, 1);
  plat::TCanvas& canvas = measure.Canvas();
  if (skinLook) canvas.Font().Assign(&plat::Screen().HintFont());
  // DT_CALCRECT with DT_WORDBREAK wraps at kHintTextWidth and sets the height; mark-up reports its
  // own size instead.
  plat::TRect r = plat::Rect(0, 0, kHintTextWidth, 0);
  if (hints->HTMLMode()) {
    CanvasMarkupSurface surface(canvas);
    TxHtml html;
    html.Init(surface, hint, 0, 0);
    const MarkupSize size = html.Render();
    r = plat::Rect(0, 0, size.Width, size.Height);
  } else {
    canvas.TextRect(r, hint, DT_CALCRECT | DT_NOPREFIX | DT_WORDBREAK | DT_VCENTER | DT_CENTER);
  }
  if (skinLook) {
    // Skin hints add both borders plus 4 pixels of padding on each side, the same inset
    // PaintContent uses.
    r.Right += SkinBorderWidth(kHintLeft) + SkinBorderWidth(kHintRight) + 8;
    r.Bottom += SkinBorderWidth(kHintTop) + SkinBorderWidth(kHintBottom) + 8;
  }
  return r;
}

// The application's maxWidth is ignored: text always wraps at kHintTextWidth.
plat::TRect TzCustomHintWindow::CalcHintRect(int /*maxWidth*/, const std::u16string& hint) {
  return MeasureCommon(hint);
}

void TzCustomHintWindow::GetHintPos(plat::TPoint& p) {
  TxAlphaHints* hints = ActiveHints();
  if (hints && hints->HintPos().X != -1) {
    p = hints->HintPos();
    return;
  }
  POINT cursor{};
  GetCursorPos(&cursor);
  p = {cursor.x, cursor.y};
}

void TzCustomHintWindow::ActivateHint(const plat::TRect& rect, const std::u16string& hint) {
  TxAlphaHints* hints = ActiveHints();
  if (!hints) return;
  const bool skinLook = TxAlphaHints::UsesSkin();
  HandleNeeded();
  // The drop shadow is a class style, so each hint sets or clears it for the whole window class;
  // it is on only for skin hints.
  const ULONG_PTR classStyle = GetClassLongPtrW(Handle(), GCL_STYLE);
  const bool shadow = skinLook && LayeredWindowsSupported();
  SetClassLongPtrW(Handle(), GCL_STYLE, shadow ? classStyle | CS_DROPSHADOW : classStyle & ~ULONG_PTR{CS_DROPSHADOW});

  SetText(hint);
  // A fixed position is used only when neither of its coordinates is 0; otherwise GetHintPos
  // supplies one.
  plat::TPoint p = fixedPos_;
  if (p.X == 0 || p.Y == 0) GetHintPos(p);
  HintRect r{p.X, p.Y, p.X + rect.Width(), p.Y + rect.Height()};
  // PlaceHint may move the rectangle to keep it on the screen, and it reports which way the hint
  // lies from its point.
  placement_ = PlaceHint(r, p.X, p.Y, hints->HintPlacement(), plat::Screen().Width(), plat::Screen().Height());
  if (!skinLook && (placement_ == kHintAboveRight || placement_ == kHintAboveLeft)) {
    r.Top -= kAboveLift;
    r.Bottom -= kAboveLift;
  }
  // The measuring bitmap takes the hint's size.
  hints->MeasureBitmap().SetSize(r.Width(), r.Height());
  SetBounds(r.Left, r.Top, r.Width(), r.Height());

  if (!LayeredWindowsSupported()) return;  // the component never installs this window then
  SetWindowPos(Handle(), HWND_TOPMOST, r.Left, r.Top, r.Width(), r.Height(), SWP_NOACTIVATE);
  // PrepareLayered fills layered_; when it leaves layered_ null, nothing is shown.
  PrepareLayered(r.Width(), r.Height());
  if (!layered_) return;
  Premultiply(*layered_);
  SetWindowLongPtrW(Handle(), GWL_EXSTYLE, GetWindowLongPtrW(Handle(), GWL_EXSTYLE) | WS_EX_LAYERED);

  HDC screen = GetDC(nullptr);
  {
    SelectedBitmapDc source(layered_->Handle());
    SIZE size{r.Width(), r.Height()};
    POINT origin{0, 0};
    // Each update pushes the whole premultiplied picture with a constant alpha on top of its
    // per-pixel alpha, and remembers that alpha.
    auto update = [&](int alpha) {
      BLENDFUNCTION blend{AC_SRC_OVER, 0, static_cast<BYTE>(alpha), AC_SRC_ALPHA};
      UpdateLayeredWindowAddress()(Handle(), screen, nullptr, &size, source.get(), &origin, 0, &blend, ULW_ALPHA);
      alpha_ = alpha;
    };
    fadeAlphas_.clear();
    if (hints->Animated() && IsWinXPOrLater()) {
      // Skin hints fade to a final alpha derived from their section's transparency, and template
      // hints pass transparency 0. The window is shown at alpha 0 and raised step by step,
      // stopping early if it is being destroyed.
      int transparency = 0;
      if (skinLook && sectionIndex_ >= 0)
        transparency = DefaultManager()->Tables().Sections[static_cast<size_t>(sectionIndex_)].Transparency;
      const int finalAlpha = HintFinalAlpha(transparency);
      update(0);
      fadeAlphas_.push_back(0);
      ShowWindow(Handle(), SW_SHOWNOACTIVATE);
      RedrawWindow(Handle(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_NOERASE);
      for (int step = 1; step <= kFadeSteps; ++step) {
        if (ComponentState() & plat::csDestroying) break;
        update(HintFadeAlpha(finalAlpha, step, kFadeSteps));
        fadeAlphas_.push_back(alpha_);
        Sleep(kFadeStepMs);
      }
    } else {
      update(255);
      fadeAlphas_.push_back(255);
      ShowWindow(Handle(), SW_SHOWNOACTIVATE);
    }
  }
  ReleaseDC(nullptr, screen);
  // The picture now lives in the layered window, so the bitmap is freed.
  layered_.reset();
  SetVisible(true);
  // X goes back to -1, so the next hint uses the cursor unless a position is recorded again.
  hints->SetHintPos({-1, hints->HintPos().Y});
}

std::unique_ptr<plat::TBitmap> TzCustomHintWindow::MakeMaskBitmap() {
  TxAlphaHints* hints = ActiveHints();
  // With no skin look there is no mask, and the window keeps no region.
  if (!hints || !TxAlphaHints::UsesSkin()) return nullptr;
  auto bitmap = NewBitmap24Sized(Width(), Height());
  // Pixels the section leaves undrawn keep the key colour and become holes.
  bitmap->Canvas().Brush().SetColor(kRegionKey);
  bitmap->Canvas().FillRect(plat::Rect(0, 0, Width(), Height()));
  DrawSectionItemByIndexes(sectionIndex_, borderIndex_, textureIndex_, -1, hints->SkinSection(), EmptyCacheInfo, true,
                           0, plat::Rect(0, 0, Width(), Height()), {0, 0}, bitmap.get(), DefaultManager());
  // Key-coloured pixels become the holes (white), all others black.
  TzFast24 pixels = TzFast24::Of(*bitmap);
  for (int y = 0; y < pixels.Height; ++y) {
    uint8_t* p = pixels.Row(y);
    for (int x = 0; x < pixels.Width; ++x, p += 3) {
      const bool key = p[0] == 0xFE && p[1] == 0x00 && p[2] == 0xFF;
      p[0] = p[1] = p[2] = key ? 0xFF : 0x00;
    }
  }
  return bitmap;
}

void TzCustomHintWindow::UpdateRegion() {
  if (!HandleAllocated()) return;
  std::unique_ptr<plat::TBitmap> mask = MakeMaskBitmap();
  // A null region removes any region the window had; after a successful call the system owns the
  // region, so it is not deleted here.
  HRGN region = mask ? MakeBitmapRegion(*mask, plat::clWhite) : nullptr;
  SetWindowRgn(Handle(), region, TRUE);  // the window owns the region now
}

std::unique_ptr<plat::TBitmap> TzCustomHintWindow::MakeBackground() {
  TxAlphaHints* hints = ActiveHints();
  auto bitmap = NewBitmap24Sized(Width(), Height());
  if (hints)
    DrawSectionItemByIndexes(sectionIndex_, borderIndex_, textureIndex_, -1, hints->SkinSection(), EmptyCacheInfo,
                             true, 0, plat::Rect(0, 0, Width(), Height()), {0, 0}, bitmap.get(), DefaultManager());
  PaintContent(*bitmap);
  return bitmap;
}

void TzCustomHintWindow::PrepareLayered(int width, int height) {
  // In the skin look, holes from the mask become fully transparent black, and every other pixel
  // takes the background's colour at full alpha; content_ is released after the copy.
  alpha_ = 255;
  layered_ = NewBitmap32(width, height);
  UpdateRegion();
  std::unique_ptr<plat::TBitmap> mask = MakeMaskBitmap();
  content_ = MakeBackground();
  TzFast32 out = TzFast32::Of(*layered_);
  TzFast24 background = TzFast24::Of(*content_);
  TzFast24 holes = mask ? TzFast24::Of(*mask) : TzFast24();
  for (int y = 0; y < out.Height; ++y) {
    uint8_t* o = out.Row(y);
    const uint8_t* b = background.Row(y);
    // Only the first byte of a mask pixel is tested, since the mask holds only black and white.
    const uint8_t* h = mask ? holes.Row(y) : nullptr;
    for (int x = 0; x < out.Width; ++x, o += 4, b += 3) {
      if (h && h[x * 3] == 0xFF) {
        o[0] = o[1] = o[2] = o[3] = 0;
      } else {
        o[0] = b[0];
        o[1] = b[1];
        o[2] = b[2];
        o[3] = 255;
      }
    }
  }
  content_.reset();
}

plat::TRect TzCustomHintWindow::GetContentRect() { return plat::Rect(0, 0, Width(), Height()); }

void TzCustomHintWindow::DrawMarkup(plat::TCanvas& canvas, const plat::TRect& r) {
  CanvasMarkupSurface surface(canvas);
  TxHtml html;
  html.Init(surface, Text(), r.Left, r.Top);
  html.Render();
}

void TzCustomHintWindow::PaintContent(plat::TBitmap& bitmap) {
  TxAlphaHints* hints = ActiveHints();
  if (!hints) return;
  plat::TRect r = GetContentRect();
  // A hint frame is taken out of the component, reparented into this window and copied into the
  // picture only while the default manager is active.
  if (hints->HintFrame()) {
    std::unique_ptr<plat::TWinControl> frame = hints->TakeHintFrame();
    frame->SetVisible(false);
    frame->SetBounds(r.Left, r.Top, frame->Width(), frame->Height());
    frame->SetParent(this);
    TxSkinManager* manager = DefaultManager();
    if (manager && manager->Active()) {
      frame->SetVisible(true);
      auto picture = NewBitmap24Sized(frame->Width(), frame->Height());
      PaintControlTreeToBitmap(*picture, frame.get());
      BitBlt(bitmap.Canvas().Handle(), r.Left, r.Top, frame->Width(), frame->Height(), picture->Canvas().Handle(), 0,
             0, SRCCOPY);
    }
    return;  // the frame goes with `frame`
  }
  const bool skinLook = TxAlphaHints::UsesSkin();
  plat::TCanvas& canvas = bitmap.Canvas();
  if (skinLook) {
    // Skin text sits inside the borders plus 4 pixels, matching the padding MeasureCommon added;
    // template text sits inside the image's client margins.
    r = plat::Rect(r.Left + SkinBorderWidth(kHintLeft) + 4, r.Top + SkinBorderWidth(kHintTop) + 4,
                   r.Right - SkinBorderWidth(kHintRight) - 4, r.Bottom - SkinBorderWidth(kHintBottom) - 4);
    canvas.Font().Assign(&plat::Screen().HintFont());
  } else if (currentImage_) {
    const TzBordersSizes& m = currentImage_->ClientMargins();
    r = plat::Rect(r.Left + m.Left(), r.Top + m.Top(), r.Right - m.Right(), r.Bottom - m.Bottom());
  }
  // A clear brush leaves the background under the text.
  canvas.Brush().SetStyle(plat::bsClear);
  if (hints->HTMLMode()) {
    // Mark-up in a skin hint starts from the section's first font colour.
    if (skinLook && sectionIndex_ >= 0)
      canvas.Font().SetColor(DefaultManager()->Tables().Sections[static_cast<size_t>(sectionIndex_)].FontColor[0]);
    DrawMarkup(canvas, r);
  } else if (skinLook) {
    // Both plain branches widen the rectangle back to the wrap width, so lines break where
    // measuring broke them.
    DrawSectionText(canvas, Text().c_str(), true, WrapWidthRect(r), DT_CENTER | DT_WORDBREAK | DT_EXPANDTABS, sectionIndex_, false,
                    DefaultManager());
  } else {
    plat::TRect text = WrapWidthRect(r);
    canvas.TextRect(text, Text(), DT_CENTER | DT_WORDBREAK | DT_NOPREFIX);
  }
}

// ---- The template look ----

plat::TRect TzPngHintWindow::CalcHintRect(int maxWidth, const std::u16string& hint) {
  // In the template look, the current template is the named one, or the default when the index is
  // out of range, and its font goes on the measuring canvas before the text is measured.
  TxAlphaHints* hints = ActiveHints();
  if (!hints) return {};
  const bool skinLook = TxAlphaHints::UsesSkin();
  if (!skinLook) {
    const int index = hints->TemplateIndex();
    currentTemplate_ = index >= 0 && index < hints->TemplateCount() ? &hints->Templates(index) : &DefaultHintTemplate();
    hints->MeasureBitmap().Canvas().Font().Assign(&currentTemplate_->Font());
  }
  const plat::TRect text = TzCustomHintWindow::CalcHintRect(maxWidth, hint);
  if (skinLook) return text;

  // The default picture's margins give a first size, which is placed to learn the direction. A
  // direction with its own non-empty picture swaps that picture in, and the size is grown again
  // with its margins, which may differ.
  currentImage_ = &currentTemplate_->ImageDefault;
  const HintRect grown = GrowHintRect(ToHintRect(text), currentImage_->ClientMargins().Values(),
                                      currentImage_->ImageWidth(), currentImage_->ImageHeight());
  plat::TPoint p = fixedPos_;
  if (p.X == 0 || p.Y == 0) GetHintPos(p);
  HintRect placed{p.X, p.Y, p.X + grown.Width(), p.Y + grown.Height()};
  const uint8_t placement =
      PlaceHint(placed, p.X, p.Y, hints->HintPlacement(), plat::Screen().Width(), plat::Screen().Height());
  TzHintImage* byPlacement = placement == kHintAboveRight   ? &currentTemplate_->Img_LeftBottom
                             : placement == kHintBelowLeft ? &currentTemplate_->Img_RightTop
                             : placement == kHintAboveLeft ? &currentTemplate_->Img_RightBottom
                                                           : nullptr;
  if (byPlacement && !byPlacement->Empty()) currentImage_ = byPlacement;
  return ToRect(GrowHintRect(ToHintRect(text), currentImage_->ClientMargins().Values(), currentImage_->ImageWidth(),
                             currentImage_->ImageHeight()));
}

void TzPngHintWindow::PrepareLayered(int width, int height) {
  if (TxAlphaHints::UsesSkin()) {
    TzCustomHintWindow::PrepareLayered(width, height);
    return;
  }
  // Template hints take their shape from the picture's alpha, so any window region is removed.
  if (HandleAllocated()) SetWindowRgn(Handle(), nullptr, TRUE);
  layered_ = NewBitmap32(width, height);
  // The picture is sliced to the window's size: the border widths give the fixed edges, and the
  // draw modes set how each edge and the centre are filled. With no picture the bitmap stays fully
  // transparent.
  if (currentTemplate_ && currentImage_ && !currentImage_->Empty()) {
    const TzBordersSizes& w = currentImage_->BordersWidths();
    const TzBorderDrawModes& m = currentImage_->BorderDrawModes();
    TzHintImage& image = *currentImage_;
    DrawBitmapSlices(layered_.get(), &image.Image(), plat::Rect(0, 0, width, height),
                     plat::Rect(0, 0, image.ImageWidth(), image.ImageHeight()),
                     plat::Rect(w.Left(), w.Top(), w.Right(), w.Bottom()),
                     plat::Rect(m.Get(TzBorderDrawModes::kLeft), m.Get(TzBorderDrawModes::kTop),
                                m.Get(TzBorderDrawModes::kRight), m.Get(TzBorderDrawModes::kBottom)),
                     m.Get(TzBorderDrawModes::kCenter));
  }
  alpha_ = 255;
  // The text takes the picture's transparency: alpha is restored after it.
  std::vector<uint8_t> alphas;
  TzFast32 pixels = TzFast32::Of(*layered_);
  alphas.reserve(static_cast<size_t>(width) * height);
  for (int y = 0; y < pixels.Height; ++y)
    for (int x = 0; x < pixels.Width; ++x) alphas.push_back(pixels.Row(y)[x * 4 + 3]);
  // The text is drawn in the template's font.
  if (currentTemplate_) layered_->Canvas().Font().Assign(&currentTemplate_->Font());
  PaintContent(*layered_);
  // The pixels are read again after the text has been painted.
  pixels = TzFast32::Of(*layered_);
  size_t i = 0;
  for (int y = 0; y < pixels.Height; ++y)
    for (int x = 0; x < pixels.Width; ++x) pixels.Row(y)[x * 4 + 3] = alphas[i++];
}

}  // namespace skin
