// Wheel panning's indicator window and the names of its images and cursors.
#include "tree/PanningWindow_win.h"

#include <cstdlib>
#include <vector>

#include "platform/core/Assert.h"

namespace lazytree {

namespace {

// Name of the window class that RegisterPanningClass registers and the constructor creates its
// window from.
constexpr wchar_t kClassName[] = L"LTPanningWindow";
// The colour key: a pixel is left out of the window region only when its red, green and blue equal
// these exactly, so a near-fuchsia pixel still counts as opaque.
constexpr COLORREF kTransparent = RGB(255, 0, 255);  // clFuchsia

// The class runs on the default procedure; each window gets the painting
// procedure once it has its bitmap. A class of the same name that another
// procedure registered is replaced.
void RegisterPanningClass(HINSTANCE module) {
  WNDCLASSW existing{};
  // Registering a name that is already registered fails, so a class that already runs on
  // DefWindowProcW is kept as it is.
  if (GetClassInfoW(module, kClassName, &existing)) {
    if (existing.lpfnWndProc == DefWindowProcW) return;
    UnregisterClassW(kClassName, module);
  }
  WNDCLASSW wc{};
  wc.lpfnWndProc = DefWindowProcW;
  wc.hInstance = module;
  wc.lpszClassName = kClassName;
  RegisterClassW(&wc);
}

// Draws the bitmap stored in the window's user data at the top-left corner, at its own size; every
// other message goes to the default procedure.
LRESULT CALLBACK PanningWindowProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg != WM_PAINT) return DefWindowProcW(window, msg, wParam, lParam);
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(window, &ps);
  // With no bitmap nothing is drawn, but the BeginPaint and EndPaint pair still validates the
  // update area, so WM_PAINT is not sent again.
  if (auto bitmap = reinterpret_cast<HBITMAP>(GetWindowLongPtrW(window, GWLP_USERDATA))) {
    HDC source = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(source, bitmap);
    BITMAP info{};
    GetObjectW(bitmap, sizeof(info), &info);
    BitBlt(dc, 0, 0, info.bmWidth, info.bmHeight, source, 0, 0, SRCCOPY);
    // The memory DC gets back the object it was created with before it is deleted.
    SelectObject(source, old);
    DeleteDC(source);
  }
  EndPaint(window, &ps);
  return 0;
}

}  // namespace

plat::UniqueHrgn RegionFromOpaquePixels(HBITMAP bitmap) {
  BITMAP info{};
  const bool valid = bitmap && GetObjectW(bitmap, sizeof(info), &info) != 0 && info.bmWidth > 0 && info.bmHeight > 0;
  QV_ASSERT_IN(kTreeUnit, valid, "Invalid wheel panning image.");
  const int width = info.bmWidth;
  const int height = info.bmHeight;

  // The pixels as 32-bit BGRX, top row first.
  BITMAPINFO format{};
  format.bmiHeader.biSize = sizeof(format.bmiHeader);
  format.bmiHeader.biWidth = width;
  // A negative height asks for top-down rows, so row y starts at pixels[y * width]. At 32 bits per
  // pixel a row needs no padding, so that stride holds.
  format.bmiHeader.biHeight = -height;
  format.bmiHeader.biPlanes = 1;
  format.bmiHeader.biBitCount = 32;
  format.bmiHeader.biCompression = BI_RGB;
  // Widening to size_t before multiplying keeps a large width * height from overflowing int.
  std::vector<RGBQUAD> pixels(static_cast<size_t>(width) * height);
  HDC screen = GetDC(nullptr);
  GetDIBits(screen, bitmap, 0, height, pixels.data(), &format, DIB_RGB_COLORS);
  ReleaseDC(nullptr, screen);

  // Starts as an empty region; each opaque run is ORed into it.
  plat::UniqueHrgn region(CreateRectRgn(0, 0, 0, 0));
  for (int y = 0; y < height; ++y) {
    const RGBQUAD* row = &pixels[static_cast<size_t>(y) * width];
    // x moves forward inside the loop body, by one pixel or by a whole run.
    for (int x = 0; x < width;) {
      auto opaque = [&](int i) {
        // RGBQUAD stores blue, green, red; RGB rebuilds the COLORREF layout of kTransparent.
        // rgbReserved is ignored.
        return RGB(row[i].rgbRed, row[i].rgbGreen, row[i].rgbBlue) != kTransparent;
      };
      if (!opaque(x)) {
        ++x;
        continue;
      }
      const int start = x;
      while (x < width && opaque(x)) ++x;
      // The right and bottom edges are exclusive. The row fuchsia, red, red, fuchsia gives start 1
      // and x 3, a rectangle covering pixels 1 and 2.
      plat::UniqueHrgn run(CreateRectRgn(start, y, x, y + 1));
      // The run's own region is freed at the end of the iteration; CombineRgn has already merged
      // it into `region`.
      CombineRgn(region.get(), region.get(), run.get(), RGN_OR);
    }
  }
  return region;
}

const wchar_t* PanningImageName(bool canScrollX, bool canScrollY) {
  if (canScrollX && canScrollY) return L"LT_MOVEALL";
  // With neither axis scrollable this gives LT_MOVENS.
  return canScrollX ? L"LT_MOVEEW" : L"LT_MOVENS";
}

const wchar_t* PanningCursorName(int dx, int dy, bool canScrollX, bool canScrollY) {
  // Within 7 pixels on both axes the names match PanningImageName's, so the cursor matches the
  // indicator.
  if (std::abs(dx) <= 7 && std::abs(dy) <= 7) {
    if (!canScrollX) return L"LT_MOVENS";
    return canScrollY ? L"LT_MOVEALL" : L"LT_MOVEEW";
  }
  if (canScrollX && canScrollY) {
    // Three bands of dy: above the dead zone, in it, below it.
    const int band = dy < -8 ? 0 : (dy < 9 ? 1 : 2);
    static const wchar_t* const kWest[] = {L"LT_MOVENW", L"LT_MOVEW", L"LT_MOVESW"};
    static const wchar_t* const kEast[] = {L"LT_MOVENE", L"LT_MOVEE", L"LT_MOVESE"};
    if (dx < -8) return kWest[band];
    if (dx >= 9) return kEast[band];
    // Reached for dx in -8..8 with one distance above 7, such as (8, -1) giving LT_MOVEN; dy = 0
    // counts as south.
    return dy < 0 ? L"LT_MOVEN" : L"LT_MOVES";
  }
  // dy is ignored here; dx = 0 gives east.
  if (canScrollX) return dx < 0 ? L"LT_MOVEW" : L"LT_MOVEE";
  return dy < 0 ? L"LT_MOVEN" : L"LT_MOVES";
}

TBaseLazyTree::TPanningWindow::TPanningWindow(HWND owner, POINT screenAnchor, const wchar_t* imageName) {
  const HINSTANCE module = GetModuleHandleW(nullptr);
  // A missing resource leaves the bitmap null, and RegionFromOpaquePixels then raises its
  // assertion before any window exists.
  bitmap_.reset(static_cast<HBITMAP>(LoadImageW(module, imageName, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
  plat::UniqueHrgn region = RegionFromOpaquePixels(bitmap_.get());
  RegisterPanningClass(module);
  // The popup is kSize square with its top-left corner kSize / 2 up and to the left of the anchor,
  // so the anchor is its centre.
  window_ = CreateWindowExW(WS_EX_TOOLWINDOW, kClassName, L"", WS_POPUP, screenAnchor.x - kSize / 2,
                            screenAnchor.y - kSize / 2, kSize, kSize, owner, nullptr, module, nullptr);
  // When creation fails, the region and the bitmap are freed by their holders and Handle() gives
  // null.
  if (!window_) return;
  // The system owns the region from here on.
  if (SetWindowRgn(window_, region.get(), FALSE)) (void)region.release();
  // The bitmap is stored before the painting procedure is installed. Because the destructor body
  // destroys the window before the members are destroyed, bitmap_ outlives the window.
  SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(bitmap_.get()));
  SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&PanningWindowProc));
  // SW_SHOWNOACTIVATE leaves the focus with the tree.
  ShowWindow(window_, SW_SHOWNOACTIVATE);
}

TBaseLazyTree::TPanningWindow::~TPanningWindow() {
  // The owner's destruction may have taken the window already.
  if (window_ && IsWindow(window_)) DestroyWindow(window_);
}

// Defined here, where TPanningWindow is a complete type, so the delete runs its destructor.
void TBaseLazyTree::TPanningWindowDeleter::operator()(TPanningWindow* window) const { delete window; }

}  // namespace lazytree
