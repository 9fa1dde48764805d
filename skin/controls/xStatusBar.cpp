// TxStatusBar: the skin commands it answers, the messages it paints on
// itself, and the cached picture: the section's face, each panel's mask or
// divider with its text or the application's drawing, and the size grip.
#include "skin/controls/xStatusBar.h"

#include <commctrl.h>

#include "platform/controls/CanvasDcScope.h"
#include "platform/text/CodePage.h"
#include "skin/engine/SkinAnswers.h"
#include "skin/engine/SkinCommands.h"
#include "skin/engine/xFormChange.h"
#include "skin/engine/xMaskData.h"
#include "skin/engine/xSectionItems.h"
#include "skin/engine/xSkinManager.h"
#include "skin/engine/xSkinText.h"
#include "skin/engine/xVclUtils.h"
#include "skin/engine/zAlphaGraphics.h"

namespace skin {

namespace {

// Stored as the skin data's ControlKind by the constructor.
constexpr int kStatusBarKind = 151;

// The requests after which the system's bar shows other texts or parts.
bool ChangesPanels(UINT msg) {
  // WndProc checks this only after the system's procedure has handled the message, so the cache is
  // marked invalid once the bar already holds its new texts or parts.
  return msg == SB_SETTEXTA || msg == SB_SIMPLE || msg == SB_GETRECT || msg == SB_SETTEXTW;
}

}  // namespace

TxStatusBar::TxStatusBar(plat::TComponent* owner)
    : plat::TStatusBar(owner), skinData_(std::make_unique<TxCommonData>(this, true)) {
  skinData_->ControlKind = kStatusBarKind;
  // csOpaque tells the framework the bar fills its whole area, so nothing is painted behind it,
  // and csAcceptsControls lets controls such as a gauge be placed on it.
  SetControlStyle(ControlStyle() | plat::csAcceptsControls | plat::csOpaque);
  // AfterOwnerLoaded runs here for a bar made at run time and again in Loaded for a bar read from
  // a form, once its properties have been read.
  skinData_->AfterOwnerLoaded();
}

TxStatusBar::~TxStatusBar() { skinData_.reset(); }

void TxStatusBar::Loaded() {
  plat::TStatusBar::Loaded();
  skinData_->AfterOwnerLoaded();
}

int TxStatusBar::PanelLeft(int index) {
  int left = 0;
  // Panels past the count are not added, so an index beyond the last gives the total. For widths
  // {100, 50, 70}, index 2 gives (100 + 1) + (50 + 1) = 152.
  for (int i = 0; i < index && i < Panels().Count(); ++i) left += Panels().Items(i)->Width() + 1;
  return left;
}

plat::TRect TxStatusBar::PanelRect(int index) {
  const int left = PanelLeft(index);
  // Any other panel needs a valid index, since Items(index) is read. For widths {100, 50}, panel 0
  // spans 0..101 and panel 1 spans 101..Width().
  const int right = index == Panels().Count() - 1 ? Width() : left + Panels().Items(index)->Width() + 1;
  return plat::Rect(left, 0, right, Height());
}

void TxStatusBar::WndProc(plat::TMessage& message) {
  TxCommonData* data = skinData_.get();
  if (message.Msg == SM_SKINCMD) {
    // A command from another manager breaks out of the switch and goes on to the ordinary handling
    // below.
    const bool own = IsOwnManager(*data, message.LParam);
    switch (const uint16_t code = SkinCmdCode(message.WParam)) {
      case SMC_SKINAPPLIED:
      case SMC_REPAINTSKIN:
        if (!own) break;
        BroadcastToControls(this, message);
        CommonSkinWndProc(message, data);
        if (code == SMC_REPAINTSKIN) {
          Repaint();
          if (HandleAllocated()) SendMessageW(Handle(), WM_NCPAINT, 0, 0);
        }
        return;
      case SMC_SKINREMOVED:
        if (!own) break;
        CommonSkinWndProc(message, data);
        // The system's own painting comes back with a new window.
        RecreateWnd();
        BroadcastToControls(this, message);
        return;
      case SMC_RESUMEDEFERREDPAINT:
        // When no paint was deferred, the command falls through to the ordinary handling.
        if (!data->PaintDeferred) break;
        data->SetPaintDeferred(false);
        Repaint();
        if (HandleAllocated()) SendMessageW(Handle(), WM_NCPAINT, 0, 0);
        return;
      case SMC_ISSKINNED:
      case SMC_GETAPPOBJECT:
        // Answered whatever the skin's state.
        HandleSkinCommand(message, data);
        return;
      default: break;
    }
  }
  // Until the bar is ready to paint, or while it is not skinned, every other message goes to the
  // system's bar unchanged.
  if (!ControlReadyToPaint(this) || !data->IsSkinned(false)) return plat::TStatusBar::WndProc(message);

  switch (message.Msg) {
    case WM_MOVE:
      // With transparency, the cache holds the parent's background behind the bar, so a move makes
      // it stale. An opaque bar keeps its cache. The message then goes on to the common and system
      // handling.
      if (const TxGeneralData* section = data->SectionData();
          section && (section->Transparency > 0 || section->HotTransparency > 0))
        data->CacheInvalid = true;
      break;
    case WM_PAINT: {
      // The system never paints the bar while it is skinned.
      if (ChangeAnimating) return;
      SetControlState(ControlState() | plat::csCustomPaint);
      // A WM_PAINT that carries a DC in WParam paints there, without BeginPaint or EndPaint.
      if (auto* dc = reinterpret_cast<HDC>(message.WParam)) {
        PaintToDC(dc);
      } else {
        PAINTSTRUCT paint;
        HDC paintDc = BeginPaint(Handle(), &paint);
        PaintToDC(paintDc);
        EndPaint(Handle(), &paint);
      }
      SetControlState(ControlState() & ~plat::csCustomPaint);
      message.Result = 0;
      return;
    }
    case WM_ERASEBKGND:
      data->PaintDeferred = data->IsPaintDeferred();
      // The valid cache is copied at once, so the bar shows its picture before WM_PAINT arrives.
      // Result 1 tells the system the background is done, so it does not fill it.
      if (!data->PaintDeferred && !data->CacheInvalid) CopyCacheWithChildren(reinterpret_cast<HDC>(message.WParam));
      message.Result = 1;
      return;
    case WM_NCPAINT:
      // No frame of its own: nothing to paint, and the system paints none.
      return;
    case WM_PRINT:
    case WM_PRINTCLIENT:
      if (!Visible()) return;
      data->PaintDeferred = data->IsPaintDeferred();
      if (data->PaintDeferred) return;
      // The cache is marked invalid, so PaintToDC rebuilds it before printing and the printed
      // picture is current.
      data->CacheInvalid = true;
      PaintToDC(reinterpret_cast<HDC>(message.WParam));
      return;
    default: break;
  }
  // A true result means the common skin handler consumed the message, and the system never sees
  // it.
  if (CommonSkinWndProc(message, data)) return;
  plat::TStatusBar::WndProc(message);
  if (ChangesPanels(message.Msg)) data->CacheInvalid = true;
  // A size message that changed nothing brings no paint of its own, and a
  // cache left invalid would show stale texts until something else paints.
  if ((ChangesPanels(message.Msg) || message.Msg == WM_SIZE) && data->CacheInvalid && HandleAllocated())
    InvalidateRect(Handle(), nullptr, FALSE);
}

void TxStatusBar::PaintWindow(HDC dc) {
  plat::TStatusBar::PaintWindow(dc);
  if (skinData_->IsSkinned(false)) PaintToDC(dc);
}

void TxStatusBar::PaintToDC(HDC dc) {
  TxCommonData* data = skinData_.get();
  data->PaintDeferred = data->IsPaintDeferred();
  // A deferred paint leaves CacheInvalid as it was, so the later resume command rebuilds the
  // picture.
  if (data->PaintDeferred) return;
  // SaveDC and RestoreDC keep any state the copy sets on dc from reaching the caller.
  const int saved = SaveDC(dc);
  PrepareCache();
  CopyCacheWithChildren(dc);
  RestoreDC(dc, saved);
  ResumeChildrenPaint(this);
  data->CacheInvalid = false;
}

void TxStatusBar::CopyCacheWithChildren(HDC dc) {
  const plat::TRect whole = plat::Rect(0, 0, Width(), Height());
  CopyCacheExcludingChildren(this, skinData_.get(), whole, whole, dc, true, 0, 0);
  PaintGraphicChildrenTo(dc, this, POINT{0, 0});
}

void TxStatusBar::PrepareCache() {
  TxCommonData* data = skinData_.get();
  // PartlyHidden is read here before it is recomputed below, so a move across the parent's edge
  // takes effect at the following paint.
  bool rebuild = data->CacheInvalid || data->PartlyHidden;
  if (Parent() && SendSkinCmdToControl(Parent(), SMC_ISPARTLYHIDDEN, 0) == 1) rebuild = true;
  // A bar that reaches its parent's right or bottom edge counts as partly
  // hidden (the edges are outside), so the usual bottom bar is rebuilt at
  // every paint and shows changed panel texts at once.
  if (Parent()) {
    const plat::TRect client = Parent()->ClientRect();
    data->PartlyHidden = !(client.Contains(plat::TPoint{Left(), Top()}) &&
                           client.Contains(plat::TPoint{Left() + Width(), Top() + Height()}));
  }
  // A locked paint keeps the old cache and leaves CacheInvalid set.
  if (!rebuild || data->PaintLock) return;
  // The layers go in order: the parent's background under the section's face at the bar's place in
  // the parent, then the panels, then the grip over them.
  const TSkinCacheInfo behind = data->ReadParentBackground();
  data->EnsureCache();
  DrawControlItem(data, behind, false, 0, plat::Rect(0, 0, Width(), Height()), plat::TPoint{Left(), Top()},
                  data->CacheBmp.get(), false);
  PaintPanels();
  if (SizeGrip()) PaintSizeGrip();
  data->CacheInvalid = false;
}

void TxStatusBar::PaintPanels() {
  if (WholeBarIsOnePanel()) {
    // One panel covers the bar from x 0 and y 1 to one pixel short of the right and bottom, with
    // SimpleText.
    PaintPanel(nullptr, SimpleText(), plat::Rect(0, 1, Width() - 1, Height() - 1));
    return;
  }
  for (int i = 0; i < Panels().Count(); ++i) {
    const plat::TRect whole = PanelRect(i);
    // The inside is one pixel in from each side. For panel 0 with width 100, PanelRect 0..101
    // gives r 1..100, the rectangle OnDrawPanel receives.
    const plat::TRect r = plat::Rect(whole.Left + 1, whole.Top + 1, whole.Right - 1, whole.Bottom - 1);
    // The application's drawing on the bar's canvas lands in the cache.
    plat::CanvasDcScope scope(Canvas(), skinData_->CacheBmp->Canvas().Handle());
    Canvas().SetFont(Font());
    SetBkMode(Canvas().Handle(), TRANSPARENT);
    PaintPanel(Panels().Items(i), Panels().Items(i)->Text(), r);
  }
}

void TxStatusBar::PaintPanel(plat::TStatusPanel* panel, const std::string& text, const plat::TRect& r) {
  TxCommonData* data = skinData_.get();
  TxSkinManager* manager = data->SkinManager();
  // With a STATUSPANELMASK, each panel, or the whole bar in one-panel mode, gets the mask. Without
  // one, every panel but the last gets a divider at its right end. With no manager or valid
  // section, only the texts are drawn.
  if (manager && manager->IsValidSectionIndex(data->SectionIndex)) {
    const int mask = manager->MaskIndexOf(data->SectionIndex, data->SkinSection(), "STATUSPANELMASK");
    if (manager->IsValidMaskIndex(mask)) {
      const plat::TRect area = WholeBarIsOnePanel() ? plat::Rect(0, 0, Width(), Height()) : r;
      DrawMaskSlices(data->CacheBmp.get(), area, true, EmptyCacheInfo, manager->Tables().Masks[static_cast<size_t>(mask)],
                     0, false);
    } else if (!WholeBarIsOnePanel() && panel && panel->Index() != Panels().Count() - 1) {
      PaintDivider(r);
    }
  }
  // An owner-drawn panel with no handler gets its text drawn like a text panel.
  if (panel && panel->Style() == plat::psOwnerDraw && OnDrawPanel) {
    OnDrawPanel(this, panel, r);
    return;
  }
  PaintPanelText(panel, text, r);
}

void TxStatusBar::PaintDivider(const plat::TRect& r) {
  TxSkinManager* manager = skinData_->SkinManager();
  const int section = manager->SectionIndexOf("DIVIDER");
  const int mask = manager->MaskIndexOf(section, "DIVIDER", "BORDERSMASK");
  if (section < 0 || !manager->IsValidMaskIndex(mask)) return;
  // The divider's width is the mask's state width less one. With width 5, w is 4, and panel 0's
  // r.Right of 100 puts the divider at columns 96..99, rows 1..Height()-2.
  const int w = manager->GetMaskStateSize(mask).X - 1;
  if (w < 1 || Height() < 3) return;
  const int x = r.Right - w;
  plat::TBitmap* cache = skinData_->CacheBmp.get();
  // The cache strip under the divider is copied out, the DIVIDER section is drawn over that copy
  // as its background, and the result is copied back. The divider thus blends with the face
  // already in the cache.
  const std::unique_ptr<plat::TBitmap> divider = NewBitmap24(w, Height() - 2);
  BitBlt(divider->Canvas().Handle(), 0, 0, w, Height() - 2, cache->Canvas().Handle(), x, r.Top, SRCCOPY);
  DrawSectionItem(section, "DIVIDER", FillCacheInfo(cache, 0, 0), true, 0, plat::Rect(0, 0, w, Height() - 2),
                  plat::TPoint{x, 1}, divider.get(), manager, -1, -1);
  BitBlt(cache->Canvas().Handle(), x, 1, w, Height() - 2, divider->Canvas().Handle(), 0, 0, SRCCOPY);
}

void TxStatusBar::PaintPanelText(plat::TStatusPanel* panel, const std::string& text, const plat::TRect& r) {
  // The text is inset 3 on the left, 1 at the top, 5 on the right and 2 at the bottom. For
  // example, r 1..100 gives 4..95.
  const plat::TRect area = plat::Rect(r.Left + 3, r.Top + 1, r.Right - 5, r.Bottom - 2);
  if (area.IsEmpty()) return;
  plat::TCanvas& canvas = skinData_->CacheBmp->Canvas();
  canvas.Font().Assign(&Font());
  std::u16string shown;
  // The text is shortened to the area's width, so a long text ends inside its panel.
  ShortenTextToWidth(canvas, plat::AnsiToWide(text), area.Width(), shown);
  const plat::TAlignment alignment = panel ? panel->Alignment() : plat::taLeftJustify;
  // DT_VCENTER takes effect only together with DT_SINGLELINE.
  const UINT flags = AlignmentTextFlags(this, alignment) | DT_SINGLELINE | DT_VCENTER;
  DrawControlTextAlt(canvas, shown.c_str(), true, area, flags, skinData_.get(), skinData_->IsHot(), 0);
}

void TxStatusBar::PaintSizeGrip() {
  TxCommonData* data = skinData_.get();
  TxSkinManager* manager = data->SkinManager();
  if (!manager) return;
  const SkinTables& tables = manager->Tables();
  int index = manager->MaskIndexOf(tables.FixedIndexes.GlobalInfo, "GLOBALINFO", "GRIPIMAGE");
  // The global GRIPIMAGE comes first. Otherwise the FORM item under the bar's own section index is
  // used, and with neither no grip is drawn.
  if (!manager->IsValidMaskIndex(index)) index = manager->MaskIndexOf(data->SectionIndex, "FORM", "GRIPIMAGE");
  if (!manager->IsValidMaskIndex(index)) return;
  const TxMaskData& mask = tables.Masks[static_cast<size_t>(index)];
  plat::TPoint at;
  if (mask.Image) {
    // The corner point comes from a third of the image's width and half its height. A 45x30 image
    // on a 200x22 bar is drawn at (185, 7).
    at = {Width() - mask.Image->width / 3, Height() - mask.Image->height / 2};
  } else {
    at = {Width() - mask.StateWidth(), Height() - mask.StateHeight()};
  }
  DrawMaskGlyph(data->CacheBmp.get(), at, 0, 1, mask, FillCacheInfo(data->CacheBmp.get(), 0, 0));
}

}  // namespace skin
