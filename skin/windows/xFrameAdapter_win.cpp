/*
 * Takes over a frame's window procedure so that skin commands and painting messages reach the
 * adapter first. NewWndProc runs FirstPass, which answers state queries at any time and acts on
 * apply, remove and repaint only when they come from the adapter's own manager. Everything else
 * goes to SecondPass, which hands each message to the saved procedure unless the skin is active.
 * While the skin is active, the background is copied from a cached bitmap or painted directly in
 * the section colour. The flags CacheInvalid, PaintDeferred and PartlyHidden in TxCommonData carry
 * state between the size, erase and paint messages.
 */
#include "skin/windows/xFrameAdapter.h"

#include "platform/gdi/Color.h"
#include "platform/win/CustomControl.h"
#include "platform/win/Menus.h"
#include "skin/engine/SkinAnswers.h"
#include "skin/engine/SkinBgInfo.h"
#include "skin/engine/SkinCommands.h"
#include "skin/engine/xCommonData.h"
#include "skin/engine/xFormChange.h"
#include "skin/engine/xManagerOptions.h"
#include "skin/engine/xSectionItems.h"
#include "skin/engine/xSkinBorder.h"
#include "skin/engine/xSkinFrames.h"
#include "skin/engine/xSkinManager.h"
#include "skin/engine/xVclUtils.h"
#include "skin/engine/zAlphaGraphics.h"
#include "skin/windows/zSBUtils.h"
#include "skin/windows/zScrollWnd.h"

namespace skin {

// The constructor shows this text through ShowErrorBox when its owner is not a TFrame.
const char16_t* const kFrameAdapterMisplaced =
    u"Компонент TxFrameAdapter должен быть положен на соответствующий фрейм";

namespace {

// A null component counts as not being destroyed.
bool BeingDestroyed(const plat::TComponent* component) {
  return component && (component->ComponentState() & plat::csDestroying) != 0;
}

bool Loading(const plat::TComponent* component) {
  return component && (component->ComponentState() & (plat::csLoading | plat::csReading)) != 0;
}

// Invalidates and erases the window and all its children, then paints at once; callers add
// RDW_FRAME to include the non-client area.
const uint16_t kRedrawAll = RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW;

}  // namespace

void ShowErrorBox(const std::u16string& text) {
  ::MessageBoxW(GetActiveWindow(), reinterpret_cast<const wchar_t*>(text.c_str()), L"Error", MB_OK | MB_ICONSTOP);
}

TxFrameAdapter::TxFrameAdapter(plat::TComponent* owner)
    : plat::TComponent(owner), skinData_(std::make_unique<TxCommonData>(this, true)) {
  // A section that is empty, or still named after the class, falls back to GROUPBOX; this happens
  // before the owner is checked.
  if (skinData_->SkinSection().empty() || skinData_->SkinSection() == ClassName())
    skinData_->SetSkinSection("GROUPBOX");
  skinData_->ControlKind = kKindFrame;
  frame_ = dynamic_cast<plat::TFrame*>(owner);
  // On any other owner the adapter stops here: frame_ and OwnerControl stay null and no procedure
  // is taken, so the adapter stays idle.
  if (!frame_) {
    ShowErrorBox(kFrameAdapterMisplaced);
    return;
  }
  skinData_->OwnerControl = frame_;
  // The frame's current procedure is kept; CallSaved forwards to it everything the adapter does
  // not answer itself.
  savedWndMethod_ = frame_->WindowProc;
  frame_->WindowProc = [this](plat::TMessage& message) { NewWndProc(message); };
}

void TxFrameAdapter::AfterConstruction() {
  if (frame_ && SendSkinCmdToControl(frame_, SMC_ISSKINNED, 0) != 0) skinData_->ResolveIndexes();
}

TxFrameAdapter::~TxFrameAdapter() {
  // Set first so that Active turns false and any message that arrives during teardown goes
  // straight to the saved procedure.
  destroying_ = true;
  // The scroll-bar wrapper is freed while the adapter's hook is still in place, before the saved
  // procedure is restored.
  scrollWnd_.reset();
  if (frame_ && savedWndMethod_) frame_->WindowProc = savedWndMethod_;
  frame_ = nullptr;
  skinData_.reset();
}

void TxFrameAdapter::Loaded() {
  plat::TComponent::Loaded();
  if (!frame_ || SendSkinCmdToControl(frame_, SMC_ISSKINNED, 0) == 0) return;
  TxSkinManager* manager = skinData_->SkinManager();
  if (!manager) return;
  skinData_->ResolveIndexes();
  // Popups are hooked and the form is asked to adapt only while the manager's skin is active; the
  // adaptation also needs the srThirdParty rule.
  if (!manager->SkinData().Active) return;
  HookPopups();
  if (skinData_->IsSkinned() && (manager->SkinningRules() & srThirdParty)) AskFormToAdaptControl(frame_);
}

void TxFrameAdapter::HookPopups() {
  TxSkinManager* manager = skinData_->SkinManager();
  if (!frame_ || !manager || !manager->SkinnedPopups()) return;
  for (int i = 0; i < frame_->ComponentCount(); ++i)
    if (auto* popup = dynamic_cast<plat::TPopupMenu*>(frame_->Components(i)))
      manager->Menus().HookPopupMenu(*popup, true);
}

void TxFrameAdapter::AdaptByForm() {
  TxSkinManager* manager = skinData_->SkinManager();
  if (manager && (manager->SkinningRules() & srThirdParty)) AskFormToAdaptControl(frame_);
}

void TxFrameAdapter::CallSaved(plat::TMessage& message) {
  if (savedWndMethod_) savedWndMethod_(message);
}

bool TxFrameAdapter::Active() const {
  TxSkinManager* manager = skinData_ ? skinData_->SkinManager() : nullptr;
  // All of these conditions must hold; if any one fails, SecondPass passes the message on
  // untouched.
  return !destroying_ && !BeingDestroyed(frame_) && skinData_->IsSkinned(false) && manager &&
         manager->SkinData().Active;
}

void TxFrameAdapter::RedrawFrame(UINT extraFlags) {
  // With no handle yet there is nothing to redraw, and the handle is not created for it.
  if (!frame_->HandleAllocated()) return;
  RedrawWindow(frame_->Handle(), nullptr, nullptr, extraFlags);
}

void TxFrameAdapter::UpdateScrollBars() {
  if (frame_->HandleAllocated()) UpdateScrollWnd(skinData_.get(), scrollWnd_);
}

bool TxFrameAdapter::BgTextured() const {
  const TxGeneralData* section = skinData_->SectionData();
  if (!section) return false;
  // Example: a section with 40% gradient and 0% image gives 40 > 0, so it counts as textured; so
  // does any background that changes when the frame moves.
  return section->GradientPercent + section->ImagePercent > 0 || skinData_->BgChangesOnMove();
}

void TxFrameAdapter::NewWndProc(plat::TMessage& message) {
  if (!frame_) return;
  // When FirstPass returns false, the message goes on to SecondPass, so commands such as
  // SMC_ENDFADE are handled by both passes.
  if (FirstPass(message)) return;
  SecondPass(message);
}

bool TxFrameAdapter::FirstPass(plat::TMessage& message) {
  if (message.Msg != SM_SKINCMD) return false;
  TxSkinManager* manager = skinData_->SkinManager();
  // Apply, remove and repaint commands sent by another manager are not acted on here; they fall
  // through to SecondPass.
  const bool fromOwnManager = message.LParam == reinterpret_cast<LPARAM>(manager);
  switch (SkinCmdCode(message.WParam)) {
    case SMC_SKINAPPLIED:
      if (!fromOwnManager) return false;
      BroadcastToControls(frame_, message);
      CommonSkinWndProc(message, skinData_.get());
      if (manager) HookPopups();
      return true;
    case SMC_SKINREMOVED:
      if (!fromOwnManager) return false;
      // On removal the order is reversed: the wrapper goes first, then the adapter's data, then
      // the controls. SWP_FRAMECHANGED makes the system recompute the non-client area before the
      // full redraw.
      scrollWnd_.reset();
      CommonSkinWndProc(message, skinData_.get());
      BroadcastToControls(frame_, message);
      if (frame_->HandleAllocated()) {
        SetWindowPos(frame_->Handle(), nullptr, 0, 0, 0, 0,
                     SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        RedrawFrame(kRedrawAll | RDW_FRAME);
      }
      return true;
    case SMC_REPAINTSKIN:
      if (!fromOwnManager) return false;
      CommonSkinWndProc(message, skinData_.get());
      // The indexes are resolved again so that the redraw and the scroll-bar update below use the
      // new section.
      skinData_->ResolveIndexes();
      if (manager) {
        BroadcastToControls(frame_, message);
        RedrawFrame(kRedrawAll | RDW_FRAME);
        UpdateScrollBars();
      }
      return true;
    case SMC_ISSKINNED:
      // Answered 1 even while the skin is inactive.
      message.Result = 1;
      return true;
    case SMC_GETSECTIONINDEX:
      // Example: section index 3 answers 4.
      message.Result = skinData_->SectionIndex + 1;
      return true;
    case SMC_GETBG:
      // LParam carries a TSkinBgInfo to fill in; a zero LParam is skipped but the command still
      // counts as handled.
      if (message.LParam) skinData_->FillBgInfo(*reinterpret_cast<TSkinBgInfo*>(message.LParam), 0, nullptr);
      return true;
    case SMC_GETAPPOBJECT:
      CommonSkinWndProc(message, skinData_.get());
      return true;
    case SMC_ENDFADE:
      BroadcastToControls(frame_, message);
      return false;
    case SMC_BEFORESCROLL:
    case SMC_AFTERSCROLL:
      // Only a textured background, or one that changes on move, needs this: drawing is switched
      // off before the scroll and back on after it, followed by one full redraw that includes the
      // frame. Returns false so SecondPass also sees the command.
      if (frame_->HandleAllocated() &&
          (SendSkinCmdToControl(frame_, SMC_ISBGTEXTURED, 0) != 0 || skinData_->BgChangesOnMove())) {
        const bool after = SkinCmdCode(message.WParam) == SMC_AFTERSCROLL;
        SendMessageW(frame_->Handle(), WM_SETREDRAW, after ? 1 : 0, 0);
        if (after) RedrawFrame(RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME);
      }
      return false;
    default:
      return false;
  }
}

void TxFrameAdapter::SecondPass(plat::TMessage& message) {
  // While the skin is inactive, every message goes to the saved procedure, skin commands included.
  if (!Active()) return CallSaved(message);
  TxCommonData& data = *skinData_;
  switch (message.Msg) {
    case SM_SKINCMD:
      return SkinnedCommand(message);
    case WM_MOVE:
    case WM_SIZE:
      // CacheInvalid is only ever raised here. A resize always invalidates the cache; a move does
      // so only for a background that changes on move, so a WM_MOVE with a plain section keeps the
      // cache valid.
      data.CacheInvalid = data.CacheInvalid || message.Msg == WM_SIZE || data.BgChangesOnMove();
      if (data.CacheInvalid) {
        plat::TMessage invalidate{SM_SKINCMD, SkinCmdWParam(SMC_INVALIDATECACHE, 1), 0, 0};
        frame_->Broadcast(invalidate);
      }
      if (message.Msg == WM_SIZE && frame_->HandleAllocated()) InvalidateRect(frame_->Handle(), nullptr, TRUE);
      return CallSaved(message);
    case WM_PAINT:
      // A frame without a parent, or one being torn down, paints as it would unskinned.
      if (!frame_->Parent() || destroying_) return CallSaved(message);
      Paint(message);
      message.Result = 0;
      return;
    case WM_ERASEBKGND:
      if (!frame_->Showing()) return CallSaved(message);
      // The message returns 1 in every case, so the default erase never runs. When a cache is
      // needed but stale, nothing is drawn here; WM_PAINT rebuilds the cache and paints from it.
      if (!ChangeAnimating) {
        data.PaintDeferred = data.IsPaintDeferred();
        if (!data.PaintDeferred && (!data.NeedsCache() || !data.CacheInvalid))
          PaintBackground(reinterpret_cast<HDC>(message.WParam));
      }
      message.Result = 1;
      return;
    case WM_NCPAINT:
      // Answered 0 without calling the saved procedure, so the frame's own non-client drawing does
      // not run while it is skinned.
      data.PaintDeferred = data.IsPaintDeferred();
      message.Result = 0;
      return;
    case WM_PARENTNOTIFY: {
      const UINT event = LOWORD(message.WParam);
      // A child created or destroyed after loading: the saved procedure runs first, then the
      // scroll-bar info is refreshed, and for a new child the form is asked to adapt it.
      if ((event == WM_CREATE || event == WM_DESTROY) && !Loading(frame_) && frame_->HandleAllocated()) {
        CallSaved(message);
        if (scrollWnd_) TzScrollWnd::UpdateBarsInfo(scrollWnd_.get(), false);
        if (event == WM_CREATE) AdaptByForm();
        return;
      }
      return CallSaved(message);
    }
    case WM_PRINT: {
      // The background and the scroll bars are painted into the given DC; WM_PRINT never reaches
      // the saved procedure.
      data.PaintDeferred = false;
      if (ControlReadyToPaint(frame_)) {
        HDC dc = reinterpret_cast<HDC>(message.WParam);
        PaintBackground(dc);
        if (scrollWnd_) scrollWnd_->PaintBars(dc);
      }
      return;
    }
    case plat::CM_VISIBLECHANGED:
      data.CacheInvalid = true;
      CallSaved(message);
      // Sent through the frame's own window, so it takes FirstPass's SMC_REPAINTSKIN path: the
      // indexes, the controls, a full redraw and the scroll bars.
      if (TxSkinManager* manager = data.SkinManager(); manager && frame_->HandleAllocated())
        SendSkinCmdToWnd(frame_->Handle(), SMC_REPAINTSKIN, reinterpret_cast<LPARAM>(manager));
      return;
    case plat::CM_MOUSEENTER:
      return MouseEntered(message);
    case plat::CM_SHOWINGCHANGED:
      CallSaved(message);
      UpdateScrollBars();
      AdaptByForm();
      return;
    default:
      return CallSaved(message);
  }
}

void TxFrameAdapter::SkinnedCommand(plat::TMessage& message) {
  TxCommonData& data = *skinData_;
  switch (SkinCmdCode(message.WParam)) {
    case SMC_RESUMEDEFERREDPAINT:
      if (data.PaintDeferred) {
        data.PaintDeferred = false;
        // Redraws only when painting had been deferred, and clears the flag first.
        RedrawFrame(kRedrawAll);
      }
      return;
    case SMC_SETPAINTDEFERRED:
      // Argument 1 defers painting and any other value resumes it; the same message then goes to
      // each child control.
      data.PaintDeferred = SkinCmdArgument(message.WParam) == 1;
      for (int i = 0; i < frame_->ControlCount(); ++i) frame_->Controls(i)->Perform(message);
      return;
    case SMC_ISPAINTDEFERRED:
      // Painting is reported as deferred only while the lowest bit of BgFlags is clear.
      message.Result = (data.BgFlags & 1) == 0 && data.PaintDeferred ? 1 : 0;
      return;
    case SMC_INVALIDATEIFTRANSPARENT:
      if (data.HasTransparency()) data.CacheInvalid = true;
      return;
    case SMC_ISBGTEXTURED:
      message.Result = data.SectionData() && BgTextured() ? 1 : 0;
      message.LParam = message.Result;
      return;
    case SMC_GETBGCOLOR:
      return AnswerBgColor(message);
    default:
      CommonSkinWndProc(message, &data);
      return;
  }
}

// The colour behind the frame's controls: a textured frame has none (the
// key colour makes the asker read the picture), otherwise the section's
// colour seen through its transparency over the parent, mixed as every
// skinned control mixes it.
void TxFrameAdapter::AnswerBgColor(plat::TMessage& message) {
  if (skinData_->NeedsCache()) {
    message.Result = kSkinKeyColor;
    return;
  }
  // Without section data, or when AnswerGetBgColor gives no answer, the result is 0.
  if (!skinData_->SectionData() || !AnswerGetBgColor(*skinData_, message)) message.Result = 0;
}

// The mouse entered a control of the frame (or the frame): the speed
// buttons still drawn hot are told the mouse left them.
void TxFrameAdapter::MouseEntered(plat::TMessage& message) {
  CallSaved(message);
  auto* entered = reinterpret_cast<plat::TControl*>(message.LParam);
  for (int i = 0; i < frame_->ControlCount(); ++i) {
    plat::TControl* control = frame_->Controls(i);
    // Only controls whose ClassName is exactly TxSpeedButton are checked, and the entered one is
    // skipped.
    if (control == entered || std::string_view(control->ClassName()) != "TxSpeedButton") continue;
    auto* owner = dynamic_cast<SkinDataOwner*>(control);
    if (owner && owner->SkinData() && owner->SkinData()->Hovered) control->Perform(plat::CM_MOUSELEAVE);
  }
  if (TxSkinManager* manager = skinData_->SkinManager(); manager && frame_->HandleAllocated())
    manager->SetHotWindow(frame_->Handle());
}

void TxFrameAdapter::Paint(plat::TMessage& message) {
  TxCommonData& data = *skinData_;
  HWND wnd = frame_->Handle();
  // With no cache in use, the whole window is invalidated with erase, so BeginPaint sends
  // WM_ERASEBKGND and that handler paints the background; the cached path paints below instead.
  if (!BeingDestroyed(frame_) && frame_->Parent() && !data.NeedsCache()) InvalidateRect(wnd, nullptr, TRUE);
  PAINTSTRUCT ps{};
  BeginPaint(wnd, &ps);
  HDC given = reinterpret_cast<HDC>(message.WParam);
  // A DC passed in WParam is used as it is; otherwise one is taken from the window and released
  // afterwards.
  HDC dc = given ? given : GetDC(wnd);
  const int saved = SaveDC(dc);
  if (data.NeedsCache() && !data.PaintDeferred) PaintBackground(dc);
  RestoreDC(dc, saved);
  if (!given) ReleaseDC(wnd, dc);
  EndPaint(wnd, &ps);
}

void TxFrameAdapter::PaintBackground(HDC dc) {
  if (!dc || ChangeAnimating) return;
  if (skinData_->NeedsCache())
    PaintThroughCache(dc);
  else
    PaintDirect(dc);
}

void TxFrameAdapter::PaintThroughCache(HDC dc) {
  TxCommonData& data = *skinData_;
  const int saved = SaveDC(dc);
  // Whether to draw is decided again here; while painting is deferred, nothing is drawn and the
  // cache is left alone.
  data.PaintDeferred = data.IsPaintDeferred();
  if (!data.PaintDeferred) {
    // PartlyHidden from the previous paint forces a rebuild now and is then worked out again.
    data.CacheInvalid = data.CacheInvalid || data.PartlyHidden;
    data.PartlyHidden = false;
    if (data.BgChangesOnMove() && frame_->Parent()) {
      const plat::TRect parentClient = frame_->Parent()->ClientRect();
      const POINT topLeft{frame_->Left() + 1, frame_->Top() + 1};
      // Both corners, inset by one pixel and given in parent coordinates, must lie inside the
      // parent's client area, and PtInRect leaves out the right edge. Example: a frame at Left
      // 280, Width 40 in a parent 300 wide gives bottomRight.x 319, so the frame is partly hidden.
      const POINT bottomRight{frame_->Left() + frame_->Width() - 1, frame_->Top() + frame_->Height() - 1};
      const RECT pr{parentClient.Left, parentClient.Top, parentClient.Right, parentClient.Bottom};
      data.PartlyHidden = !PtInRect(&pr, topLeft) || !PtInRect(&pr, bottomRight);
    }
    // Under a paint lock the stale cache is used and CacheInvalid stays set for the next paint.
    if (data.CacheInvalid && !data.PaintLock) PrepareCache();
    const plat::TRect whole = plat::Rect(0, 0, frame_->Width(), frame_->Height());
    // The cache is copied over the frame except where child windows are, then the graphic children
    // are painted on top and child painting is resumed.
    CopyCacheExcludingChildren(frame_, &data, whole, whole, dc, false, 0, 0);
    PaintGraphicChildrenTo(dc, frame_, POINT{0, 0});
    ResumeChildrenPaint(frame_);
  }
  RestoreDC(dc, saved);
}

void TxFrameAdapter::PaintDirect(HDC dc) {
  TxCommonData& data = *skinData_;
  data.PaintDeferred = false;
  const int border = data.MaxBorderWidth();
  const int width = frame_->Width(), height = frame_->Height();
  HWND wnd = frame_->Handle();
  HDC own = GetDC(wnd);
  const int saved = SaveDC(own);
  // Graphic children are clipped out while the face is filled, then painted after RestoreDC lifts
  // the clipping.
  ExcludeGraphicChildren(own, frame_, 0, 0, 0);
  const TColor face = data.GetBgColor(0, nullptr);
  plat::TRect r = plat::Rect(0, 0, width, height);
  if (border > 0) {
    // A frame-sized bitmap is created only when none exists and is freed afterwards, so an
    // existing cache survives.
    const bool temporary = !data.CacheBmp;
    if (temporary) data.CacheBmp = NewBitmap24(width, height);
    PaintSkinBorder(own, r, 0, &data, 0, r);
    FillRectSolid(own, r, face);
    CopyBorderStrips(own, 0, 0, width, height, data.CacheBmp->Canvas().Handle(), 0, 0, border);
    if (temporary) data.CacheBmp.reset();
  } else {
    FillRectSolid(own, r, face);
  }
  RestoreDC(own, saved);
  PaintGraphicChildrenTo(own, frame_, POINT{0, 0});
  ReleaseDC(wnd, own);
}

void TxFrameAdapter::PrepareCache() {
  TxCommonData& data = *skinData_;
  if (data.NeedsCache()) {
    data.EnsureCache();
    data.CacheBmp->SetSize(frame_->Width(), frame_->Height());
    data.CacheBmp->Canvas().Font().Assign(&frame_->Font());
    // The cache is drawn from the parent's background at the frame's position within the parent.
    DrawControlItem(&data, data.ReadParentBackground(), true, 0, plat::Rect(0, 0, frame_->Width(), frame_->Height()),
                    plat::Point(frame_->Left(), frame_->Top()), data.CacheBmp.get(), true);
  }
  // Cleared even when no cache is needed.
  data.CacheInvalid = false;
}

}  // namespace skin
