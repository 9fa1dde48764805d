// The skinned edit and memo: frame strips and the disabled picture from the
// cached face, the section's colours in the client area while the plain
// edit draws the text, and the bound label kept beside the control.
#include "skin/controls/xEdit.h"

#include "platform/gdi/Color.h"
#include "platform/win/Application.h"
#include "skin/controls/xControlPattern.h"
#include "skin/controls/xDisabledLook.h"
#include "skin/engine/SkinAnswers.h"
#include "skin/engine/SkinCommands.h"
#include "skin/engine/xMaskData.h"
#include "skin/engine/xSectionItems.h"
#include "skin/engine/xSkinFrames.h"
#include "skin/engine/xSkinManager.h"
#include "skin/engine/xSkinText.h"
#include "skin/engine/xVclUtils.h"
#include "skin/engine/zntUtils.h"

namespace skin {

namespace {

// The ControlKind that TxMemo passes to its common data.
constexpr int kKindMemo = 7;

// There is no RDW_UPDATENOW, so the frame and client are repainted when the next paint messages
// come, not during this call.
void RedrawWithFrame(plat::TWinControl& control) { RedrawControl(&control, RDW_FRAME | RDW_ERASE | RDW_INVALIDATE); }

void SendNcPaint(plat::TWinControl& control) {
  // SendMessageW is synchronous, so the frame has been painted by the time this returns.
  if (control.HandleAllocated()) SendMessageW(control.Handle(), WM_NCPAINT, 0, 0);
}

// BeginPaint/EndPaint around a paint, unless a form-change animation runs.
class PaintCycle {
 public:
  // A null window: no cycle.
  explicit PaintCycle(HWND wnd) : wnd_(ChangeAnimating ? nullptr : wnd) {
    // BeginPaint validates the update region even when nothing is drawn. This is how the deferred
    // WM_PAINT case stops further WM_PAINT messages.
    if (wnd_) BeginPaint(wnd_, &ps_);
  }
  ~PaintCycle() {
    if (wnd_) EndPaint(wnd_, &ps_);
  }
  PaintCycle(const PaintCycle&) = delete;
  PaintCycle& operator=(const PaintCycle&) = delete;

 private:
  HWND wnd_;
  PAINTSTRUCT ps_{};
};

// The window DC when no DC is given, its state saved and restored.
class WindowDcOr {
 public:
  // A DC that is given is used as it is and is neither saved nor released; a null wnd_ marks that
  // case. Otherwise the window DC, frame included, is taken and later released.
  WindowDcOr(HWND wnd, HDC dc) : wnd_(dc ? nullptr : wnd), dc_(dc ? dc : GetWindowDC(wnd)) {
    if (wnd_) saved_ = SaveDC(dc_);
  }
  ~WindowDcOr() {
    if (!wnd_) return;
    RestoreDC(dc_, saved_);
    ReleaseDC(wnd_, dc_);
  }
  WindowDcOr(const WindowDcOr&) = delete;
  WindowDcOr& operator=(const WindowDcOr&) = delete;
  HDC Get() const { return dc_; }

 private:
  HWND wnd_;
  HDC dc_;
  int saved_ = 0;
};

}  // namespace

template <class Base>
SkinnedEdit<Base>::SkinnedEdit(plat::TComponent* owner, int kind)
    : Base(owner), skinData_(std::make_unique<TxCommonData>(this, true)) {
  skinData_->ControlKind = kind;
  boundLabel_ = std::make_unique<TxBoundLabel>(this, skinData_.get());
  skinData_->AfterOwnerLoaded();
}

template <class Base>
SkinnedEdit<Base>::~SkinnedEdit() {
  // The label goes first because it holds a pointer into skinData_.
  boundLabel_.reset();
  skinData_.reset();
}

template <class Base>
void SkinnedEdit<Base>::Loaded() {
  Base::Loaded();
  skinData_->AfterOwnerLoaded();
}

template <class Base>
void SkinnedEdit<Base>::SetDisabledKind(TxDisabledKinds value) {
  // The same kind leaves the cache valid; the test checks this.
  if (disabledKind_ == value) return;
  disabledKind_ = value;
  // RepaintOwner marks the cache invalid, which the test sees as CacheInvalid turning true.
  skinData_->RepaintOwner();
}

template <class Base>
int SkinnedEdit<Base>::FrameWidth() const {
  // A single border with the 3-D look is two pixels wide.
  return this->BorderStyle() == plat::bsSingle ? 2 : 0;
}

template <class Base>
int SkinnedEdit<Base>::TextInset() const {
  // PaintText adds one more pixel. For example, with a single border the text rectangle starts at
  // (3, 3).
  return FrameWidth();
}

template <class Base>
void SkinnedEdit<Base>::PrepareCache() {
  // The order matters: the section item is drawn first, then the text on it, then the disabled
  // look over both, so that dimming also covers the text. CacheInvalid is cleared last.
  TxCommonData& data = *skinData_;
  data.EnsureCache();
  const plat::TPoint place{this->Left(), this->Top()};
  const plat::TRect whole = plat::Rect(0, 0, this->Width(), this->Height());
  // The state index is 1 when hot and 0 otherwise. The control's place in its parent is passed
  // with the parent background, so that background can show through the item.
  DrawControlItem(&data, data.ReadParentBackground(), true, data.IsHot() ? 1 : 0, whole, place, data.CacheBmp.get(),
                  false);
  PaintText();
  if (!this->Enabled()) ApplyDisabledLook(*data.CacheBmp, disabledKind_, data.ReadParentBackground(), place);
  data.CacheInvalid = false;
}

template <class Base>
void SkinnedEdit<Base>::PaintText() {
  TxCommonData& data = *skinData_;
  std::u16string text = this->Text();
  if (text.empty() || !data.CacheBmp) return;
  // Every character becomes PasswordChar and the length is kept, so "abc" and "xyz" give the same
  // picture.
  if (this->PasswordChar() != 0) text.assign(text.size(), this->PasswordChar());
  plat::TCanvas& canvas = data.CacheBmp->Canvas();
  canvas.Font().Assign(&this->Font());
  const int b = TextInset();
  // For example, a 160 x 22 edit with a single border gives b = 2 and the rectangle (3, 3, 158,
  // 20).
  const plat::TRect r = plat::Rect(b + 1, b + 1, this->Width() - b, this->Height() - b);
  DrawControlText(canvas, text.c_str(), true, r, TextFlags(), &data, data.IsHot());
}

template <class Base>
void SkinnedEdit<Base>::PaintToDC(HDC dc, bool paintCycle) {
  if (!this->HandleAllocated()) return;
  TxCommonData& data = *skinData_;
  const HWND wnd = this->Handle();
  // cycle is declared before target, so the window DC is released before EndPaint runs.
  PaintCycle cycle(paintCycle ? wnd : nullptr);
  WindowDcOr target(wnd, dc);
  data.PaintDeferred = data.IsPaintDeferred();
  // A deferred paint returns here after the paint cycle has validated the window, and nothing is
  // drawn.
  if (data.PaintDeferred) return;
  plat::TWinControl* parent = this->Parent();
  // An already invalid cache stays invalid, and a control that was partly hidden last time is
  // rebuilt. Otherwise the parent is asked SMC_ISPARTLYHIDDEN, and any nonzero answer forces a
  // rebuild.
  if (data.CacheInvalid || data.PartlyHidden)
    data.CacheInvalid = true;
  else
    data.CacheInvalid = parent && SendSkinCmdToControl(parent, SMC_ISPARTLYHIDDEN, 0) != 0;
  // This is recomputed after the check above, so it only affects the next paint: it is true when
  // the bounds stick out of the parent's client rectangle.
  data.PartlyHidden = parent && !RectInsideRect(parent->ClientRect(), this->BoundsRect());
  // While PaintLock is set the stale cache is copied as it is.
  if (data.CacheInvalid && !data.PaintLock) PrepareCache();
  if (!data.CacheBmp) return;
  FillCacheCorners(&data, 0);
  // The whole cache goes to (0, 0) of the target. On the window DC this covers the frame as well
  // as the client area.
  BitBlt(target.Get(), 0, 0, this->Width(), this->Height(), data.CacheBmp->Canvas().Handle(), 0, 0, SRCCOPY);
}

template <class Base>
void SkinnedEdit<Base>::PaintBorder() {
  if (ChangeAnimating || !this->HandleAllocated()) return;
  TxCommonData& data = *skinData_;
  data.PaintDeferred = data.IsPaintDeferred();
  if (data.PaintDeferred) return;
  WindowDcOr dc(this->Handle(), nullptr);
  // A cache whose size no longer matches the control, for instance after a resize, is rebuilt
  // before strips are taken from it.
  if (data.CacheInvalid || !data.CacheBmp || data.CacheBmp->Width() != this->Width() ||
      data.CacheBmp->Height() != this->Height())
    PrepareCache();
  FillCacheCorners(&data, 0);
  // Only strips FrameWidth wide are copied; the client area inside is left to the plain edit.
  CopyBorderStrips(dc.Get(), 0, 0, this->Width(), this->Height(), data.CacheBmp->Canvas().Handle(), 0, 0,
                   FrameWidth());
}

template <class Base>
void SkinnedEdit<Base>::TakeStateColours() {
  TxCommonData& data = *skinData_;
  const TxGeneralData* section = data.SectionData();
  // A missing section leaves Color and Font.Color untouched.
  if (!section) return;
  const bool hot = data.IsHot();
  const plat::TColor color = hot ? section->HotColor : section->Color;
  const plat::TColor fontColor = hot ? section->HotFontColor[0] : section->FontColor[0];
  // CustomColor and CustomFont keep the user's values, which the test checks while the edit is
  // hot. Otherwise a value is set only when it differs from the current one.
  if (!data.CustomColor() && this->Color() != color) this->SetColor(color);
  if (!data.CustomFont() && this->Font().Color() != fontColor) this->Font().SetColor(fontColor);
}

template <class Base>
bool SkinnedEdit<Base>::SkinCommand(plat::TMessage& message) {
  TxCommonData& data = *skinData_;
  // Answering false lets the message go on to the normal path. Commands from another manager are
  // handled that way.
  switch (SkinCmdCode(message.WParam)) {
    case SMC_SKINAPPLIED:
    case SMC_SKINREMOVED:
      if (!IsOwnManager(data, message.LParam)) return false;
      CommonSkinWndProc(message, &data);
      return true;
    case SMC_REPAINTSKIN:
      if (!IsOwnManager(data, message.LParam)) return false;
      CommonSkinWndProc(message, &data);
      if (!ChangeAnimating) RedrawWithFrame(*this);
      return true;
    case SMC_ISSKINNED: message.Result = 1; return true;
    // This answer goes in LParam, not in Result.
    case SMC_ISBGTEXTURED: message.LParam = 0; return true;
    case SMC_GETBGCOLOR:
      // When skinned, false leaves the answer to CommonSkinWndProc. When unskinned, the control's
      // own colour is given as RGB.
      if (data.IsSkinned()) return false;
      message.Result = static_cast<LRESULT>(plat::ColorToRGB(this->Color()));
      return true;
    case SMC_GETAPPOBJECT:
      message.Result = reinterpret_cast<LRESULT>(plat::detail::CurrentApplication());
      return true;
    default: return false;
  }
}

template <class Base>
void SkinnedEdit<Base>::WndProc(plat::TMessage& message) {
  // Skin commands are answered first, whether or not the control is skinned. A control that is not
  // ready to paint, or not skinned, gets plain handling.
  if (message.Msg == SM_SKINCMD && SkinCommand(message)) return;
  if (!ControlReadyToPaint(this) || !skinData_->IsSkinned())
    Base::WndProc(message);
  else
    SkinnedMessage(message);
  // This runs after the message is handled, so the label sees the new bounds, visibility and
  // enabled state. Commands consumed by SkinCommand return before this line.
  if (boundLabel_) boundLabel_->FollowControl(message);
}

template <class Base>
void SkinnedEdit<Base>::SkinnedMessage(plat::TMessage& message) {
  TxCommonData& data = *skinData_;
  switch (message.Msg) {
    case WM_PAINT:
      data.PaintDeferred = data.IsPaintDeferred();
      if (ChangeAnimating || data.PaintDeferred) {
        // The cycle only validates the window, so Windows stops sending WM_PAINT for it.
        PaintCycle validate(this->Handle());
        return;
      }
      // The colours are set before the plain edit paints, so it fills the client area with the
      // section's colour.
      TakeStateColours();
      // A disabled edit never reaches the plain edit's painting; the cached picture, with its
      // dimmed text, is all that is shown.
      if (!this->Enabled()) return PaintToDC(reinterpret_cast<HDC>(message.WParam));
      Base::WndProc(message);
      // A face made invalid since the frame was drawn: the frame again.
      if (data.CacheInvalid) PaintBorder();
      return;
    case WM_ERASEBKGND:
      if (ChangeAnimating) return;
      data.PaintDeferred = data.IsPaintDeferred();
      // Erasing is skipped when deferred, and also when disabled, since the cached picture then
      // covers the whole window.
      if (!data.PaintDeferred && this->Enabled()) Base::WndProc(message);
      return;
    case WM_NCPAINT:
      // While skinned, WM_NCPAINT never reaches the plain edit here.
      if (!ChangeAnimating) PaintBorder();
      return;
    case WM_PRINT: {
      data.PaintDeferred = false;
      const HDC dc = reinterpret_cast<HDC>(message.WParam);
      // The cache is always rebuilt for printing, and PaintToDC runs without a paint cycle.
      PrepareCache();
      FillCacheCorners(&data, 0);
      PaintToDC(dc, false);
      // The plain edit prints its client area inside the frame; the frame
      // strips go over whatever it printed beyond that.
      const int b = FrameWidth();
      const int saved = SaveDC(dc);
      POINT origin{};
      GetWindowOrgEx(dc, &origin);
      // The origin moves by -b so that the plain edit's client (0, 0) lands at (b, b). For
      // example, a 160 x 22 edit with b = 2 is clipped to 156 x 18.
      SetWindowOrgEx(dc, origin.x - b, origin.y - b, nullptr);
      IntersectClipRect(dc, 0, 0, this->Width() - 2 * b, this->Height() - 2 * b);
      Base::WndProc(message);
      RestoreDC(dc, saved);
      // The strips are copied after RestoreDC, in device coordinates, so they cover anything the
      // plain edit printed past its client area.
      CopyBorderStrips(dc, 0, 0, this->Width(), this->Height(), data.CacheBmp->Canvas().Handle(), 0, 0, b);
      return;
    }
    case plat::CM_COLORCHANGED:
      // The message then falls through to the common procedure.
      if (data.CustomColor()) data.CacheInvalid = true;
      break;
    default: break;
  }
  // A message consumed by the common procedure never reaches the plain control, and AfterPlatform
  // does not run for it.
  if (CommonSkinWndProc(message, &data)) return;
  Base::WndProc(message);
  AfterPlatform(message);
}

template <class Base>
void SkinnedEdit<Base>::AfterPlatform(plat::TMessage& message) {
  TxCommonData& data = *skinData_;
  switch (message.Msg) {
    // After a resize the frame is painted again at the new size.
    case WM_SIZE: SendNcPaint(*this); return;
    case WM_KILLFOCUS:
    case plat::CM_EXIT:
      data.Focused = false;
      // Losing focus drops both hot causes, so the next cache is drawn in the normal state.
      data.Hovered = false;
      data.CacheInvalid = true;
      if (this->Visible()) RedrawWithFrame(*this);
      return;
    case WM_SETTEXT:
    case WM_SETFONT:
    case plat::CM_VISIBLECHANGED:
    case plat::CM_ENABLEDCHANGED:
    case plat::CM_TEXTCHANGED:
      // Nothing happens while loading or during a change animation. Otherwise the face is rebuilt
      // and the frame repainted.
      if (Loading() || ChangeAnimating) return;
      data.RepaintOwner();
      SendNcPaint(*this);
      return;
    default: break;
  }
  // This only acts when painting had been deferred: the client is repainted first, then the frame.
  if (message.Msg == SM_SKINCMD && SkinCmdCode(message.WParam) == SMC_RESUMEDEFERREDPAINT && data.PaintDeferred) {
    data.PaintDeferred = false;
    this->Repaint();
    SendNcPaint(*this);
  }
}

// The members are defined in this file, so both bases used by TxEdit and TxMemo are instantiated
// here.
template class SkinnedEdit<plat::TEdit>;
template class SkinnedEdit<plat::TMemo>;

// ---- TxEdit ----

TxEdit::TxEdit(plat::TComponent* owner) : SkinnedEdit<plat::TEdit>(owner, kKindEdit) {}

// DT_SINGLELINE keeps the cached text on one line.
UINT TxEdit::TextFlags() const { return DT_WORDBREAK | DT_SINGLELINE | DT_NOPREFIX; }

// ---- TxMemo ----

TxMemo::TxMemo(plat::TComponent* owner) : SkinnedEdit<plat::TMemo>(owner, kKindMemo) {
  // An empty section defaults to "EDIT", which the memo test expects.
  if (skinData_->SkinSection().empty()) skinData_->SetSkinSection("EDIT");
  // csOpaque is removed from the memo's control style.
  SetControlStyle(ControlStyle() & ~plat::csOpaque);
}

// The scroll window is destroyed before the base destructor releases skinData_.
TxMemo::~TxMemo() { scrollWnd_.reset(); }

void TxMemo::Loaded() {
  SkinnedEdit<plat::TMemo>::Loaded();
  // The scroll window is set up only once loading has finished.
  UpdateEditScrollWnd(skinData_.get(), scrollWnd_);
}

UINT TxMemo::TextFlags() const { return DT_WORDBREAK | DT_NOPREFIX; }

bool TxMemo::SkinCommand(plat::TMessage& message) {
  TxCommonData& data = *skinData_;
  switch (SkinCmdCode(message.WParam)) {
    case SMC_SKINREMOVED:
      if (!IsOwnManager(data, message.LParam)) return false;
      // The scroll window is dropped and the window is recreated, so the plain memo comes back
      // unskinned; the test checks that its text survives.
      scrollWnd_.reset();
      CommonSkinWndProc(message, &data);
      if (HandleAllocated()) RecreateWnd();
      return true;
    case SMC_REPAINTSKIN:
      if (!IsOwnManager(data, message.LParam)) return false;
      CommonSkinWndProc(message, &data);
      // The scroll window is updated after the common repaint handling, and the frame is then
      // redrawn.
      UpdateEditScrollWnd(&data, scrollWnd_);
      RedrawWithFrame(*this);
      return true;
    case SMC_ISBGTEXTURED:
    // Returning false leaves these two questions to the normal path instead of the base class's
    // answers.
    case SMC_GETBGCOLOR: return false;
    default: return SkinnedEdit<plat::TMemo>::SkinCommand(message);
  }
}

void TxMemo::WndProc(plat::TMessage& message) {
  // The frame is redrawn, and the font change still goes on to normal handling.
  if (message.Msg == plat::CM_FONTCHANGED && Showing() && HandleAllocated()) RedrawWithFrame(*this);
  // The plain memo paints its scroll bars; the skinned frame goes over its
  // edge afterwards.
  if (message.Msg == WM_NCPAINT && ControlReadyToPaint(this) && skinData_->IsSkinned()) {
    // The plain memo paints its scroll bars first, then the skinned frame is drawn over the edge.
    plat::TMemo::WndProc(message);
    if (!ChangeAnimating) PaintBorder();
    return;
  }
  SkinnedEdit<plat::TMemo>::WndProc(message);
}

void TxMemo::AfterPlatform(plat::TMessage& message) {
  switch (message.Msg) {
    case EM_SETSEL:
      // Returning here skips the base class's AfterPlatform, as WM_VSCROLL does too.
      if (OnScrollCaret) OnScrollCaret(this);
      return;
    case WM_VSCROLL:
      if (OnVScroll) OnVScroll(this);
      return;
    case plat::CM_TEXTCHANGED:
    case plat::CM_CHANGED:
      // The base class's AfterPlatform then also repaints the face and the frame.
      TzScrollWnd::UpdateBarsInfo(scrollWnd_.get(), true);
      break;
    case plat::CM_SHOWINGCHANGED: UpdateEditScrollWnd(skinData_.get(), scrollWnd_); return;
    default: break;
  }
  SkinnedEdit<plat::TMemo>::AfterPlatform(message);
}

}  // namespace skin
