// The form provider's painting: the whole window is drawn into the skin
// data's cache (border and background, title, icon, caption buttons,
// caption text, grip), the non-client bands of it are copied to the window
// on WM_NCPAINT and its client part on WM_PAINT and WM_ERASEBKGND.
#include <algorithm>

#include "platform/gdi/GdiHandles.h"
#include "platform/win/Application.h"
#include "skin/engine/MaskCopy.h"
#include "platform/gdi/Color.h"
#include "skin/engine/SkinBgInfo.h"
#include "skin/engine/SkinMessages.h"
#include "skin/engine/xCommonData.h"
#include "skin/engine/xFormChange.h"
#include "skin/engine/xMaskData.h"
#include "skin/engine/xSectionItems.h"
#include "skin/engine/xSkinBorder.h"
#include "skin/engine/xSkinFrames.h"
#include "skin/engine/xSkinManager.h"
#include "skin/engine/xSkinText.h"
#include "skin/engine/xVclUtils.h"
#include "skin/engine/zGlow.h"
#include "skin/engine/zntUtils.h"
#include "skin/windows/xSkinProvider.h"

namespace skin {

namespace {

// Copies a rectangle of the cache to the same place of a DC.
void CopyBand(HDC dc, plat::TBitmap& cache, const plat::TRect& r) {
  // Empty or inverted rectangles are skipped; source and destination share coordinates because the
  // cache is laid out in window coordinates.
  if (r.Width() <= 0 || r.Height() <= 0) return;
  BitBlt(dc, r.Left, r.Top, r.Width(), r.Height(), cache.Canvas().Handle(), r.Left, r.Top, SRCCOPY);
}

// A window's DC with its state saved, restored and released whatever happens.
struct WindowDc {
  // The saved index is 0 when no DC was got, and the destructor then does nothing; copying is
  // deleted so the DC is released once.
  explicit WindowDc(HWND window) : wnd(window), dc(GetWindowDC(window)), saved(dc ? SaveDC(dc) : 0) {}
  ~WindowDc() {
    if (!dc) return;
    RestoreDC(dc, saved);
    ReleaseDC(wnd, dc);
  }
  WindowDc(const WindowDc&) = delete;
  WindowDc& operator=(const WindowDc&) = delete;
  HWND wnd;
  HDC dc;
  int saved;
};

void CopyBands(HDC dc, plat::TBitmap& cache, const NonClientBands& bands) {
  for (const plat::TRect& band : {bands.Top, bands.Left, bands.Bottom, bands.Right}) CopyBand(dc, cache, band);
}

// A glyph picture drawn with the colour of its bottom left pixel as
// transparent colour, or through its alpha channel when it has one.
void DrawGlyphBitmap(plat::TBitmap& target, plat::TBitmap& glyph, plat::TPoint at) {
  // 32-bit glyphs blend through their per-pixel alpha at full constant opacity and natural size.
  // Others go through a 24-bit copy, so the glyph itself is not altered, and the key is that
  // copy's bottom-left pixel with its top byte masked off.
  if (glyph.Empty()) return;
  const plat::TRect dst{at.X, at.Y, at.X + glyph.Width(), at.Y + glyph.Height()};
  if (glyph.PixelFormat() == plat::pf32bit) {
    const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    GdiAlphaBlend(target.Canvas().Handle(), dst.Left, dst.Top, dst.Width(), dst.Height(), glyph.Canvas().Handle(), 0, 0,
                  glyph.Width(), glyph.Height(), blend);
    return;
  }
  plat::TBitmap copy;
  copy.Assign(&glyph);
  copy.SetPixelFormat(plat::pf24bit);
  const TColor key = GetPixel(copy.Canvas().Handle(), 0, copy.Height() - 1) & 0xFFFFFF;
  CopyBitmapTransColor(MaskPixelsOf(&target), MaskPixelsOf(&copy), at.X, at.Y, key);
}

// A glow value of the skin and its margin.
struct GlowValues {
  int value = 0;
  int margin = 0;
};

}  // namespace

// The mask width is 0 when there is no manager or no valid title button mask; the free function
// combines it with the glyph's width.
int TxSkinProvider::TitleButtonWidth(int index) const {
  TxSkinManager* manager = Manager();
  const int mask = titleButtonMask_;
  const int maskWidth = manager && manager->IsValidMaskIndex(mask) ? manager->GetMaskStateSize(mask).X : 0;
  return skin::TitleButtonWidth(titleButtons_->Items(index).Glyph().Width(), maskWidth);
}

// One entry per title button in index order, so entry i belongs to hit code HtTitleButton + i.
std::vector<TitleButtonInfo> TxSkinProvider::TitleButtonInfos() const {
  std::vector<TitleButtonInfo> infos;
  for (int i = 0; i < titleButtons_->Count(); ++i) {
    const TxTitleButton& b = titleButtons_->Items(i);
    infos.push_back({TitleButtonWidth(i), b.Enabled, b.UseSkinData});
  }
  return infos;
}

// Without a form, Height and BorderWidth are 0; a hidden icon counts as 0 by 0.
CaptionMetrics TxSkinProvider::MakeCaptionMetrics() const {
  CaptionMetrics m;
  TxSkinManager* manager = Manager();
  m.FormWidth = FormWidth();
  m.Height = form_ ? form_->Height() : 0;
  m.CaptionHeight = CaptionHeight();
  m.FrameWidth = FrameWidth();
  m.FrameHeight = FrameHeight();
  m.BorderWidth = form_ ? BorderWidth() : 0;
  const plat::TRect icon = IconRect();
  m.IconWidth = IconShown() ? icon.Width() : 0;
  m.IconHeight = IconShown() ? icon.Height() : 0;
  m.ButtonHeight = ButtonHeight();
  auto width = [&](const TxCaptionButton& b) {
    // A button without a valid mask is measured as 21 pixels wide.
    return manager && manager->IsValidMaskIndex(b.ImageIndex) ? manager->GetMaskStateSize(b.ImageIndex).X : 21;
  };
  m.MinWidth = width(buttons_.Min);
  m.MaxWidth = width(buttons_.Max);
  m.CloseWidth = width(buttons_.Close);
  m.HelpWidth = width(buttons_.Help);
  m.CloseGlyphValid = manager && manager->IsValidMaskIndex(buttons_.Close.ImageIndex);
  if (manager) {
    m.BISpace = manager->SkinData().BiSpace;
    m.BIRight = manager->SkinData().BiRight;
    m.BIVAlign = manager->SkinData().BiVAlign;
  }
  return m;
}

int TxSkinProvider::ButtonBlockWidth() const {
  std::vector<int> widths;
  for (int i = 0; i < titleButtons_->Count(); ++i) widths.push_back(TitleButtonWidth(i));
  return skin::ButtonBlockWidth(CaptionState(), MakeCaptionMetrics(), widths);
}

// Returns 0 when the section has no valid TITLEBAR mask; PaintCache reads a positive width as the
// skin having one.
int TxSkinProvider::TitleBarMaskWidth() const {
  TxSkinManager* manager = Manager();
  const int mask = manager ? manager->MaskIndexOf(skinData_->SectionIndex, skinData_->SkinSection(), "TITLEBAR") : -1;
  if (!manager || !manager->IsValidMaskIndex(mask)) return 0;
  return skin::TitleBarMaskWidth(ButtonBlockWidth(), manager->GetMaskStateSize(mask).X);
}

// The cache size stays at its default without a cache, and the menu line count is 0 while the line
// is hidden.
NonClientMeasures TxSkinProvider::Measures() {
  NonClientMeasures m;
  m.FormWidth = FormWidth();
  m.Width = form_->Width();
  m.Height = form_->Height();
  if (plat::TBitmap* cache = skinData_->CacheBmp.get()) {
    m.CacheWidth = cache->Width();
    m.CacheHeight = cache->Height();
  }
  m.CaptionHeight = CaptionHeight();
  m.FrameWidth = FrameWidth();
  m.FrameHeight = FrameHeight();
  m.BorderWidth = BorderWidth();
  m.TopNCHeight = TopNCHeight();
  m.MenuHeight = MenuHeight();
  m.MenuLineCount = MenuLineShown() ? MenuLineCount() : 0;
  m.Iconic = form_->HandleAllocated() && IsIconic(form_->Handle());
  return m;
}

// Nothing is prepared without a GLOBALINFO section. The title button mask is looked up among the
// global masks first, then in the form's own section.
void TxSkinProvider::PrepareCaptionGlyphs() {
  TxSkinManager* manager = Manager();
  if (!manager || manager->SectionIndexOf("GLOBALINFO") < 0) return;
  skin::PrepareCaptionGlyphs(buttons_, CaptionState(), form_ && form_->FormStyle() == plat::fsMDIForm,
                             [this](std::string_view name) { return GlobalMaskIndex(std::string(name).c_str()); });
  titleButtonMask_ = GlobalMaskIndex("TITLEBUTTON");
  if (titleButtonMask_ < 0 && manager->IsValidSectionIndex(skinData_->SectionIndex))
    titleButtonMask_ = manager->MaskIndexOf(skinData_->SectionIndex, skinData_->SkinSection(), "TITLEBUTTON");
}

// The skin's colours apply only when skinned, with no custom colour and a section present,
// HotColor for the active form. Otherwise the form's colour, or button face without a form, goes
// through ColorToRGB, which resolves system colours to plain RGB.
plat::TColor TxSkinProvider::BackgroundColor() const {
  const TxGeneralData* section = skinData_->SectionData();
  if (Skinned() && !skinData_->CustomColor() && section) return formActive_ ? section->HotColor : section->Color;
  return plat::ColorToRGB(form_ ? form_->Color() : plat::clBtnFace);
}

void TxSkinProvider::PaintCache() {
  // Nothing is painted while the form is being created.
  if (!form_ || (form_->ControlState() & plat::csCreating)) return;
  TxSkinManager* manager = Manager();
  // On first use the cache is created and the background flags are computed; controls are told of
  // them unless the form is still loading.
  if (!skinData_->CacheBmp) {
    skinData_->EnsureCache();
    skinData_->UpdateBgFlags(false);
    if (!(form_->ComponentState() & plat::csLoading)) {
      plat::TMessage flags{SM_SKINCMD, SkinCmdWParam(SMC_BGFLAGS), 1, 0};
      BroadcastToControls(form_, flags);
    }
  }
  plat::TBitmap& cache = *skinData_->CacheBmp;
  if (skinData_->CacheInvalid && manager) {
    NonClientState state;
    state.CaptionHeight = CaptionHeight();
    state.DrawNonClientArea = DrawNonClientArea;
    state.Iconic = form_->HandleAllocated() && IsIconic(form_->Handle());
    state.FullRepaint = fullRepaint_;
    state.SingleStateBorder = SingleStateBorder();
    state.TitleCopyFits = titleCopy_ && titleCopy_->Width() == FormWidth();
    state.CacheHeightFits = cache.Height() == form_->Height();
    state.SectionExists = manager->IsValidSectionIndex(skinData_->SectionIndex);
    state.PlainBackground = (skinData_->BgFlags & 1) != 0;
    state.HasBorder = HasBorder();
    state.GripShown = GripShown();
    state.NeedsCache = skinData_->NeedsCache();
    state.IconShown = IconShown();
    state.VisibleSystemButtons = VisibleSystemButtons(CaptionState());
    state.HasTitleBarMask = TitleBarMaskWidth() > 0;
    state.HasMainMenu = form_->Menu() != nullptr;
    state.MenuLineShown = MenuLineShown();
    state.MenuHeight = MenuHeight();
    // Every layer choice is derived from this state snapshot.
    const NonClientLayers layers = ChooseNonClientLayers(state);

    // The fast path copies the saved title strip back and repaints only the title over it, leaving
    // the rest of the cache as it was.
    if (layers.FastTitle) {
      BitBlt(cache.Canvas().Handle(), 0, 0, titleCopy_->Width(), titleCopy_->Height(), titleCopy_->Canvas().Handle(),
             0, 0, SRCCOPY);
      PaintTitle(plat::TRect{0, 0, titleCopy_->Width(), titleCopy_->Height()});
    } else if (!layers.PaintsNothing) {
      // Marks the window region for a rebuild on the next non-client paint.
      rgnChanged_ = true;
      cache.SetPixelFormat(plat::pf24bit);
      // The cache covers the whole window: FormWidth by the form's height.
      cache.SetSize(FormWidth(), form_->Height());
      NonClientMeasures m = Measures();
      const int state01 = formActive_ ? 1 : 0;
      switch (layers.Background) {
        case BackgroundKind::PlainFillAndBorder: {
          const plat::TRect band = PlainBackgroundBand(m);
          plat::UniqueHbrush brush(CreateSolidBrush(BackgroundColor()));
          RECT fill{band.Left, band.Top, band.Right, band.Bottom};
          FillRect(cache.Canvas().Handle(), &fill, brush.get());
          plat::TRect inner;
          PaintSkinBorder(cache.Canvas().Handle(), plat::TRect{0, 0, cache.Width(), cache.Height()}, FrameAndBorder(),
                          skinData_.get(), state01, inner);
          break;
        }
        case BackgroundKind::WholeItem:
          DrawControlItem(skinData_.get(), EmptyCacheInfo, true, state01, plat::TRect{0, 0, cache.Width(), cache.Height()},
                          plat::TPoint{0, 0}, &cache, false);
          break;
        case BackgroundKind::SectionOnly:
          PaintSectionBackground(skinData_->SectionIndex, skinData_->SkinSection(), EmptyCacheInfo, state01,
                                 plat::TRect{0, 0, cache.Width(), cache.Height()}, plat::TPoint{0, 0}, &cache, manager,
                                 skinData_->TextureIndex, skinData_->HotTextureIndex, kSkinKeyColor);
          break;
        case BackgroundKind::None:
          break;
      }
      if (layers.Grip) {
        skinData_->CacheInvalid = false;
        PaintGrip(cache.Canvas().Handle());
      }
      // A title copy is saved only when none of the cache's width exists, for later fast title
      // repaints.
      if (layers.SaveTitleCopy && !(titleCopy_ && titleCopy_->Width() == cache.Width())) SaveTitleCopy();
      if (layers.TitleSection || layers.CaptionButtons) PaintTitle(TitleSectionRect(m));
      if (layers.MenuLine) {
        // A custom menu line section is used when the skin has it, otherwise the MENULINE section.
        const std::string name = !menuLineSkin_.empty() && manager->SectionIndexOf(menuLineSkin_) >= 0
                                     ? menuLineSkin_
                                     : std::string("MENULINE");
        const int index = manager->SectionIndexOf(name);
        const plat::TRect line = MenuLineRect(m);
        if (index >= 0) {
          DrawSectionItem(index, name, FillCacheInfo(&cache, 0, 0), true, state01, line, plat::TPoint{0, 0}, &cache,
                          manager, -1, -1);
          // menuLineBg_ keeps a copy of the drawn menu line under the items painted over it.
          menuLineBg_->SetSize(line.Width(), line.Height());
          BitBlt(menuLineBg_->Canvas().Handle(), 0, 0, line.Width(), line.Height(), cache.Canvas().Handle(), line.Left,
                 line.Top, SRCCOPY);
        }
        PaintMenuBarItems(cache);
      }
    }
    // The flags are cleared even when the chosen layers painted nothing.
    fullRepaint_ = false;
    skinData_->CacheInvalid = false;
  }
  painted_ = true;
  skinData_->CacheInvalid = false;
  skinData_->PaintDeferred = false;
}

// The menu bar's items, drawn by the skinned menus into the cache at their
// places on the bar.
void TxSkinProvider::PaintMenuBarItems(plat::TBitmap& cache) {
  // Item rectangles come in screen coordinates and are shifted by the window's top-left corner: an
  // item at (520,330) on a window at (500,300) is drawn at (20,30) in the cache. Items lacking
  // either handler are skipped.
  RECT window{};
  GetWindowRect(form_->Handle(), &window);
  for (MenuBarItem& bar : MenuBarItems()) {
    plat::TMenuItem& item = *bar.item;
    if (!item.OnAdvancedDrawItem || !item.OnMeasureItem) continue;
    OffsetRect(&bar.screen, -window.left, -window.top);
    item.OnAdvancedDrawItem(item, cache.Canvas().Handle(), bar.screen, static_cast<plat::TOwnerDrawState>(0x500));
  }
}

// The title band: title section, icon, the piece behind the buttons, the
// caption buttons and the caption text, within r.
void TxSkinProvider::PaintTitle(const plat::TRect& r) {
  // Layers are drawn in order: title section, icon, the TITLEBAR slices at the right edge under
  // the buttons, a saved copy of that background, the buttons, then the text. The band is one row
  // taller for a minimized form, and the text stops 6 pixels left of the button block.
  TxSkinManager* manager = Manager();
  if (!manager || CaptionHeight() <= 0 || !DrawNonClientArea) return;
  plat::TBitmap& cache = *skinData_->CacheBmp;
  const int state01 = formActive_ ? 1 : 0;
  const std::string title = TitleSectionName(titleSkin_.c_str());
  const int titleIndex = manager->SectionIndexOf(title);
  plat::TRect band{0, 0, r.Right, FrameHeight() + CaptionHeight()};
  if (form_->HandleAllocated() && IsIconic(form_->Handle())) band.Bottom += 1;
  if (titleIndex >= 0)
    DrawSectionItem(titleIndex, title, FillCacheInfo(&cache, 0, 0), true, state01, band, plat::TPoint{0, 0}, &cache,
                    manager, -1, -1);
  PaintTitleIcon(cache);
  const int titleBarMask = manager->MaskIndexOf(skinData_->SectionIndex, skinData_->SkinSection(), "TITLEBAR");
  if (VisibleSystemButtons(CaptionState()) > 0 && manager->IsValidMaskIndex(titleBarMask)) {
    const int w = TitleBarMaskWidth();
    DrawMaskSlices(&cache, plat::TRect{r.Right - w, 0, r.Right, band.Bottom}, true, FillCacheInfo(&cache, 0, 0),
                   manager->Tables().Masks[titleBarMask], state01, false);
  }
  SaveButtonsBg(true);
  PaintCaptionButtons();
  PaintCaptionText(cache, FrameHeight() + r.Top, r.Right - ButtonBlockWidth() - 6);
}

// The strip saved is the top frame plus caption, over the cache's full width.
void TxSkinProvider::SaveTitleCopy() {
  plat::TBitmap& cache = *skinData_->CacheBmp;
  titleCopy_ = std::make_unique<plat::TBitmap>();
  titleCopy_->SetPixelFormat(plat::pf24bit);
  titleCopy_->SetSize(cache.Width(), CaptionHeight() + FrameHeight());
  BitBlt(titleCopy_->Canvas().Handle(), 0, 0, titleCopy_->Width(), titleCopy_->Height(), cache.Canvas().Handle(), 0, 0,
         SRCCOPY);
}

// The buffer is at least TopNCHeight tall, though only the rectangle's rows are copied into it.
void TxSkinProvider::SaveButtonsBg(bool full) {
  plat::TBitmap& cache = *skinData_->CacheBmp;
  const plat::TRect r = ButtonsBackgroundRect(Measures(), ButtonBlockWidth(), full);
  buttonsBg_->SetPixelFormat(plat::pf24bit);
  buttonsBg_->SetSize(r.Width(), std::max(TopNCHeight(), r.Height()));
  BitBlt(buttonsBg_->Canvas().Handle(), 0, 0, r.Width(), r.Height(), cache.Canvas().Handle(), r.Left, r.Top, SRCCOPY);
}

// The buffer goes back one pixel in from the right edge: with FormWidth 800 and a 120-pixel buffer
// it lands at x = 679.
void TxSkinProvider::RestoreButtonsBg() {
  if (!buttonsBg_ || buttonsBg_->Empty()) return;
  plat::TBitmap& cache = *skinData_->CacheBmp;
  const int x = FormWidth() - buttonsBg_->Width() - 1;
  BitBlt(cache.Canvas().Handle(), x, 0, buttonsBg_->Width(), buttonsBg_->Height(), buttonsBg_->Canvas().Handle(), 0, 0,
         SRCCOPY);
}

void TxSkinProvider::DrawButtonGlyph(plat::TBitmap& cache, const TxCaptionButton& button, int mode) {
  TxSkinManager* manager = Manager();
  // Negative states are not drawn. The state is clamped to the mask's last image: State 3 with
  // ImageCount 2 draws image 1, and ImageCount 0 draws image 0.
  if (!manager || !manager->IsValidMaskIndex(button.ImageIndex) || button.State < 0) return;
  const TxMaskData& mask = manager->Tables().Masks[button.ImageIndex];
  const int state = std::min(button.State, std::max(0, mask.ImageCount - 1));
  DrawMaskGlyph(&cache, button.Rect.TopLeft(), state, mode, mask, FillCacheInfo(&cache, 0, 0));
}

void TxSkinProvider::DrawTitleButtonGlyph(plat::TBitmap& cache, int index) {
  TxTitleButton& item = titleButtons_->Items(index);
  if (item.Glyph().Empty() || item.Button.State < 0) return;
  const plat::TPoint at = TitleGlyphOrigin(item.Button, TitleButtonWidth(index), ButtonHeight(),
                                           plat::TSize{item.Glyph().Width(), item.Glyph().Height()});
  DrawGlyphBitmap(cache, item.Glyph(), at);
}

// The record a button draws with: the maximize button of a maximized form
// and the minimize button of a minimized one show the restore glyph when
// the skin has it; `enabled` says whether the button draws enabled.
TxCaptionButton TxSkinProvider::SystemButtonFace(int hitCode, bool& enabled) const {
  // An unknown hit code yields a default button record; enabled is true except for a maximize or
  // minimize look that says otherwise.
  const TxCaptionButton* button = buttons_.ByHitCode(hitCode);
  TxCaptionButton face = button ? *button : TxCaptionButton{};
  enabled = true;
  if (hitCode != HtMaxButton && hitCode != HtMinButton) return face;
  const CaptionForm f = CaptionState();
  const ButtonLook look = hitCode == HtMaxButton ? MaximizeButtonLook(f) : MinimizeButtonLook(f);
  enabled = look.Enabled;
  const int restore = GlobalMaskIndex("BICONNORM");
  if (look.Glyph == CaptionGlyph::Restore && restore >= 0) face.ImageIndex = restore;
  return face;
}

void TxSkinProvider::PaintCaptionButtons() {
  // Restoring the saved background first wipes the old glyphs before the buttons are placed again
  // and drawn: close, maximize, minimize, help, then each title button.
  if (!HasBorder() || !skinData_->CacheBmp) return;
  plat::TBitmap& cache = *skinData_->CacheBmp;
  RestoreButtonsBg();
  const CaptionForm f = CaptionState();
  std::vector<TitleButtonInfo> titles = TitleButtonInfos();
  // The tracker keeps the title buttons' states; each title button's own
  // record mirrors them for its owner.
  buttons_.Title.resize(titles.size());
  PlaceCaptionButtons(buttons_, f, MakeCaptionMetrics(), titles, titleButtonMask_);
  bool maxEnabled = true, minEnabled = true;
  const TxCaptionButton max = SystemButtonFace(HtMaxButton, maxEnabled);
  const TxCaptionButton min = SystemButtonFace(HtMinButton, minEnabled);
  DrawButtonGlyph(cache, buttons_.Close, FullPaintDrawMode(true, formActive_));
  DrawButtonGlyph(cache, max, FullPaintDrawMode(maxEnabled, formActive_));
  DrawButtonGlyph(cache, min, FullPaintDrawMode(minEnabled, formActive_));
  DrawButtonGlyph(cache, buttons_.Help, FullPaintDrawMode(true, formActive_));
  for (size_t i = 0; i < titles.size(); ++i) {
    TxTitleButton& item = titleButtons_->Items(static_cast<int>(i));
    item.Button = buttons_.Title[i];
    if (item.UseSkinData) DrawButtonGlyph(cache, item.Button, FullPaintDrawMode(item.Enabled, formActive_));
    DrawTitleButtonGlyph(cache, static_cast<int>(i));
  }
}

void TxSkinProvider::PaintCaptionButton(int hitCode) {
  TxSkinManager* manager = Manager();
  if (!manager || !skinData_->CacheBmp || !form_->HandleAllocated()) return;
  plat::TBitmap& cache = *skinData_->CacheBmp;
  // A title button's code lies between HtTitleButton and HtTitleButton + Count - 1.
  const bool title = hitCode >= HtTitleButton && hitCode - HtTitleButton < titleButtons_->Count();
  TxCaptionButton* button = buttons_.ByHitCode(hitCode);
  if (!button || button->State < 0) return;
  if (title) titleButtons_->Items(hitCode - HtTitleButton).Button = *button;
  // A button squeezed onto the icon keeps its picture.
  if (IconRect().Right >= button->Rect.Left) return;
  const int w = button->Rect.Width(), h = ButtonHeight();
  if (buttonsBg_ && !buttonsBg_->Empty()) {
    // The buffer sits at FormWidth - width - 1 in the cache, so a button at x = 700 with FormWidth
    // 800 and a 120-pixel buffer reads from 120 + 700 - 800 + 1 = 21.
    const int sourceX = buttonsBg_->Width() + button->Rect.Left - FormWidth();
    BitBlt(cache.Canvas().Handle(), button->Rect.Left, button->Rect.Top, w, h, buttonsBg_->Canvas().Handle(), sourceX + 1,
           button->Rect.Top, SRCCOPY);
  }
  bool enabled = true;
  const TxCaptionButton look = SystemButtonFace(hitCode, enabled);
  if (title) {
    TxTitleButton& item = titleButtons_->Items(hitCode - HtTitleButton);
    if (item.UseSkinData) DrawButtonGlyph(cache, look, SingleRepaintDrawMode(true, look.State, formActive_));
    DrawTitleButtonGlyph(cache, hitCode - HtTitleButton);
  } else {
    DrawButtonGlyph(cache, look, SingleRepaintDrawMode(enabled, look.State, formActive_));
  }
  HWND wnd = form_->Handle();
  // Only this button's rectangle is copied to the window, not the whole frame.
  if (const WindowDc window(wnd); window.dc) CopyBand(window.dc, cache, button->Rect);
  // Hot minimize, maximize and close buttons glow when the skin has it.
  const TxSkinData& info = manager->SkinData();
  const GlowValues glow = hitCode == HtClose       ? GlowValues{info.BIconCloseGlow, info.BIconCloseGlowMargin}
                          : hitCode == HtMaxButton ? GlowValues{info.BIconMaxGlow, info.BIconMaxGlowMargin}
                          : hitCode == HtMinButton ? GlowValues{info.BIconMinGlow, info.BIconMinGlowMargin}
                                                   : GlowValues{};
  // A glow needs state 1, a positive glow value, the manager's consent, a top-level form that is
  // not an MDI child, and a valid mask. It is placed in screen coordinates, and the button's
  // previous glow is hidden first, so each button shows at most one; a button that stops glowing
  // has its id reset to -1.
  const bool glows = button->State == 1 && glow.value > 0 && manager->AllowGlowing() && !form_->Parent() &&
                     form_->FormStyle() != plat::fsMDIChild && manager->IsValidMaskIndex(look.ImageIndex);
  if (glows) {
    RECT window{};
    GetWindowRect(wnd, &window);
    const plat::TRect screen{button->Rect.Left + window.left, button->Rect.Top + window.top,
                             button->Rect.Right + window.left, button->Rect.Bottom + window.top};
    HideGlowEffect(button->GlowID);
    button->GlowID = ShowGlowEffect(screen, screen, "GLOBALINFO", manager, wnd, 255, glow.margin,
                                    manager->Tables().Masks[look.ImageIndex].PropertyName + "GLOW");
  } else if (button->GlowID >= 0) {
    HideGlowEffect(button->GlowID);
    button->GlowID = -1;
  }
}

// A zero width or height of the custom glyph falls back to an icon size derived from TopNCHeight -
// 2. Non-alpha glyphs are stretched with halftone and a fixed transparent colour. Without a custom
// glyph the form's icon is drawn, or the system application icon when the form has none.
void TxSkinProvider::PaintTitleIcon(plat::TBitmap& cache) {
  if (!IconShown()) return;
  const plat::TRect r = IconRect();
  HDC dc = cache.Canvas().Handle();
  if (!titleIcon_->Glyph().Empty()) {
    const int size = IconSize(TopNCHeight() - 2);
    const int w = titleIcon_->Width ? titleIcon_->Width : size;
    const int h = titleIcon_->Height ? titleIcon_->Height : size;
    plat::TBitmap& glyph = titleIcon_->Glyph();
    if (glyph.PixelFormat() == plat::pf32bit) {
      DrawGlyphBitmap(cache, glyph, r.TopLeft());
    } else {
      SetStretchBltMode(dc, HALFTONE);
      TransparentBlt(dc, r.Left, r.Top, w, h, glyph.Canvas().Handle(), 0, 0, glyph.Width(), glyph.Height(), 0xFF00FF);
    }
    return;
  }
  HICON icon = form_->Icon();
  if (!icon) icon = LoadIconW(nullptr, IDI_APPLICATION);
  DrawIconEx(dc, r.Left, r.Top, icon, r.Width(), r.Height(), 0, nullptr, DI_NORMAL);
}

// The form's font is made bold. A positive caption font height is set negative, which GDI reads as
// a character height rather than a cell height. The laid-out room is clipped to top and right, and
// nothing is drawn when it ends up empty. DT_NOPREFIX shows an ampersand literally.
void TxSkinProvider::PaintCaptionText(plat::TBitmap& cache, int top, int right) {
  TxSkinManager* manager = Manager();
  const std::u16string text = form_->Caption();
  if (!manager || text.empty()) return;
  const std::string title = TitleSectionName(titleSkin_.c_str());
  plat::TCanvas& canvas = cache.Canvas();
  canvas.SetFont(form_->Font());
  canvas.Font().SetStyle(canvas.Font().Style() | plat::fsBold);
  if (const int height = CaptionFontHeight(); height > 0) canvas.Font().SetHeight(-height);
  plat::TSize extent{};
  CanvasTextExtent(canvas, text, extent);
  CaptionTextInputs in;
  in.IconWidth = IconShown() ? IconRect().Width() : 0;
  in.BILeft = manager->SkinData().BiLeft;
  in.ButtonBlockWidth = ButtonBlockWidth();
  in.TextWidth = extent.cx;
  in.TextHeight = extent.cy;
  NonClientMeasures m = Measures();
  const CaptionTextLayout layout = LayoutCaptionText(m, in);
  if (!layout.Drawn) return;
  plat::TRect room = layout.Room;
  room.Top = std::max(room.Top, top);
  room.Right = std::min(room.Right, right);
  if (room.Right <= room.Left) return;
  UINT flags = AlignmentTextFlags(form_, captionAlignment_) | DT_END_ELLIPSIS | DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER;
  DrawSectionTextAlt(canvas, text.c_str(), form_->Enabled(), room, flags, manager->SectionIndexOf(title), formActive_,
                     manager);
}

// The cache area under the grip is copied into a temporary bitmap and the mask is drawn over it
// there, so the grip is composed over the skin background whatever DC it goes to. The origin is in
// window coordinates, and client-DC callers shift the viewport to match.
void TxSkinProvider::PaintGrip(HDC dc) {
  TxSkinManager* manager = Manager();
  const int grip = GlobalMaskIndex("GRIPIMAGE");
  if (!manager || !manager->IsValidMaskIndex(grip) || !skinData_->CacheBmp) return;
  const plat::TPoint size = manager->GetMaskStateSize(grip);
  const plat::TPoint at = GripOrigin(Measures(), plat::TSize{size.X, size.Y});
  plat::TBitmap piece;
  piece.SetPixelFormat(plat::pf24bit);
  piece.SetSize(size.X, size.Y);
  BitBlt(piece.Canvas().Handle(), 0, 0, size.X, size.Y, skinData_->CacheBmp->Canvas().Handle(), at.X, at.Y, SRCCOPY);
  DrawMaskGlyph(&piece, plat::TPoint{0, 0}, 0, 1, manager->Tables().Masks[grip], FillCacheInfo(&piece, 0, 0));
  BitBlt(dc, at.X, at.Y, size.X, size.Y, piece.Canvas().Handle(), 0, 0, SRCCOPY);
}

void TxSkinProvider::PaintNonClientToDC(HDC dc) {
  // The cache is repainted when it is invalid or is not kept between paints; then only the
  // non-client bands are copied.
  if (skinData_->CacheInvalid || !skinData_->NeedsCache()) PaintCache();
  skinData_->CacheInvalid = false;
  skinData_->PaintDeferred = false;
  if (!skinData_->CacheBmp) return;
  CopyBands(dc, *skinData_->CacheBmp, NonClientCopyBands(Measures()));
}

void TxSkinProvider::NonClientPaint() {
  if (!DrawNonClientArea || !form_->HandleAllocated()) return;
  HWND wnd = form_->Handle();
  if (!menuRebuilt_ && RebuildMainMenu()) menuRebuilt_ = true;
  // The region is rebuilt only outside a region update and after a full cache repaint set
  // rgnChanged_. Showing, non-zoomed forms not at the default position keep painting after the
  // update; others return without painting.
  if (!inRgnUpdate_ && rgnChanged_ && (HasBorder() || HasThickFrame() || IsIconic(wnd))) {
    PrepareRgnHoles();
    rgnChanged_ = false;
    if (form_->Showing() && form_->Position() != plat::poDefault && !IsZoomed(wnd)) {
      UpdateWindowRgn(false);
    } else {
      UpdateWindowRgn(true);
      return;
    }
  }
  skinData_->PaintDeferred = false;
  const WindowDc window(wnd);
  if (!window.dc) return;
  // Also when a painter raises: the region update is over with this paint.
  struct RegionUpdateEnd {
    bool& flag;
    ~RegionUpdateEnd() { flag = false; }
  } regionUpdateEnd{inRgnUpdate_};
  // A borderless form with a thick frame gets only its frame bands copied, unless it is minimized.
  if (!HasBorder() && HasThickFrame() && !IsIconic(wnd)) {
    if (skinData_->CacheInvalid) PaintCache();
    if (skinData_->CacheBmp) CopyBands(window.dc, *skinData_->CacheBmp, ThickFrameBands(Measures()));
  } else {
    PaintNonClientToDC(window.dc);
  }
}

void TxSkinProvider::RepaintNonClient() {
  // Skipped while a change animation runs.
  if (ChangeAnimating || !form_ || !form_->HandleAllocated()) return;
  const WindowDc window(form_->Handle());
  if (window.dc) PaintNonClientToDC(window.dc);
}

void TxSkinProvider::PaintClientTo(HDC dc, bool resumeChildren) {
  // When bit 1 of BgFlags is set, the client is a plain fill. Otherwise the cache's client part is
  // copied, offset by frame, border and client top: with frame 4, border 1, top offset 30 and a
  // 400 by 300 client, the source is (5,30)-(405,330).
  if (skinData_->BgFlags & 1) {
    RECT client{};
    GetClientRect(form_->Handle(), &client);
    plat::UniqueHbrush brush(CreateSolidBrush(BackgroundColor()));
    FillRect(dc, &client, brush.get());
  } else {
    if (!skinData_->PaintLock) PaintCache();
    if (!skinData_->CacheBmp) return;
    RECT client{};
    GetClientRect(form_->Handle(), &client);
    const int left = FrameWidth() + BorderWidth(), top = ClientTopOffset();
    CopyCacheExcludingChildren(form_, skinData_.get(), plat::TRect{left, top, left + client.right, top + client.bottom},
                               plat::TRect{0, 0, client.right, client.bottom}, dc, false, 0, 0);
    PaintGraphicChildrenTo(dc, form_, POINT{0, 0});
  }
  if (resumeChildren) ResumeChildrenPaint(form_);
}

// Without a DC one is got and released here. Graphic children are excluded while the background
// paints and drawn over it once the DC state is restored.
void TxSkinProvider::PaintFormBackground(HDC dc) {
  skinData_->PaintDeferred = false;
  if (FormBeingDestroyed()) return;
  HDC target = dc ? dc : GetDC(form_->Handle());
  const int saved = SaveDC(target);
  ExcludeGraphicChildren(target, form_, 0, 0, 0);
  PaintClientTo(target, true);
  if (GripShown()) {
    // The viewport shift lets the grip's window coordinates land correctly in the client DC.
    SetViewportOrgEx(target, -ClientLeftOffset(), -ClientTopOffset(), nullptr);
    PaintGrip(target);
  }
  RestoreDC(target, saved);
  PaintGraphicChildrenTo(target, form_, POINT{0, 0});
  if (!dc) ReleaseDC(form_->Handle(), target);
}

void TxSkinProvider::EraseClientBackground(plat::TMessage& message) {
  HDC dc = reinterpret_cast<HDC>(message.WParam);
  // Without a kept cache the background is painted at once; on the cache path erasing is left to
  // the paint, and children are resumed here only when the clip box is empty.
  if (!skinData_->NeedsCache()) {
    PaintFormBackground(dc);
    return;
  }
  if (skinData_->PaintDeferred || !dc) return;
  RECT clip{};
  if (GetClipBox(dc, &clip) == NULLREGION || clip.right <= clip.left || clip.bottom <= clip.top)
    ResumeChildrenPaint(form_);
}

void TxSkinProvider::PaintClient(plat::TMessage& message) {
  // A DC may come in WParam; only without one, and outside a change animation, does the paint run
  // through BeginPaint and EndPaint.
  if (ChangeAnimating && message.WParam == 0) return;
  HWND wnd = form_->Handle();
  PAINTSTRUCT ps{};
  HDC dc = reinterpret_cast<HDC>(message.WParam);
  const bool ownPaint = !ChangeAnimating && !dc;
  if (ownPaint) dc = BeginPaint(wnd, &ps);
  skinData_->PaintDeferred = false;
  if (dc && !FormBeingDestroyed()) {
    const int saved = SaveDC(dc);
    PaintClientTo(dc, true);
    if (GripShown()) {
      SetViewportOrgEx(dc, -ClientLeftOffset(), -ClientTopOffset(), nullptr);
      PaintGrip(dc);
    }
    RestoreDC(dc, saved);
  }
  if (ownPaint) EndPaint(wnd, &ps);
}

void TxSkinProvider::PrintForm(plat::TMessage& message) {
  // Nothing is printed for a hidden, loading, dying or still-creating form.
  HDC dc = reinterpret_cast<HDC>(message.WParam);
  if (!dc || !form_->Visible() || (ComponentState() & plat::csLoading) || FormBeingDestroyed() ||
      (form_->ControlState() & plat::csCreating))
    return;
  if (!menuRebuilt_ && RebuildMainMenu()) menuRebuilt_ = true;
  skinData_->PaintDeferred = false;
  if (DrawNonClientArea) PaintNonClientToDC(dc);
  const int saved = SaveDC(dc);
  POINT origin{};
  GetViewportOrgEx(dc, &origin);
  // After the non-client part is drawn at the DC's origin, the viewport moves to the client origin
  // and is clipped to the client size.
  SetViewportOrgEx(dc, origin.x + ClientLeftOffset(), origin.y + ClientTopOffset(), nullptr);
  RECT client{};
  GetClientRect(form_->Handle(), &client);
  IntersectClipRect(dc, 0, 0, client.right, client.bottom);
  if (skinData_->BgFlags & 1) {
    ExcludeGraphicChildren(dc, form_, 0, 0, 0);
    PaintClientTo(dc, true);
  } else {
    PaintClientTo(dc, true);
  }
  RestoreDC(dc, saved);
}

}  // namespace skin
