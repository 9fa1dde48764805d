// The form provider's measures, window region, system-menu style and the
// desktop window manager. The arithmetic lives in FormFrameMetrics and
// TitleBarLayout; this side reads the form and the system and applies the
// results.
#include <algorithm>

#include "platform/gdi/GdiHandles.h"
#include "platform/win/Menus.h"
#include "skin/engine/xCommonData.h"
#include "skin/engine/xSkinManager.h"
#include "skin/windows/xSkinProvider.h"
#include "skin/windows/zScrollWnd.h"

namespace skin {

namespace {

// Read from the system on every call, so changed system settings reach the next measure.
FrameSystemMetrics SystemMetrics() {
  FrameSystemMetrics sys;
  sys.captionHeight = GetSystemMetrics(SM_CYCAPTION);
  sys.smallCaptionHeight = GetSystemMetrics(SM_CYSMCAPTION);
  sys.fixedFrameWidth = GetSystemMetrics(SM_CXFIXEDFRAME);
  sys.fixedFrameHeight = GetSystemMetrics(SM_CYFIXEDFRAME);
  sys.sizeFrameWidth = GetSystemMetrics(SM_CXSIZEFRAME);
  sys.sizeFrameHeight = GetSystemMetrics(SM_CYSIZEFRAME);
  sys.menuHeight = GetSystemMetrics(SM_CYMENU);
  return sys;
}

// The desktop window manager library and its two entries, resolved once.
struct DwmLibrary {
  using SetAttribute = HRESULT(WINAPI*)(HWND, DWORD, LPCVOID, DWORD);
  using IsComposition = HRESULT(WINAPI*)(BOOL*);
  HMODULE module = nullptr;
  SetAttribute setAttribute = nullptr;
  IsComposition isComposition = nullptr;
  bool tried = false;

  // The tried flag is set before loading, so a missing library is looked for only once and both
  // entries stay null afterwards.
  static DwmLibrary& Get() {
    static DwmLibrary library;
    if (!library.tried) {
      library.tried = true;
      library.module = LoadLibraryW(L"DWMAPI.DLL");
      if (library.module) {
        library.setAttribute =
            reinterpret_cast<SetAttribute>(reinterpret_cast<void*>(GetProcAddress(library.module, "DwmSetWindowAttribute")));
        library.isComposition = reinterpret_cast<IsComposition>(
            reinterpret_cast<void*>(GetProcAddress(library.module, "DwmIsCompositionEnabled")));
      }
    }
    return library;
  }
  // Runs at static destruction, releasing the library loaded by Get.
  ~DwmLibrary() {
    if (module) FreeLibrary(module);
  }
};

// Nothing in the program lets the system render a skinned frame.
constexpr bool kDwmNcRenderingAllowed = false;

// A missing entry gives E_NOTIMPL, so callers see a failed result instead of a crash on a null
// pointer.
HRESULT DwmSetWindowAttributeOnce(HWND wnd, DWORD attribute, const void* data, DWORD size) {
  DwmLibrary& dwm = DwmLibrary::Get();
  if (!dwm.setAttribute) return E_NOTIMPL;
  return dwm.setAttribute(wnd, attribute, data, size);
}

}  // namespace

// False when the library or entry is missing, when the call fails, or when the system reports
// composition off.
bool IsDwmCompositionEnabled() {
  DwmLibrary& dwm = DwmLibrary::Get();
  BOOL enabled = FALSE;
  return dwm.isComposition && SUCCEEDED(dwm.isComposition(&enabled)) && enabled;
}

// Composition alone is not enough; the program-wide switch must allow it too.
bool IsDwmNcActive() { return kDwmNcRenderingAllowed && IsDwmCompositionEnabled(); }

void SetDwmNcRendering(HWND wnd, bool enable) {
  // Maximized windows and null handles are left as they are.
  if (!kDwmNcRenderingAllowed || !wnd || IsZoomed(wnd)) return;
  if (enable) {
    const DWORD policy = 2;  // DWMNCRP_ENABLED
    DwmSetWindowAttributeOnce(wnd, 2, &policy, sizeof policy);
    const BOOL allow = TRUE;
    DwmSetWindowAttributeOnce(wnd, 4, &allow, sizeof allow);
  } else {
    const BOOL allow = FALSE;
    DwmSetWindowAttributeOnce(wnd, 4, &allow, sizeof allow);
    const DWORD off = 0;
    DwmSetWindowAttributeOnce(wnd, 1, &off, sizeof off);
    // SWP_FRAMECHANGED makes the system recompute and redraw the frame without moving, sizing or
    // reordering the window.
    SetWindowPos(wnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOOWNERZORDER | SWP_FRAMECHANGED);
  }
}

// Gathers the form's styles into the plain state that the frame arithmetic takes; without a form
// the defaults are returned.
FormFrameState TxSkinProvider::FrameState() const {
  FormFrameState state;
  if (!form_) return state;
  state.borderStyle = static_cast<FormBorderStyle>(form_->BorderStyle());
  state.formStyle = static_cast<FormStyle>(form_->FormStyle());
  const bool hasHandle = form_->HandleAllocated();
  // Before a handle exists the style is taken as WS_CAPTION, so the caption counts as whole.
  const LONG_PTR style = hasHandle ? GetWindowLongPtrW(form_->Handle(), GWL_STYLE) : WS_CAPTION;
  state.wholeCaptionStyle = (style & WS_CAPTION) == WS_CAPTION;
  state.iconic = hasHandle && IsIconic(form_->Handle());
  state.borderWidth = BorderWidth();
  state.hasMainMenu = form_->Menu() != nullptr;
  return state;
}

// All sizes stay zero while the form has no handle.
FormWindowSizes TxSkinProvider::WindowSizes() const {
  FormWindowSizes sizes;
  if (!form_ || !form_->HandleAllocated()) return sizes;
  RECT window{}, client{};
  GetWindowRect(form_->Handle(), &window);
  GetClientRect(form_->Handle(), &client);
  sizes.windowWidth = window.right - window.left;
  sizes.windowHeight = window.bottom - window.top;
  // A client rectangle always starts at 0,0, so right and bottom are its width and height.
  sizes.clientWidth = client.right;
  sizes.clientHeight = client.bottom;
  // Scroll bar room counts only for the skinned bars that are shown; otherwise both widths stay
  // zero.
  if (formScrollWnd_ && skinData_->IsSkinned()) {
    const TzScrollBar* vertical = formScrollWnd_->VertBar.get();
    const TzScrollBar* horizontal = formScrollWnd_->HorzBar.get();
    if (vertical && vertical->Shown) sizes.shownVScrollWidth = GetScrollBarMetric(vertical, true, true);
    if (horizontal && horizontal->Shown) sizes.shownHScrollHeight = GetScrollBarMetric(horizontal, true, true);
  }
  return sizes;
}

bool TxSkinProvider::HasBorder() const { return form_ && skin::HasBorder(FrameState()); }
bool TxSkinProvider::HasNormalBorder() const { return form_ && skin::HasNormalBorder(FrameState()); }

bool TxSkinProvider::HasThickFrame() const {
  return form_ && form_->HandleAllocated() && (GetWindowLongPtrW(form_->Handle(), GWL_STYLE) & WS_THICKFRAME) != 0;
}

bool TxSkinProvider::IconShown() const { return HasNormalBorder() && showAppIcon_; }

bool TxSkinProvider::GripShown() const {
  return GripMode == TxGripMode::gmRightBottom && form_ && form_->WindowState() != plat::wsMaximized;
}

// True when there is no valid border mask or the mask holds a single image, so the frame looks the
// same active or inactive.
bool TxSkinProvider::SingleStateBorder() const {
  TxSkinManager* manager = Manager();
  const int mask = skinData_->BorderMaskIndex;
  return mask < 0 || !manager || !manager->IsValidMaskIndex(mask) || manager->Tables().Masks[mask].ImageCount == 1;
}

bool TxSkinProvider::MenuLineShown() const {
  // Dialog-bordered forms and MDI children never show the menu line, and a menu with no visible
  // top item shows none either.
  if (!form_ || form_->BorderStyle() == plat::bsDialog || form_->FormStyle() == plat::fsMDIChild) return false;
  auto* menu = dynamic_cast<plat::TMenu*>(form_->Menu());
  if (!menu) return false;
  for (int i = 0; i < menu->Items()->Count(); ++i)
    if (menu->Items()->Items(i)->Visible()) return true;
  return false;
}

// A missing cache also counts as wrong. The width compared is FormWidth, which differs from the
// form's width while iconic.
bool TxSkinProvider::CacheSizeWrong() const {
  const plat::TBitmap* cache = skinData_->CacheBmp.get();
  return !cache || cache->Width() != FormWidth() || cache->Height() != (form_ ? form_->Height() : 0);
}

// Each measure is zero without a form; otherwise it comes from the form's state and fresh system
// metrics.
int TxSkinProvider::CaptionHeight() const { return form_ ? skin::CaptionHeight(FrameState(), SystemMetrics()) : 0; }
int TxSkinProvider::FrameHeight() const { return form_ ? skin::FrameHeight(FrameState(), SystemMetrics()) : 0; }
int TxSkinProvider::FrameWidth() const { return form_ ? skin::FrameWidth(FrameState(), SystemMetrics()) : 0; }
int TxSkinProvider::FrameAndBorder() const { return form_ ? skin::FrameAndBorder(FrameState(), SystemMetrics()) : 0; }

int TxSkinProvider::FormWidth() const {
  if (!form_) return 0;
  RECT window{};
  // While minimized, the width is taken from the window rectangle instead of the form's stored
  // width.
  const bool iconic = form_->HandleAllocated() && IsIconic(form_->Handle());
  if (iconic) GetWindowRect(form_->Handle(), &window);
  return skin::FormWidth(form_->Width(), iconic, window.right - window.left);
}

int TxSkinProvider::TopNCHeight() const {
  return form_ ? TopNonClientHeight(FrameState(), SystemMetrics(), WindowSizes()) : 0;
}

int TxSkinProvider::ClientLeftOffset() const { return form_ ? skin::ClientLeftOffset(WindowSizes()) : 0; }

int TxSkinProvider::ClientTopOffset() const {
  return form_ ? skin::ClientTopOffset(FrameState(), SystemMetrics(), WindowSizes()) : 0;
}

int TxSkinProvider::MenuHeight() const { return form_ ? skin::MenuHeight(FrameState(), SystemMetrics()) : 0; }

std::vector<TxSkinProvider::MenuBarItem> TxSkinProvider::MenuBarItems() const {
  std::vector<MenuBarItem> items;
  auto* menu = form_ ? dynamic_cast<plat::TMenu*>(form_->Menu()) : nullptr;
  HMENU bar = menu && form_->HandleAllocated() ? GetMenu(form_->Handle()) : nullptr;
  if (!bar) return items;
  // The bar holds the visible items only, so positions count those.
  int position = 0;
  for (int i = 0; i < menu->Items()->Count(); ++i) {
    plat::TMenuItem* item = menu->Items()->Items(i);
    if (!item->Visible()) continue;
    RECT r{};
    // The position advances even when the system gives no rectangle, so later items keep their
    // place. Items without a rectangle are left out.
    if (GetMenuItemRect(form_->Handle(), bar, static_cast<UINT>(position++), &r)) items.push_back({item, r});
  }
  return items;
}

// Kept until ResetMenuLineCount sets -1. Items are laid left to right from the frame edge, and one
// that would pass the room starts a new line. For example, with a frame width of 8 and a form
// width of 416, the room is 400. Items 150 wide reach x = 158, then 308. The third would reach
// 458, so a second line starts with x = 158.
int TxSkinProvider::MenuLineCount() {
  if (menuLineCount_ >= 0) return menuLineCount_;
  int lines = 1;
  int x = FrameWidth();
  const int room = form_ ? form_->Width() - 2 * FrameWidth() - 2 * BorderWidth() : 0;
  for (const MenuBarItem& item : MenuBarItems()) {
    const int w = item.screen.right - item.screen.left;
    if (x + w > room) {
      ++lines;
      x = FrameWidth();
    }
    x += w;
  }
  menuLineCount_ = lines;
  return menuLineCount_;
}

// -1 without a manager or an active skin; otherwise the named mask is looked up in the GLOBALINFO
// section.
int TxSkinProvider::GlobalMaskIndex(const char* name) const {
  TxSkinManager* manager = Manager();
  if (!manager || !manager->SkinData().Active) return -1;
  return manager->MaskIndexOf(manager->SectionIndexOf("GLOBALINFO"), "GLOBALINFO", name);
}

int TxSkinProvider::ButtonHeight() const {
  TxSkinManager* manager = Manager();
  const int close = buttons_.Close.ImageIndex;
  // 21 pixels when the skin has no valid close-button mask; otherwise the mask's per-state height.
  if (!manager || !manager->IsValidMaskIndex(close)) return 21;
  return manager->GetMaskStateSize(close).Y;
}

plat::TRect TxSkinProvider::IconRect() const {
  TitleIconInputs icon;
  icon.showAppIcon = showAppIcon_;
  icon.titleIconWidth = titleIcon_->Width;
  icon.titleIconHeight = titleIcon_->Height;
  TxSkinManager* manager = Manager();
  icon.biLeft = manager ? manager->SkinData().BiLeft : 0;
  return TitleIconRect(FrameState(), SystemMetrics(), icon);
}

// The screen origin is 0,0 while the form has no handle.
plat::TPoint TxSkinProvider::FormOrigin() const {
  RECT window{};
  if (form_ && form_->HandleAllocated()) GetWindowRect(form_->Handle(), &window);
  return {window.left, window.top};
}

void TxSkinProvider::PrepareRgnHoles() {
  // Cleared first, so without an active skin the region has no holes.
  holes_.clear();
  TxSkinManager* manager = Manager();
  if (!form_ || !manager || !manager->SkinData().Active) return;
  FormRegionMasks masks;
  masks.master = &manager->Tables().MasterBitmap;
  // The border mask and the title section's BORDERSMASK are each handed over only when their index
  // is valid.
  if (manager->IsValidMaskIndex(skinData_->BorderMaskIndex)) masks.border = &manager->Tables().Masks[skinData_->BorderMaskIndex];
  const std::string titleSection = TitleSectionName(titleSkin_.c_str());
  const int titleIndex = manager->SectionIndexOf(titleSection);
  if (titleIndex >= 0) {
    const int titleMask = manager->MaskIndexOf(titleIndex, titleSection, "BORDERSMASK");
    if (manager->IsValidMaskIndex(titleMask)) masks.titleBorder = &manager->Tables().Masks[titleMask];
  }
  holes_ = PrepareRegionHoles(FormWidth(), form_->Height(), masks);
}

// ChooseWindowRegion decides among leaving the region alone, no region, a rectangle inside the
// frame when maximized, and the form rectangle minus the holes.
void TxSkinProvider::UpdateWindowRgn(bool redraw) {
  if (!form_ || !form_->HandleAllocated()) return;
  HWND wnd = form_->Handle();
  WindowRegionInputs in;
  in.drawNonClientArea = DrawNonClientArea;
  in.regionLocked = rgnLocked_;
  in.hasBorder = HasBorder();
  in.iconic = IsIconic(wnd) != 0;
  // Asked only before the first paint: the form refuses the region when it answers this message
  // with the value it was sent.
  in.refusedByForm = !painted_ && SendMessageW(wnd, 0xBC4D, 0x41A2, 0) == 0x41A2;
  in.dockedChild = false;  // the form library has no docking
  in.maximized = IsZoomed(wnd) != 0;
  in.mdiChild = form_->FormStyle() == plat::fsMDIChild;
  in.maxWidthConstraint = form_->Constraints().MaxWidth();
  in.maxHeightConstraint = form_->Constraints().MaxHeight();
  HRGN region = nullptr;
  switch (ChooseWindowRegion(in)) {
    case WindowRegionKind::kLeaveAlone:
      return;
    case WindowRegionKind::kNone:
      // Clearing the region does not redraw, whatever redraw says.
      SetWindowRgn(wnd, nullptr, FALSE);
      return;
    case WindowRegionKind::kInsideFrame: {
      const plat::TRect r = MaximizedRegionRect(form_->Width(), form_->Height(), FrameWidth(), FrameHeight());
      region = CreateRectRgn(r.Left, r.Top, r.Right, r.Bottom);
      break;
    }
    case WindowRegionKind::kRectMinusHoles:
      region = CreateFormRgn(0, 0);
      break;
  }
  // Both flags are set before the call, since setting a region sends position-change messages to
  // the window procedure while it runs.
  inRgnUpdate_ = true;
  rgnChanged_ = true;
  // The system owns the region once it is set.
  if (!SetWindowRgn(wnd, region, redraw)) DeleteObject(region);
}

// Starts from the form's rectangle and subtracts each hole in turn. Each temporary hole region is
// freed when its wrapper goes out of scope.
HRGN TxSkinProvider::CreateFormRgn(int x, int y) const {
  const FormRegionShape shape = FormRegionAt(x, y, FormWidth(), form_ ? form_->Height() : 0, holes_);
  HRGN region = CreateRectRgn(shape.rect.Left, shape.rect.Top, shape.rect.Right, shape.rect.Bottom);
  for (const plat::TRect& hole : shape.holes) {
    plat::UniqueHrgn cut(CreateRectRgn(hole.Left, hole.Top, hole.Right, hole.Bottom));
    CombineRgn(region, region, cut.get(), RGN_DIFF);
  }
  return region;
}

// Turning on acts only when the form has WS_SYSMENU or it was already taken. The bit is removed
// while the provider draws the non-client area and put back otherwise, and either way it is then
// marked as taken.
void TxSkinProvider::SetSysMenuStyle(bool on) {
  if (!form_ || !form_->HandleAllocated()) return;
  HWND wnd = form_->Handle();
  const LONG_PTR style = GetWindowLongPtrW(wnd, GWL_STYLE);
  if (on) {
    if ((style & WS_SYSMENU) || sysMenuTaken_) {
      SetWindowLongPtrW(wnd, GWL_STYLE, DrawNonClientArea ? style & ~WS_SYSMENU : style | WS_SYSMENU);
      sysMenuTaken_ = true;
    } else {
      sysMenuTaken_ = false;
    }
    return;
  }
  // Turning off restores the bit only when this provider took it, then clears the mark.
  if (sysMenuTaken_) SetWindowLongPtrW(wnd, GWL_STYLE, style | WS_SYSMENU);
  sysMenuTaken_ = false;
}

}  // namespace skin
