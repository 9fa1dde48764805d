// Device-context owners on memory DCs and on a real window: the DC's state
// is restored before it goes, and selections are undone.
#include "platform/gdi/DeviceContext.h"

#include <gtest/gtest.h>

#include "platform/gdi/GdiHandles.h"
#include "platform/gdi/GraphicsErrors.h"

namespace plat {
namespace {

TEST(DeviceContext, ASelectGuardPutsBackWhatItReplaced) {
  MemoryDc dc;
  // A new memory DC holds its own default bitmap, which the guard must put back.
  const HGDIOBJ original = GetCurrentObject(dc.get(), OBJ_BITMAP);
  UniqueHbitmap bitmap(CreateBitmap(4, 4, 1, 1, nullptr));
  {
    SelectGuard selected(dc, bitmap.get());
    EXPECT_EQ(GetCurrentObject(dc.get(), OBJ_BITMAP), bitmap.get());
  }
  // Leaving the scope runs the guard's destructor, which selects the saved previous object again.
  EXPECT_EQ(GetCurrentObject(dc.get(), OBJ_BITMAP), original);
}

TEST(DeviceContext, AGuardThatCannotSelectRaises) {
  MemoryDc dc;
  // SelectObject with a null object returns null, and the guard raises rather than keep a null to
  // restore later.
  EXPECT_THROW(SelectGuard(dc, nullptr), EOutOfResources);
}

// RestoreDC returns the DC to the state saved at Attach, which deselects the hand-selected bitmap
// before DeleteDC. Only then can DeleteObject succeed.
TEST(DeviceContext, AMemoryDcRestoresItsStateSoItsBitmapCanBeFreed) {
  UniqueHbitmap bitmap(CreateBitmap(4, 4, 1, 1, nullptr));
  {
    MemoryDc dc;
    SelectObject(dc.get(), bitmap.get());  // never deselected by hand
    SetTextColor(dc.get(), RGB(1, 2, 3));
  }
  // Deleting a bitmap still selected into a DC fails.
  EXPECT_TRUE(DeleteObject(bitmap.release()));
}

// The window's user data holds a RECT pointer, where each paint records the update area before
// filling it black.
LRESULT CALLBACK PaintingWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT) {
    PaintDc dc(window);
    auto* painted = reinterpret_cast<RECT*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    *painted = dc.Info().rcPaint;
    FillRect(dc.get(), &dc.Info().rcPaint, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

TEST(DeviceContext, APaintDcValidatesWhatItPaintedAndAWindowDcBelongsToItsWindow) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = PaintingWindow;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = L"QvPaintDcTest";
  RegisterClassW(&wc);
  HWND window = CreateWindowExW(0, wc.lpszClassName, L"", WS_POPUP | WS_VISIBLE, 0, 0, 40, 30, nullptr, nullptr,
                                wc.hInstance, nullptr);
  ASSERT_NE(window, nullptr);
  RECT painted{};
  // The pointer must be set before the first paint, and the local RECT outlives the window, which
  // is destroyed below.
  SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&painted));
  UpdateWindow(window);  // the first paint covers the whole window
  RECT part{5, 5, 15, 15};
  // Only the 10x10 square is invalidated, so the next paint's rcPaint must be exactly that square.
  InvalidateRect(window, &part, FALSE);
  UpdateWindow(window);
  EXPECT_EQ(painted.left, 5);
  EXPECT_EQ(painted.right, 15);
  EXPECT_FALSE(GetUpdateRect(window, nullptr, FALSE)) << "EndPaint validated the region";
  {
    WindowDc dc(window);
    // A DC from GetDC on a window reports that window through WindowFromDC.
    EXPECT_EQ(WindowFromDC(dc.get()), window);
  }
  DestroyWindow(window);
  UnregisterClassW(wc.lpszClassName, wc.hInstance);
}

}  // namespace
}  // namespace plat
