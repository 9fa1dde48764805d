/*
 * Skins existing windows by taking over their window procedure. Wrap builds a wrapper and calls
 * Start, which runs PrepareStart and then Attach. AttachWnd records the wrapper in a window
 * property and installs it in one of two ways: a control's (or provider form's) WindowProc is
 * replaced by a closure, or a raw window's GWLP_WNDPROC is replaced by the shared RawWrapperProc,
 * which finds the wrapper again through that property. WndProc handles destruction, text and skin
 * commands and passes everything else to the saved procedure. GiveWindowBack, DetachWnd or the
 * destructor undo the attachment. The rest builds the skin data's cache bitmap and fixes its
 * masked corners.
 */
#include "skin/windows/zSBUtils.h"

#include <algorithm>

#include "platform/classes/IdentMaps.h"
#include "platform/gdi/Color.h"
#include "platform/win/Application.h"
#include "platform/win/WinControl.h"
#include "skin/engine/SkinCommands.h"
#include "skin/engine/xBgExchange.h"
#include "skin/engine/xCommonData.h"
#include "skin/engine/xSectionItems.h"
#include "skin/engine/xSkinManager.h"
#include "skin/engine/xVclUtils.h"
#include "skin/engine/zFastPixels.h"
#include "skin/engine/zGlow.h"
#include "skin/engine/zntUtils.h"
#include "skin/windows/xSkinProvider.h"

namespace skin {

// Copied into each wrapper's DialogChild by PrepareStart, so only its value at Start counts; a
// dialog child later skips PaintMaskCorners.
bool DialogDispatchActive = false;
bool AdapterClearBusy = false;

namespace {

// The one procedure of every raw window a wrapper took over: it finds the
// wrapper through the window property. A window whose property is already
// gone (given back while a message was under way) gets the default.
LRESULT CALLBACK RawWrapperProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // AttachWnd stored the wrapper pointer as this property's value before it replaced the
  // procedure, so the very first routed message finds it.
  auto* wrapper = static_cast<TzMainWnd*>(GetPropW(wnd, kWrapperProp));
  if (!wrapper) return DefWindowProcW(wnd, msg, wParam, lParam);
  // Result starts at 0, so a message the wrapper keeps without setting Result answers 0.
  plat::TMessage message{msg, wParam, lParam, 0};
  wrapper->WndProc(message);
  return message.Result;
}

// Only skin data owned by a provider has a form to take over; dynamic_cast gives null for any
// other owner, and for null data.
TxSkinProvider* ProviderOwner(const TxCommonData* data) {
  return data ? dynamic_cast<TxSkinProvider*>(data->Owner) : nullptr;
}

}  // namespace

std::u16string GetWndText(HWND wnd) {
  if (!wnd) return {};
  // A zero or failing length gives an empty string without a second call.
  const int length = GetWindowTextLengthW(wnd);
  if (length <= 0) return {};
  // One extra element for the terminator that GetWindowTextW writes.
  std::u16string text(static_cast<size_t>(length) + 1, u'\0');
  const int got = GetWindowTextW(wnd, reinterpret_cast<wchar_t*>(text.data()), length + 1);
  // Trimmed to what was really copied, kept within 0..length: with length 5 and got 3 the result
  // has 3 characters, and a failed read (0) gives an empty string.
  text.resize(static_cast<size_t>(std::clamp(got, 0, length)));
  return text;
}

// --- The wrapper ---

TzMainWnd::TzMainWnd(HWND handle, TxCommonData* skinData, TxSkinManager* skinManager, const std::string& section,
                     bool repaint)
    : Handle(handle), SkinManager(skinManager), section_(section), repaint_(repaint) {
  // With given skin data the manager falls back to that data's manager; otherwise the wrapper
  // makes its own data, owned through ownData_ and freed with the wrapper.
  if (skinData) {
    SkinData = skinData;
    if (!SkinManager) SkinManager = skinData->SkinManager();
  } else {
    OwnsSkinData = true;
    ownData_ = std::make_unique<TxCommonData>(nullptr, true);
    if (SkinManager) ownData_->SetSkinManager(SkinManager);
    SkinData = ownData_.get();
  }
  // The section argument is used only when the data has no section yet, so a section already set
  // on shared data wins.
  if (SkinData->SkinSection().empty() && !section.empty()) SkinData->SetSkinSection(section);
}

TzMainWnd::~TzMainWnd() {
  // Derived wrappers give the window back in their own destructors (their
  // colours must come back through their own RestoreOwnColors); this is the
  // last chance for the base.
  if (!Detached) {
    // A null theme name hands the window back to the default theme; this is skipped when the
    // window no longer exists.
    if (auto setTheme = SetWindowThemeProc(); setTheme && IsWindow(Handle)) setTheme(Handle, nullptr, nullptr);
    GiveWindowBack(*this);
    // During base destruction this virtual call reaches only the base's empty RestoreOwnColors.
    RestoreOwnColors();
  }
  Detached = true;
  SkinData = nullptr;
  SkinManager = nullptr;
}

// A provider's form comes before OwnerControl; null means AttachWnd subclasses the raw window.
// GiveWindowBack asks again, so the answer must be the same at attaching and at giving back.
plat::TControl* TzMainWnd::MethodOwner() const {
  if (!SkinData) return nullptr;
  if (auto* provider = ProviderOwner(SkinData)) return provider->Form();
  return SkinData->OwnerControl;
}

void TzMainWnd::PrepareStart() {
  // Every section except DIALOG has SetWindowTheme called on its window before its colours are
  // saved.
  if (auto setTheme = SetWindowThemeProc(); setTheme && section_ != "DIALOG") setTheme(Handle, L" ", L" ");
  // Taken from the global at this moment: a wrapper made outside the provider's dialog dispatch is
  // never a dialog child.
  DialogChild = DialogDispatchActive;
  SaveOwnColors();
  ColorsApplied = false;
  Caption = GetWndText(Handle);
}

// started_ makes a second Start do nothing; a null handle returns before started_ is set.
void TzMainWnd::Start() {
  if (started_ || !Handle) return;
  started_ = true;
  PrepareStart();
  Attach(repaint_);
  // The owner control is marked opaque only after the window is attached.
  if (SkinData && SkinData->OwnerControl)
    SkinData->OwnerControl->SetControlStyle(SkinData->OwnerControl->ControlStyle() | plat::csOpaque);
}

// The base ignores the repaint flag.
void TzMainWnd::Attach(bool) { AttachWnd(this, Handle); }

LRESULT TzMainWnd::CallPrevWndProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM& lParam) {
  // A saved WindowProc wins over a saved raw procedure; the message is copied, so any LParam
  // change is copied back to the caller.
  if (SavedWndMethod) {
    plat::TMessage message{msg, wParam, lParam, 0};
    SavedWndMethod(message);
    lParam = message.LParam;
    return message.Result;
  }
  if (SavedWndProc) return CallWindowProcW(SavedWndProc, wnd, msg, wParam, lParam);
  return 0;
}

// The first switch runs even when detached or unskinned; the skin-command switch runs only for an
// attached wrapper whose manager's skin is active.
void TzMainWnd::WndProc(plat::TMessage& message) {
  switch (message.Msg) {
    case WM_DESTROY:
    case WM_NCDESTROY: {
      if (SkinData && SkinData->GlowIndex >= 0) HideGlowEffect(SkinData->GlowIndex);
      // Keep what to call: giving the window back clears nothing we need.
      const plat::TWndMethod method = SavedWndMethod;
      const WNDPROC proc = SavedWndProc;
      // The window is given back before the saved procedure sees the destroy message, so after
      // this no later message of this window is routed to the wrapper.
      if (!Detached && (method || proc)) {
        GiveWindowBack(*this);
        RestoreOwnColors();
        Detached = true;
      }
      // The kept procedure still gets WM_DESTROY and WM_NCDESTROY exactly once each.
      if (method) {
        method(message);
      } else if (proc) {
        message.Result = CallWindowProcW(proc, Handle, message.Msg, message.WParam, message.LParam);
      }
      return;
    }
    // Kept from the window's own procedure whatever the skin state.
    case WM_UPDATEUISTATE:
      return;
    case WM_PRINT:
      // The original procedure never sees WM_PRINT; its answer is that of a WM_PAINT sent to the
      // window with the same WParam and LParam.
      message.Result = SendMessageW(Handle, WM_PAINT, message.WParam, message.LParam);
      return;
    case WM_SIZE:
      // A new size makes the cached frame stale; the message then goes on as usual.
      if (SkinData) SkinData->CacheInvalid = true;
      break;
    case WM_SETTEXT:
      // Passed on once: a second pass would announce the change twice.
      CallPrev(message);
      // Read back from the window, so the caption is what the window really holds after its own
      // procedure handled the text.
      Caption = GetWndText(Handle);
      return;
    case WM_MOUSEMOVE:
      ClaimHotWindow(Handle);
      break;
    default:
      break;
  }
  // Without an attached, active skin, every remaining message goes unchanged to the saved
  // procedure.
  if (Detached || !SkinData || !SkinData->SkinManager() || !SkinData->SkinManager()->SkinData().Active) {
    CallPrev(message);
    return;
  }
  if (message.Msg != SM_SKINCMD) {
    CallPrev(message);
    return;
  }
  // A skin command's LParam carries the sending manager; most commands act only when it is this
  // data's manager and otherwise just pass on.
  const bool ownManager = message.LParam == reinterpret_cast<LPARAM>(SkinData->SkinManager());
  switch (SkinCmdCode(message.WParam)) {
    case SMC_SKINAPPLIED:
      if (ownManager) {
        SkinData->ResolveIndexes();
        SkinData->CacheInvalid = true;
        // Indexes are resolved and the cache invalidated before the command is spread to child
        // controls or windows, then the window's own procedure gets it as well.
        BroadcastToOwnerOrWindow(SkinData->OwnerControl, Handle, message);
      }
      CallPrev(message);
      return;
    case SMC_SKINREMOVED:
      if (ownManager) RestoreOwnColors();
      CallPrev(message);
      return;
    case SMC_REPAINTSKIN:
      if (!ownManager) {
        CallPrev(message);
        return;
      }
      // Kept from the saved procedure: the wrapper repaints at once with a synchronous WM_PAINT
      // after clearing the deferral.
      SkinData->ResolveIndexes();
      SkinData->CacheInvalid = true;
      SkinData->PaintDeferred = false;
      SendMessageW(Handle, WM_PAINT, 0, 0);
      return;
    case SMC_RESUMEDEFERREDPAINT:
      if (!SkinData->PaintDeferred) {
        CallPrev(message);
        return;
      }
      SkinData->PaintDeferred = false;
      // The flag is cleared and then recomputed; the full redraw, frame and children included,
      // happens only when painting is no longer deferred.
      SkinData->PaintDeferred = SkinData->IsPaintDeferred();
      if (!SkinData->PaintDeferred)
        RedrawWindow(Handle, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME);
      return;
    case SMC_ISSKINNED:
      // Answered by the wrapper itself; once given back, the window answers with its own
      // procedure.
      message.Result = 1;
      return;
    case SMC_ISPAINTDEFERRED:
      message.Result = SkinData->PaintDeferred ? 1 : 0;
      return;
    case SMC_ISBGTEXTURED:
      if (SkinData->OwnerControl) {
        HandleSkinCommand(message, SkinData);
        return;
      }
      CallPrev(message);
      return;
    case SMC_GETBGCOLOR:
      // The window's own answer wins; only a 0 answer is replaced by the skin data's background
      // colour.
      if (CallPrev(message) == 0) message.Result = static_cast<LRESULT>(SkinData->GetBgColor(0, Handle));
      return;
    case SMC_REBUILDCACHE:
      // PaintWndCache repaints only when the cache is already marked invalid.
      PaintWndCache(SkinData, Handle, false);
      CallPrev(message);
      return;
    case SMC_GETBG:
      // Fills the caller's struct at LParam; a null LParam does nothing and the command is never
      // passed on.
      if (message.LParam) SkinData->FillBgInfo(*reinterpret_cast<TSkinBgInfo*>(message.LParam), 0, Handle);
      return;
    case SMC_GETAPPOBJECT:
      message.Result = reinterpret_cast<LRESULT>(plat::detail::CurrentApplication());
      return;
    default:
      CallPrev(message);
      return;
  }
}

// --- Attaching and detaching ---

void AttachWnd(TzMainWnd* wrapper, HWND wnd) {
  if (!wrapper || !wnd) return;
  // A new attachment starts outside any scroll message.
  wrapper->InScrollMsg = false;
  wrapper->Handle = wnd;
  SetPropW(wnd, kWrapperProp, wrapper);
  if (plat::TControl* control = wrapper->MethodOwner()) {
    // The old WindowProc is kept so GiveWindowBack can put it back; the window's own GWLP_WNDPROC
    // stays as it is.
    wrapper->SavedWndMethod = control->WindowProc;
    // The closure holds the raw wrapper pointer, so the wrapper must be given back before it is
    // freed; the destructor does this for an attached wrapper.
    control->WindowProc = [wrapper](plat::TMessage& message) {
      TzMainWnd* self = wrapper;  // the closure may be replaced meanwhile
      self->WndProc(message);
    };
  } else {
    // The current procedure is saved before it is replaced, so CallWindowProcW can forward to it.
    wrapper->SavedWndProc = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(wnd, GWLP_WNDPROC));
    wrapper->RawSubclassed = true;
    SetWindowLongPtrW(wnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&RawWrapperProc));
  }
  // Marked attached only once the procedure is in place.
  wrapper->Detached = false;
}

bool GiveWindowBack(TzMainWnd& wrapper) {
  // Returns false for a detached wrapper; it leaves Detached as it is, so callers set it.
  if (wrapper.Detached) return false;
  if (wrapper.SavedWndMethod) {
    // The saved WindowProc goes back to whatever MethodOwner gives now; if that is null nothing is
    // restored.
    if (plat::TControl* control = wrapper.MethodOwner()) control->WindowProc = wrapper.SavedWndMethod;
  } else if (wrapper.RawSubclassed) {
    // A destroyed window keeps its procedure field untouched; RawSubclassed is still cleared.
    if (IsWindow(wrapper.Handle))
      SetWindowLongPtrW(wrapper.Handle, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(wrapper.SavedWndProc));
    wrapper.RawSubclassed = false;
  }
  // The property is removed only while it still names this wrapper, so a newer wrapper on the same
  // window keeps its own.
  if (IsWindow(wrapper.Handle) && GetPropW(wrapper.Handle, kWrapperProp) == &wrapper)
    RemovePropW(wrapper.Handle, kWrapperProp);
  return true;
}

void DetachWnd(HWND wnd, bool freeIt, bool repaint, std::unique_ptr<TzMainWnd>& wrapper) {
  // A null wrapper is ignored; an already detached one is only freed when freeIt is set.
  if (!wrapper) return;
  if (!wrapper->Detached) {
    GiveWindowBack(*wrapper);
    wrapper->RestoreOwnColors();
    // Only a visible window gets its frame refreshed, and repaint chooses SWP_FRAMECHANGED over
    // WM_NCPAINT.
    if (IsWindowVisible(wnd)) RefreshWndFrame(wnd, repaint);
    wrapper->Detached = true;
  }
  if (freeIt) {
    wrapper->SavedWndProc = nullptr;
    wrapper->SavedWndMethod = nullptr;
    // The caller's pointer is null afterwards; the destructor sees Detached true and gives nothing
    // back.
    wrapper.reset();
  }
}

void RefreshWndFrame(HWND wnd, bool frameChanged) {
  if (frameChanged)
    SetWindowPos(wnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  else
    SendMessageW(wnd, WM_NCPAINT, 1, 0);
}

TzMainWnd* GetWrapperProp(HWND wnd) { return wnd ? static_cast<TzMainWnd*>(GetPropW(wnd, kWrapperProp)) : nullptr; }

// --- Geometry and the cache ---

void UpdateWndGeometry(TzMainWnd& wrapper) {
  RECT r{};
  GetWindowRect(wrapper.Handle, &r);
  wrapper.WindowBounds = plat::TRect(r.left, r.top, r.right, r.bottom);
  wrapper.ParentWnd = GetParent(wrapper.Handle);
  RECT p{};
  // Without a parent p stays all zero, so ParentOffset becomes the window's screen position.
  if (wrapper.ParentWnd) GetWindowRect(wrapper.ParentWnd, &p);
  wrapper.ParentRect = plat::TRect(p.left, p.top, p.right, p.bottom);
  wrapper.WndSize = SIZE{r.right - r.left, r.bottom - r.top};
  // Window at screen (110, 220) with its parent's window rectangle at (100, 200) gives an offset
  // of (10, 20).
  wrapper.ParentOffset = POINT{r.left - p.left, r.top - p.top};
  if (wrapper.ParentWnd) {
    // A nonzero answer packs the parent's client offset, x in the low word and y in the high word;
    // it is subtracted from the offset.
    const auto answer = static_cast<uint32_t>(SendSkinCmdToWnd(wrapper.ParentWnd, SMC_GETCLIENTOFFSET, 0));
    if (answer != 0) {
      wrapper.ParentOffset.x -= LOWORD(answer);
      wrapper.ParentOffset.y -= HIWORD(answer);
    }
  }
}

void PaintWndCache(TxCommonData* skinData, HWND wnd, bool plainFrame) {
  // Nothing happens unless the cache is marked invalid, so a valid cache is never redrawn here.
  if (!skinData || !skinData->CacheInvalid || !wnd) return;
  RECT r{};
  GetWindowRect(wnd, &r);
  const int width = r.right - r.left;
  const int height = r.bottom - r.top;
  const TSkinCacheInfo parentBg = ReadWindowParentBackground(wnd);
  skinData->EnsureCache();
  if (!skinData->CacheBmp) return;
  // The cache always takes the window's outer size, frame included.
  skinData->CacheBmp->SetSize(width, height);
  TxSkinManager* globalManager = DefaultManager();
  // The plain frame is used only when the default manager's border colour is not the key colour;
  // otherwise the skin section is drawn.
  if (plainFrame && globalManager && globalManager->SkinData().BorderColor != kSkinKeyColor) {
    HDC dc = skinData->CacheBmp->Canvas().Handle();
    const RECT all{0, 0, width, height};
    HBRUSH fill = CreateSolidBrush(static_cast<COLORREF>(plat::ColorToRGB(plat::clWindow)));
    FillRect(dc, &all, fill);
    DeleteObject(fill);
    HBRUSH frame = CreateSolidBrush(static_cast<COLORREF>(globalManager->SkinData().BorderColor));
    FrameRect(dc, &all, frame);
    DeleteObject(frame);
  } else {
    HWND parent = GetParent(wnd);
    // Returning here leaves CacheInvalid set.
    if (!parent) return;  // the next request tries again
    RECT p{};
    GetWindowRect(parent, &p);
    // Window 14 pixels right of its parent's left edge with parentBg.X 4 gives an x offset of 10.
    const plat::TPoint offset(r.left - p.left - parentBg.X, r.top - p.top - parentBg.Y);
    TxSkinManager* manager = skinData->SkinManager();
    // With an invalid section index the cache is only resized and still marked valid.
    if (manager && manager->IsValidSectionIndex(skinData->SectionIndex)) {
      // State 1 for a focused or hovered window, else 0.
      const int state = (skinData->Focused || skinData->Hovered) ? 1 : 0;
      DrawControlItem(skinData, parentBg, true, state, plat::TRect(0, 0, width, height), offset,
                      skinData->CacheBmp.get(), true);
    }
  }
  skinData->CacheInvalid = false;
}

void PaintMaskCorners(TxCommonData* skinData, int state, TzMainWnd& wrapper) {
  if (!skinData || wrapper.DialogChild || !skinData->CacheBmp) return;
  TxSkinManager* manager = skinData->SkinManager();
  if (!manager || !manager->IsValidMaskIndex(skinData->BorderMaskIndex)) return;
  const int cx = wrapper.WndSize.cx;
  const int cy = wrapper.WndSize.cy;
  // Each corner piece needs room; a window under 2 x 2 is left alone.
  if (cx < 2 || cy < 2) return;
  TSkinCacheInfo parentBg = ReadWindowParentBackground(wrapper.Handle);
  // A copy, so the defaults filled in below never change the manager's table.
  TxMaskData mask = manager->Tables().Masks[static_cast<size_t>(skinData->BorderMaskIndex)];
  if (mask.Image && mask.ImageCount == 0) {
    // An image with no state count is read as three states side by side; MaskType 1 halves the
    // state height.
    mask.ImageCount = 3;
    mask.MaskType = 1;
    mask.R = plat::TRect(0, 0, mask.Image->width, mask.Image->height);
  }
  if (mask.ImageCount <= 0) return;
  SkinPixels* source = mask.Image ? mask.Image.get() : &manager->Tables().MasterBitmap;
  // Only 24-bit sources are read pixel by pixel here.
  if (source->bitsPerPixel != 24) return;
  TzFast24 src, cache, parent;
  if (!src.BindBitmap(source) || !cache.BindBitmap(skinData->CacheBmp.get())) return;
  // Without a ready parent bitmap every keyed pixel gets the parent's fill colour instead.
  const bool withParentBitmap = parentBg.Ready && parentBg.Bmp && parent.BindBitmap(parentBg.Bmp);
  int offsetX = 0, offsetY = 0;
  if (withParentBitmap) {
    offsetX = parentBg.X + wrapper.ParentOffset.x;
    offsetY = parentBg.Y + wrapper.ParentOffset.y;
  }
  const plat::TColor fill = plat::ColorToRGB(parentBg.FillColor);
  // Out-of-range states clamp: state 9 with three images becomes 2.
  state = std::clamp(state, 0, mask.ImageCount - 1);
  const int wl = mask.WL, wt = mask.WT, wr = mask.WR, wb = mask.WB;
  // With a 30 x 10 mask, three images and state 2: stateX is 20 and each state is 10 wide, so
  // middleWidth is 10 - 2 - 2 = 6 for borders of 2.
  const int stateX = mask.R.Left + mask.R.Width() * state / mask.ImageCount;
  const int stateHeight = mask.R.Height() / (mask.MaskType + 1);
  const int middleWidth = mask.R.Width() / mask.ImageCount - wl - wr;
  struct Piece {
    int srcX, srcY, width, height, dstX, dstY;
  };
  // The four corners: the top-right source starts at 20 + 2 + 6 = 28 and lands at cx - wr, which
  // is 58 for a 60-wide window.
  const Piece pieces[] = {
      {stateX, mask.R.Top, wl, wt, 0, 0},
      {stateX + wl + middleWidth, mask.R.Top, wr, wt, cx - wr, 0},
      {stateX, mask.R.Top + stateHeight - wb, wl, wb, 0, cy - wb},
      {stateX + wl + middleWidth, mask.R.Top + stateHeight - wb, wr, wb, cx - wr, cy - wb},
  };
  for (const Piece& piece : pieces) {
    for (int y = 0; y < piece.height; ++y) {
      for (int x = 0; x < piece.width; ++x) {
        const int sx = piece.srcX + x, sy = piece.srcY + y;
        const int dx = piece.dstX + x, dy = piece.dstY + y;
        if (sx < 0 || sy < 0 || sx >= src.Width || sy >= src.Height) continue;
        if (dx < 0 || dy < 0 || dx >= cache.Width || dy >= cache.Height) continue;
        // Only key-colour source pixels change the cache; every other pixel keeps its painted
        // frame.
        if (src.ReadPixel(sx, sy) != kSkinKeyColor) continue;
        if (withParentBitmap) {
          // The parent pixel sits at the cache pixel plus the window's offset in the parent's
          // bitmap; points outside that bitmap are skipped.
          const int px = dx + offsetX, py = dy + offsetY;
          if (px >= 0 && py >= 0 && px < parent.Width && py < parent.Height)
            cache.WritePixel(dx, dy, parent.ReadPixel(px, py));
        } else {
          cache.WritePixel(dx, dy, fill);
        }
      }
    }
  }
}

// --- Small shared routines ---

void BroadcastToOwnerOrWindow(plat::TControl* control, HWND wnd, plat::TMessage& message) {
  // A windowed control spreads the message to its controls, no control spreads it to child
  // windows, and a non-windowed control gets nothing.
  if (auto* container = dynamic_cast<plat::TWinControl*>(control))
    BroadcastToControls(container, message);
  else if (!control)
    BroadcastToChildWindows(wnd, message);
}

bool HasMultiStateBorder(const TxCommonData* skinData) {
  if (!skinData) return false;
  const TxSkinManager* manager = skinData->SkinManager();
  if (!manager || skinData->SectionIndex < 0 || !manager->IsValidMaskIndex(skinData->BorderMaskIndex)) return false;
  // True only when the valid border mask has more than one state image and the data has a section.
  return manager->Tables().Masks[static_cast<size_t>(skinData->BorderMaskIndex)].ImageCount > 1;
}

void SetOrdPropIfPublished(plat::TControl* control, const std::string& propName, int64_t value) {
  // A control without that published property is left unchanged, without error.
  if (control && HasPublishedProp(*control, propName)) SetOrdPropByName(*control, propName, value);
}

plat::TColor GetColorPropRGB(plat::TControl* control, const std::string& propName) {
  // 0 for a missing control or property, otherwise the colour converted to RGB.
  if (!control || !HasPublishedProp(*control, propName)) return 0;
  return plat::ColorToRGB(static_cast<plat::TColor>(GetOrdPropByName(*control, propName)));
}

plat::TComponent* FindControlByHandle(HWND wnd, plat::TComponent* root) {
  if (!root || !wnd) return nullptr;
  // Depth first over owned components: each component is checked before its own components are
  // searched.
  for (int i = 0; i < root->ComponentCount(); ++i) {
    plat::TComponent* component = root->Components(i);
    // Handle() is read only for controls whose handle is already allocated.
    if (auto* control = dynamic_cast<plat::TWinControl*>(component);
        control && control->HandleAllocated() && control->Handle() == wnd)
      return component;
    if (plat::TComponent* found = FindControlByHandle(wnd, component)) return found;
  }
  return nullptr;
}

void AdaptTopLevelWindow(HWND wnd) {
  HWND top = wnd;
  while (HWND parent = top ? GetParent(top) : nullptr) top = parent;
  if (top) SendSkinCmdToWnd(top, SMC_ADAPTCONTROL, 0);
}

void ClaimHotWindow(HWND wnd) {
  TxSkinManager* manager = DefaultManager();
  // The default manager is changed only outside design time, for an enabled window, and only when
  // it is not already the hot window.
  if (manager && !(manager->ComponentState() & plat::csDesigning) && IsWindowEnabled(wnd) &&
      manager->HotWindow() != wnd)
    manager->SetHotWindow(wnd);
}

void PaintNothing(HWND wnd, bool invalidateFirst) {
  if (invalidateFirst) InvalidateRect(wnd, nullptr, TRUE);
  PAINTSTRUCT ps{};
  // BeginPaint validates the update region, so the window stops receiving WM_PAINT for it without
  // any painting.
  BeginPaint(wnd, &ps);
  EndPaint(wnd, &ps);
}

}  // namespace skin
