#include "skin/engine/xBgExchange.h"

#include <optional>

#include "platform/gdi/Color.h"
#include "platform/gdi/GdiHandles.h"
#include "platform/win/Form.h"
#include "platform/win/WinControl.h"
#include "skin/engine/SkinCommands.h"
#include "skin/engine/SkinWindowServices.h"
#include "skin/engine/xCommonData.h"
#include "skin/engine/xSkinManager.h"
#include "skin/engine/zAlphaGraphics.h"

namespace skin {

const TSkinCacheInfo EmptyCacheInfo{};

TSkinCacheInfo FillCacheInfo(plat::TBitmap* bitmap, int x, int y) {
  return TSkinCacheInfo{bitmap, x, y, kSkinKeyColor, true};
}

TSkinCacheInfo BgInfoToCacheInfo(const TSkinBgInfo& info) {
  if (info.Kind == kBgBitmap) return FillCacheInfo(info.Bitmap, info.OffsetX, info.OffsetY);
  return TSkinCacheInfo{nullptr, 0, 0, plat::ColorToRGB(info.Color), false};
}

namespace {

TColor GlobalColorOrBtnFace() {
  const TxSkinManager* manager = DefaultManager();
  return manager ? manager->GlobalColorRGB() : plat::clBtnFace;
}

void FillDcRect(HDC dc, const plat::TRect& r, TColor color) {
  plat::UniqueHbrush brush(CreateSolidBrush(static_cast<COLORREF>(plat::ColorToRGB(color))));
  const RECT area{r.Left, r.Top, r.Right, r.Bottom};
  FillRect(dc, &area, brush.get());
}

// The target DC's state is kept; the painter sees its own coordinates, the
// asked-for area shifted by the offsets, and nothing outside it.
template <class PaintFn>
void PaintIntoTarget(const TSkinBgInfo& info, PaintFn paint) {
  HDC dc = info.TargetDC;
  const int saved = SaveDC(dc);
  POINT origin{};
  GetViewportOrgEx(dc, &origin);
  SetViewportOrgEx(dc, origin.x - info.OffsetX, origin.y - info.OffsetY, nullptr);
  IntersectClipRect(dc, info.Rect.Left + info.OffsetX, info.Rect.Top + info.OffsetY,
                    info.Rect.Right + info.OffsetX, info.Rect.Bottom + info.OffsetY);
  paint(reinterpret_cast<WPARAM>(dc));
  RestoreDC(dc, saved);
}

// A window's own colour when it does not take part in the exchange: its
// control's Color, else the solid brush of its class, else the button face.
TColor OwnWindowColor(HWND wnd) {
  if (plat::TWinControl* control = plat::TWinControl::FindControl(wnd); control && control->Handle() == wnd)
    return plat::ColorToRGB(control->Color());
  const auto brush = static_cast<uintptr_t>(GetClassLongPtrW(wnd, GCLP_HBRBACKGROUND));
  if (brush != 0 && brush <= COLOR_MENUBAR + 1) return static_cast<TColor>(GetSysColor(static_cast<int>(brush - 1)));
  LOGBRUSH logBrush{};
  if (brush != 0 && GetObjectW(reinterpret_cast<HBRUSH>(brush), sizeof(logBrush), &logBrush) == sizeof(logBrush) &&
      logBrush.lbStyle == BS_SOLID)
    return static_cast<TColor>(logBrush.lbColor);
  return static_cast<TColor>(GetSysColor(COLOR_BTNFACE));
}

}  // namespace

bool AskControlBackground(TSkinBgInfo& info, plat::TControl* control, bool drawRequested) {
  const bool painted = info.DrawRequested;
  info.Kind = kBgNoAnswer;
  info.DrawRequested = drawRequested;
  const LPARAM record = reinterpret_cast<LPARAM>(&info);
  auto* windowed = dynamic_cast<plat::TWinControl*>(control);
  if (windowed && windowed->HandleAllocated())
    SendSkinCmdToWnd(windowed->Handle(), SMC_GETBG, record);
  else
    PerformSkinCmd(control, SMC_GETBG, 0, record);
  if (info.Kind != kBgNoAnswer) return true;

  if (painted && info.TargetDC) {
    PaintIntoTarget(info, [control](WPARAM dc) {
      control->Perform(WM_ERASEBKGND, dc, 0);
      control->Perform(WM_PAINT, dc, 0);
    });
    return false;
  }
  info.Kind = kBgColor;
  const LRESULT answer = PerformSkinCmd(control, SMC_GETBGCOLOR, 0, 0);
  info.Color = answer ? static_cast<TColor>(answer) : plat::ColorToRGB(control->Color());
  // A draw request is met with the colour (whatever Bitmap held before).
  if (info.DrawRequested && info.TargetDC) FillDcRect(info.TargetDC, info.Rect, info.Color);
  return false;
}

bool AskWindowBackground(TSkinBgInfo& info, HWND wnd, bool drawRequested) {
  const bool painted = info.DrawRequested;
  info.Kind = kBgNoAnswer;
  info.DrawRequested = drawRequested;
  if (wnd) SendSkinCmdToWnd(wnd, SMC_GETBG, reinterpret_cast<LPARAM>(&info));
  if (info.Kind != kBgNoAnswer) return true;

  if (wnd && painted && info.TargetDC) {
    PaintIntoTarget(info, [wnd](WPARAM dc) {
      SendMessageW(wnd, WM_ERASEBKGND, dc, 0);
      SendMessageW(wnd, WM_PAINT, dc, 0);
    });
    return false;
  }
  info.Color = GlobalColorOrBtnFace();
  info.Kind = kBgColor;
  return false;
}

TColor AskControlBgColor(plat::TControl* control) {
  if (!control) return kSkinKeyColor;
  if (PerformSkinCmd(control, SMC_ISSKINNED) == 1)
    return plat::ColorToRGB(static_cast<TColor>(PerformSkinCmd(control, SMC_GETBGCOLOR, 0, kSkinKeyColor)));
  return plat::ColorToRGB(control->Color());
}

TColor AskWindowBgColor(HWND wnd) {
  if (!wnd) return kSkinKeyColor;
  // Only a window that takes part in the exchange knows the colour
  // question; any other answers 0, which is not its colour.
  if (WndAnswersSkinCmd(wnd, SMC_ISSKINNED))
    return plat::ColorToRGB(static_cast<TColor>(SendSkinCmdToWnd(wnd, SMC_GETBGCOLOR, kSkinKeyColor)));
  return OwnWindowColor(wnd);
}

TSkinCacheInfo ReadWindowParentBackground(HWND wnd) {
  HWND parent = wnd ? GetParent(wnd) : nullptr;
  if (!parent) return TSkinCacheInfo{};
  TSkinBgInfo info;
  AskWindowBackground(info, parent, false);
  return BgInfoToCacheInfo(info);
}

// ---- The answers of a control's skin data ----

namespace {

// The colour of the owner as stored: its control's Color, else the form of
// a provider owner; none when the owner has neither.
std::optional<TColor> OwnerColorOf(const TxCommonData& data) {
  if (data.OwnerControl) return data.OwnerControl->Color();
  if (auto* provider = dynamic_cast<const TxSkinProvider*>(data.Owner); provider && provider->Form())
    return provider->Form()->Color();
  return std::nullopt;
}

TColor OwnerColorOrBtnFace(const TxCommonData& data) { return OwnerColorOf(data).value_or(plat::clBtnFace); }

struct SectionLook {
  int transparency;
  int gradientPercent;
  int imagePercent;
  TColor color;
};

SectionLook LookOf(const TxGeneralData& section, int state) {
  if (state != 0)
    return {section.HotTransparency, section.HotGradientPercent, section.HotImagePercent, section.HotColor};
  return {section.Transparency, section.GradientPercent, section.ImagePercent, section.Color};
}

// A frame wider than 24 pixels across is part of the control's picture.
bool HasWideFrame(const TxCommonData& data) {
  const TxSkinManager* manager = data.SkinManager();
  if (!manager || !manager->IsValidMaskIndex(data.BorderMaskIndex)) return false;
  const TxMaskData& mask = manager->Tables().Masks[data.BorderMaskIndex];
  return mask.WL + mask.WR > 24 || mask.WT + mask.WB > 24;
}

// A cache that was emptied (0 x 0) holds no picture to hand out.
bool HasCachePicture(const TxCommonData& data) {
  return data.CacheBmp && data.CacheBmp->Width() > 0 && data.CacheBmp->Height() > 0;
}

void AnswerFromCache(TxCommonData& data, TSkinBgInfo& info) {
  info.Kind = kBgBitmap;
  if (info.DrawRequested) {
    if (info.TargetDC)
      BitBlt(info.TargetDC, info.Rect.Left, info.Rect.Top, info.Rect.Width(), info.Rect.Height(),
             data.CacheBmp->Canvas().Handle(), info.OffsetX, info.OffsetY, SRCCOPY);
    return;
  }
  info.Bitmap = data.CacheBmp.get();
  info.OffsetX = 0;
  info.OffsetY = 0;
}

// From the cache when there is one, else "no colour".
void AnswerFromCacheOrNoColor(TxCommonData& data, TSkinBgInfo& info) {
  if (HasCachePicture(data)) {
    AnswerFromCache(data, info);
  } else {
    info.Kind = kBgColor;
    info.Color = kSkinKeyColor;
  }
}

// The top-left corner of `wnd` in the client area of `parent`.
POINT PlaceInParent(HWND wnd, HWND parent) {
  RECT bounds{};
  GetWindowRect(wnd, &bounds);
  POINT corner{bounds.left, bounds.top};
  ScreenToClient(parent, &corner);
  return corner;
}

// A fully transparent control hands the question to what lies behind it.
void PassToParent(TxCommonData& data, TSkinBgInfo& info, HWND wnd) {
  plat::TControl* control = data.OwnerControl;
  if (control && control->Parent()) {
    // A drawing answer must come from the area behind this control, so the
    // offsets move into the parent's coordinates before it is asked; a
    // bitmap answer gets this control's place added afterwards.
    const bool drawing = info.DrawRequested;
    if (drawing) {
      info.OffsetX += control->Left();
      info.OffsetY += control->Top();
    }
    AskControlBackground(info, control->Parent(), info.DrawRequested);
    if (info.Kind == kBgBitmap && !drawing) {
      info.OffsetX += control->Left();
      info.OffsetY += control->Top();
    }
  } else if (wnd) {
    HWND parent = GetParent(wnd);
    AskWindowBackground(info, parent, false);
    // As for a control: a bitmap answer gets this window's place added.
    if (info.Kind == kBgBitmap && parent) {
      const POINT place = PlaceInParent(wnd, parent);
      info.OffsetX += place.x;
      info.OffsetY += place.y;
    }
  } else {
    info.Kind = kBgColor;
    info.Color = GlobalColorOrBtnFace();
  }
}

}  // namespace

void TxCommonData::FillBgInfo(TSkinBgInfo& info, int state, HWND wnd) {
  const TxGeneralData* section = IsSkinned(false) ? SectionData() : nullptr;
  if (!section || CustomColor()) {
    if (const std::optional<TColor> owner = OwnerColorOf(*this)) info.Color = *owner;
    info.Kind = kBgColor;
    return;
  }
  const SectionLook look = LookOf(*section, state);
  if (look.transparency == 0) {
    if (look.gradientPercent > 0 || look.imagePercent > 0) {
      AnswerFromCacheOrNoColor(*this, info);
      return;
    }
    info.Kind = kBgColor;
    info.Bitmap = CacheBmp.get();
    info.Color = GetBgColor(state, nullptr);
    if (info.DrawRequested && info.TargetDC) FillDcRect(info.TargetDC, info.Rect, info.Color);
  } else if (look.transparency == 100) {
    if (!HasWideFrame(*this)) {
      PassToParent(*this, info, wnd);
    } else if (HasCachePicture(*this)) {
      AnswerFromCache(*this, info);
    } else {
      info.Kind = kBgColor;
      info.Color = OwnerControl && OwnerControl->Parent() ? AskControlBgColor(OwnerControl->Parent())
                                                          : GlobalColorOrBtnFace();
    }
  } else {
    AnswerFromCacheOrNoColor(*this, info);
  }
}

TColor TxCommonData::GetBgColor(int state, HWND wnd) const {
  if (!IsSkinned()) return OwnerColorOrBtnFace(*this);
  const SectionLook look = LookOf(*SectionData(), state);
  if (look.transparency == 0) return CustomColor() ? OwnerColorOrBtnFace(*this) : look.color;

  TColor under = plat::clBtnFace;
  if (OwnerControl)
    under = AskControlBgColor(OwnerControl->Parent());
  else if (wnd)
    under = AskWindowBgColor(GetParent(wnd));
  if (look.transparency == 100) return under;
  // Nothing behind (no parent): the owner's own colour shows through.
  under = under == kSkinKeyColor ? plat::ColorToRGB(OwnerColorOrBtnFace(*this)) : plat::ColorToRGB(under);

  const TColor mixed = MixColors(under, look.color, look.transparency / 100.0);
  return static_cast<TColor>((static_cast<uint32_t>(look.color) & 0xFF000000u) | static_cast<uint32_t>(mixed));
}

TSkinCacheInfo TxCommonData::ReadParentBackground() const {
  if (IsSkinned() && OwnerControl && OwnerControl->Parent()) {
    TSkinBgInfo info;
    AskControlBackground(info, OwnerControl->Parent(), false);
    return BgInfoToCacheInfo(info);
  }
  TSkinCacheInfo cache;
  cache.FillColor = GetBgColor(0, nullptr);
  return cache;
}

}  // namespace skin
