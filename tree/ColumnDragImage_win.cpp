// The dragged column's image window: layered, never activated, transparent
// to the mouse so that hit tests see the header below it.
#include "tree/ColumnDragImage_win.h"

#include <cstdint>
#include <vector>

#include "platform/gdi/DeviceContext.h"
#include "tree/AlphaBlend.h"

namespace lazytree {

namespace {

// Registered once per process by RegisterClassOnce and used by every drag image window.
constexpr wchar_t kClassName[] = L"QvColumnDragImage";
// A fixed window opacity of 140 out of 255, applied with LWA_ALPHA in Begin.
constexpr BYTE kAlpha = 140;
// Added to every channel of the picture before it shows: the dragged cell
// looks darker than the band under it.
constexpr int kPictureBias = -50;

// Blends the picture at full alpha onto black with `bias`, which shifts its
// brightness by that much.
void ShiftBrightness(HBITMAP picture, SIZE size, int bias) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = size.cx;
  // A negative height asks for top-down rows, so pixel 0 is the top-left in both GetDIBits and
  // SetDIBits.
  info.bmiHeader.biHeight = -size.cy;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  const int count = size.cx * size.cy;
  // An empty or negative size returns before any buffer is allocated, so the picture stays
  // untouched.
  if (count <= 0) return;
  std::vector<uint32_t> pixels(static_cast<size_t>(count));
  std::vector<uint32_t> shifted(static_cast<size_t>(count), 0);
  plat::MemoryDc dc;
  // If reading fails, the picture is left as it was, not darkened.
  if (!GetDIBits(dc.get(), picture, 0, static_cast<UINT>(size.cy), pixels.data(), &info, DIB_RGB_COLORS)) return;
  BlendLineConstant(pixels.data(), shifted.data(), count, 255, bias);
  SetDIBits(dc.get(), picture, 0, static_cast<UINT>(size.cy), shifted.data(), &info, DIB_RGB_COLORS);
}

LRESULT CALLBACK DragImageProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_PAINT) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    // The bitmap handle lives in the window's user data, which Begin sets before the window is
    // shown, so the first paint already finds it.
    auto bitmap = reinterpret_cast<HBITMAP>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (bitmap) {
      HDC source = CreateCompatibleDC(dc);
      HGDIOBJ old = SelectObject(source, bitmap);
      RECT r;
      GetClientRect(window, &r);
      // Copies the client area's size from the bitmap's top-left corner; the window was created at
      // the bitmap's size, so the two match.
      BitBlt(dc, 0, 0, r.right, r.bottom, source, 0, 0, SRCCOPY);
      // Selects the old object back before deleting the memory DC, so the bitmap is not left
      // selected into it.
      SelectObject(source, old);
      DeleteDC(source);
    }
    EndPaint(window, &ps);
    return 0;
  }
  // Reports the window as transparent to hit tests, so mouse messages go to the header beneath it.
  if (msg == WM_NCHITTEST) return HTTRANSPARENT;
  return DefWindowProcW(window, msg, wParam, lParam);
}

void RegisterClassOnce() {
  // The lambda runs only once; if registration fails, it is not tried again, and the window
  // creation in Begin then fails.
  static const bool registered = [] {
    WNDCLASSW wc{};
    wc.lpfnWndProc = DragImageProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = kClassName;
    return RegisterClassW(&wc) != 0;
  }();
  (void)registered;
}

}  // namespace

TColumnDragImage::~TColumnDragImage() { End(); }

void TColumnDragImage::Begin(HBITMAP bitmap, SIZE size, POINT imagePos, POINT cursorPos, bool horizontalOnly) {
  // Ends any earlier drag first, so a second Begin destroys the old window and deletes the old
  // bitmap.
  End();
  RegisterClassOnce();
  bitmap_ = bitmap;
  size_ = size;
  // Darkens the caller's bitmap in place; the object owns it from here on and deletes it in End.
  if (bitmap_) ShiftBrightness(bitmap_, size_, kPictureBias);
  imagePos_ = imagePos;
  lastCursor_ = cursorPos;
  horizontalOnly_ = horizontalOnly;
  window_ = CreateWindowExW(WS_EX_LAYERED | WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_TRANSPARENT | WS_EX_NOACTIVATE,
                            kClassName, L"", WS_POPUP, imagePos.x, imagePos.y, size.cx, size.cy, nullptr, nullptr,
                            GetModuleHandleW(nullptr), nullptr);
  // If creation fails, the bitmap is still owned and is deleted by End, and Visible reports false.
  if (!window_) return;
  SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(bitmap_));
  SetLayeredWindowAttributes(window_, 0, kAlpha, LWA_ALPHA);
  ShowWindow(window_, SW_SHOWNOACTIVATE);
  UpdateWindow(window_);
}

void TColumnDragImage::MoveTo(POINT cursorPos, bool forceRedraw) {
  if (!window_) return;
  // Moves by the cursor's offset since the last call: with the last cursor at (100,50), a new one
  // at (110,58) and the image at (20,40), the image goes to (30,48), or to (30,40) when
  // horizontalOnly is set.
  imagePos_.x += cursorPos.x - lastCursor_.x;
  if (!horizontalOnly_) imagePos_.y += cursorPos.y - lastCursor_.y;
  lastCursor_ = cursorPos;
  SetWindowPos(window_, nullptr, imagePos_.x, imagePos_.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  if (forceRedraw) RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

// Can be called again with no effect, since both handles are reset to null after release.
void TColumnDragImage::End() {
  if (window_) DestroyWindow(window_);
  window_ = nullptr;
  if (bitmap_) DeleteObject(bitmap_);
  bitmap_ = nullptr;
}

}  // namespace lazytree
