// The tree's theme handles over the theme library, which is loaded only
// when a themed part is first drawn: systems without it have no themes.
#include "tree/TreeTheme_win.h"

#include <iterator>
#include <type_traits>

namespace lazytree {

namespace {

// Indexed by the TThemeClass value, so the order must follow the enum (TreeView, Button, Header);
// the static_assert below checks only the count, not the order.
constexpr const wchar_t* kClassNames[] = {L"TREEVIEW", L"BUTTON", L"HEADER"};
static_assert(std::size(kClassNames) == static_cast<size_t>(TThemeClass::kCount));

struct TModuleFree {
  void operator()(HMODULE module) const { FreeLibrary(module); }
};

// GetProcAddress gives null for an export the module lacks, so that pointer stays null and
// Usable() then rejects the whole library.
template <class F>
F Function(HMODULE module, const char* name) {
  // Through a generic function pointer: the export's real type is known.
  return reinterpret_cast<F>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

}  // namespace

struct TTreeTheme::TLibrary {
  std::unique_ptr<std::remove_pointer_t<HMODULE>, TModuleFree> module;
  decltype(&OpenThemeData) open = nullptr;
  TCloseTheme close = nullptr;
  decltype(&DrawThemeBackground) draw = nullptr;

  // LOAD_LIBRARY_SEARCH_SYSTEM32 loads the library from the system directory only; a failed load
  // leaves module null and all three function pointers null.
  TLibrary() : module(LoadLibraryExW(L"uxtheme.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32)) {
    if (!module) return;
    open = Function<decltype(open)>(module.get(), "OpenThemeData");
    close = Function<TCloseTheme>(module.get(), "CloseThemeData");
    draw = Function<decltype(draw)>(module.get(), "DrawThemeBackground");
  }
  bool Usable() const { return open && close && draw; }
};

TTreeTheme::TTreeTheme() = default;

TTreeTheme::~TTreeTheme() { Close(); }

void TTreeTheme::Close() {
  for (TUniqueTheme& theme : themes_) theme.reset();
  tried_.fill(false);
}

HTHEME TTreeTheme::Theme(HWND window, TThemeClass themeClass) {
  const size_t index = static_cast<size_t>(themeClass);
  // Marked as tried before opening, so a class whose open gives null stays null, with no further
  // call, until Close() clears the flags.
  if (!tried_[index]) {
    tried_[index] = true;
    // The library is loaded once, on the first Theme call of any class, and kept across Close();
    // it goes only with this object, after the handles.
    if (!library_) library_ = std::make_unique<TLibrary>();
    if (library_->Usable()) {
      themes_[index] = TUniqueTheme(library_->open(window, kClassNames[index]), TThemeCloser{library_->close});
    }
  }
  return themes_[index].get();
}

bool TTreeTheme::IsOpen(HWND window, TThemeClass themeClass) { return Theme(window, themeClass) != nullptr; }

bool TTreeTheme::Draw(HWND window, TThemeClass themeClass, HDC dc, int part, int state, const RECT& r) {
  const HTHEME theme = Theme(window, themeClass);
  // A non-null theme could only have come through library_, so library_ and its draw pointer exist
  // here.
  return theme && SUCCEEDED(library_->draw(theme, dc, part, state, &r, nullptr));
}

}  // namespace lazytree
