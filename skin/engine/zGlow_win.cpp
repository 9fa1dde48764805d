/*
 * Shows click-through layered popup windows that draw a glow picture from a skin manager's mask
 * around a rectangle. ShowGlowEffect looks up the mask, stores a new TzGlowEffect in a
 * process-wide list and calls Show. Show creates the window, places it, draws and crops the image,
 * and pushes the result to the screen through a per-pixel-alpha layered update. The returned list
 * index is the handle the other free functions take. Hiding resets the slot's pointer without
 * shrinking the list, so later indices keep their meaning, and destroying an effect hides and
 * destroys its window.
 */
#include <memory>
#include <vector>

#include "skin/engine/xSkinManager.h"
#include "skin/engine/zGlow.h"
#include "skin/engine/zGlowImage.h"
#include "skin/engine/zRegions.h"

namespace skin {

namespace {

// Source-over with constant alpha 255 and the picture's own alpha, so each pixel's alpha alone
// decides how much of it shows.
constexpr BLENDFUNCTION kGlowBlend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
constexpr wchar_t kGlowClass[] = L"TzGlowForm";

// The mouse passes through a glow to what lies below it.
LRESULT CALLBACK GlowWndProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_NCHITTEST) return HTTRANSPARENT;
  return DefWindowProcW(wnd, msg, wParam, lParam);
}

HINSTANCE ModuleInstance() { return GetModuleHandleW(nullptr); }

void RegisterGlowClass() {
  // The lambda runs once per process, on the first Show. A failed registration is not retried:
  // CreateWindowExW then fails, and Show returns on that.
  static const bool registered = [] {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = GlowWndProc;
    wc.hInstance = ModuleInstance();
    wc.lpszClassName = kGlowClass;
    return RegisterClassExW(&wc) != 0;
  }();
  (void)registered;
}

// One glow: its layered window lives as long as the object.
class TzGlowEffect {
 public:
  // GlowMask is a mask index the manager found; the window is made on the first Show, not here.
  TzGlowEffect(TxSkinManager* manager, int glowMask, int inset) : Manager(manager), GlowMask(glowMask), Inset(inset) {}
  ~TzGlowEffect() {
    if (!GlowForm) return;
    ShowWindow(GlowForm, SW_HIDE);
    DestroyWindow(GlowForm);
  }
  TzGlowEffect(const TzGlowEffect&) = delete;
  TzGlowEffect& operator=(const TzGlowEffect&) = delete;

  void Show(const plat::TRect& r, const plat::TRect& c, HWND owner);

  TxSkinManager* Manager;
  int GlowMask;
  int Inset;
  HWND GlowForm = nullptr;
};

// A function-local static, so the list exists on first use. Its unique_ptrs own the effects, so
// clearing the list or resetting a slot destroys their windows.
std::vector<std::unique_ptr<TzGlowEffect>>& GlowList() {
  static std::vector<std::unique_ptr<TzGlowEffect>> list;
  return list;
}

// A 32-bit top-down DIB section holding the picture, selected into a
// memory DC while it lives.
class GlowBitmapDc {
 public:
  // The negative height makes row 0 the top row. The copy writes all of image.bits into a section
  // whose size comes from width and height alone.
  explicit GlowBitmapDc(const SkinPixels& image) : dc_(CreateCompatibleDC(nullptr)) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = image.width;
    info.bmiHeader.biHeight = -image.height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap_ && bits) {
      std::copy(image.bits.begin(), image.bits.end(), static_cast<uint8_t*>(bits));
      previous_ = SelectObject(dc_, bitmap_);
    }
  }
  ~GlowBitmapDc() {
    if (previous_) SelectObject(dc_, previous_);
    if (bitmap_) DeleteObject(bitmap_);
    DeleteDC(dc_);
  }
  GlowBitmapDc(const GlowBitmapDc&) = delete;
  GlowBitmapDc& operator=(const GlowBitmapDc&) = delete;
  // Null whenever the section could not be made or selected, so callers test it before drawing.
  HDC get() const { return previous_ ? dc_ : nullptr; }

 private:
  HDC dc_;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ previous_ = nullptr;
};

void TzGlowEffect::Show(const plat::TRect& r, const plat::TRect& c, HWND owner) {
  // A second Show on the same effect does nothing.
  if (GlowForm) return;
  RegisterGlowClass();
  GlowForm = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, kGlowClass, L"", WS_POPUP, 0, 0, 0, 0, nullptr,
                             nullptr, ModuleInstance(), nullptr);
  if (!GlowForm) return;
  const int wl = Manager->MaskWL(GlowMask);
  const int wt = Manager->MaskWT(GlowMask);
  const int wr = Manager->MaskWR(GlowMask);
  const int wb = Manager->MaskWB(GlowMask);
  const GlowPlacement place = PlaceGlow(r, c, wl, wt, wr, wb, Inset);
  SkinPixels image = DrawGlowImage(Manager->Tables(), GlowMask, place.fullWidth, place.fullHeight);
  // The glow is drawn at its full size. When the placement covers only part of it, that part is
  // cut out, so the bitmap matches the window size set below.
  if (place.left != 0 || place.top != 0 || place.width != place.fullWidth || place.height != place.fullHeight)
    image = CropPixels(image, place.left, place.top, place.width, place.height);

  // The glow takes the owner's topmost state, so a topmost owner does not cover it.
  const bool topmost = owner && (GetWindowLongPtrW(owner, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
  SetWindowPos(GlowForm, topmost ? HWND_TOPMOST : HWND_TOP, place.x, place.y, place.width, place.height,
               SWP_NOACTIVATE);
  // The layered style is added before the update, because UpdateLayeredWindow works only on
  // layered windows.
  SetWindowLongPtrW(GlowForm, GWL_EXSTYLE, GetWindowLongPtrW(GlowForm, GWL_EXSTYLE) | WS_EX_LAYERED);
  HDC screen = GetDC(nullptr);
  {
    GlowBitmapDc source(image);
    SIZE size{place.width, place.height};
    POINT origin{0, 0};
    BLENDFUNCTION blend = kGlowBlend;
    // Without a bitmap the window is still shown, but this call draws nothing into it.
    if (source.get())
      UpdateLayeredWindowAddress()(GlowForm, screen, nullptr, &size, source.get(), &origin, 0, &blend, ULW_ALPHA);
  }
  ShowWindow(GlowForm, SW_SHOWNOACTIVATE);
  ReleaseDC(nullptr, screen);
}

}  // namespace

// Returns -1 when layered windows are unsupported, no manager is found, or the section has no mask
// named maskName followed by "0". Otherwise it returns the new slot's index, even when the window
// could not be created.
int ShowGlowEffect(const plat::TRect& r, const plat::TRect& c, const std::string& section, TxSkinManager* manager,
                   HWND owner, int alpha, int inset, const std::string& maskName) {
  if (!LayeredWindowsSupported()) return -1;
  if (!manager) manager = DefaultManager();
  if (!manager) return -1;
  const int mask = manager->MaskIndexOfExact(section, maskName + "0");
  if (mask < 0) return -1;
  auto glow = std::make_unique<TzGlowEffect>(manager, mask, inset);
  auto& list = GlowList();
  list.push_back(std::move(glow));
  list.back()->Show(r, c, owner);
  return static_cast<int>(list.size()) - 1;
}

void HideGlowEffect(int index) {
  auto& list = GlowList();
  // Out-of-range indices are ignored. The slot stays as a null pointer, so the indices of other
  // glows do not shift.
  if (index < 0 || index >= static_cast<int>(list.size())) return;
  list[index].reset();
}

void ClearGlowEffects() { GlowList().clear(); }

HWND GlowWindow(int index) {
  const auto& list = GlowList();
  // Hidden slots hold null and give nullptr, just like indices out of range.
  if (index < 0 || index >= static_cast<int>(list.size()) || !list[index]) return nullptr;
  return list[index]->GlowForm;
}

}  // namespace skin
