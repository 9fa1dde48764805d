// The visual-style theme a tree draws with: the theme library, loaded at run
// time, and one theme handle per control class the tree borrows parts from,
// each opened on first use and closed when the system's theme changes or
// the tree's window goes.
#pragma once

#include <windows.h>

#include <uxtheme.h>

#include <array>
#include <cstdint>
#include <memory>

namespace lazytree {

// The control classes whose theme parts the tree draws.
enum class TThemeClass : uint8_t { TreeView, Button, Header, kCount };

using TCloseTheme = HRESULT(WINAPI*)(HTHEME);

// Closes a theme handle with the loaded library's function.
struct TThemeCloser {
  TCloseTheme close = nullptr;
  void operator()(HTHEME theme) const { close(theme); }
};

class TTreeTheme {
 public:

  TTreeTheme();
  ~TTreeTheme();
  TTreeTheme(const TTreeTheme&) = delete;
  TTreeTheme& operator=(const TTreeTheme&) = delete;

  // Draws `part` in `state` from the class's theme for `window` into `r`;
  // false, with nothing drawn, when there is no such theme (no theme
  // library, or no theme active): the caller then takes its plain path.
  bool Draw(HWND window, TThemeClass themeClass, HDC dc, int part, int state, const RECT& r);
  // Whether the class's theme is open (or can be opened now).
  bool IsOpen(HWND window, TThemeClass themeClass);
  // Closes every handle; the next draw opens them again, in the new theme.
  void Close();

 private:
  struct TLibrary;
  using TUniqueTheme = std::unique_ptr<void, TThemeCloser>;
  static constexpr size_t kClassCount = static_cast<size_t>(TThemeClass::kCount);

  HTHEME Theme(HWND window, TThemeClass themeClass);

  // Declared first: the handles are closed before the library goes.
  std::unique_ptr<TLibrary> library_;
  // Whether opening was tried since the last Close: a class without a
  // theme is not asked again on every paint.
  std::array<bool, kClassCount> tried_{};
  std::array<TUniqueTheme, kClassCount> themes_;
};

}  // namespace lazytree
