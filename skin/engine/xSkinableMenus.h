// The skinned menus object that every skin manager owns: it makes the
// application's menus owner-drawn and paints them from the skin. Popup
// items and the sub-items of main menus get the popup painter and measurer,
// the top items of a main menu the bar pair. A popup menu's whole window
// (border, background, icon column, extra line) is rendered once into a
// cached background; each item is painted over it, and the menu window is
// subclassed and given the region of the skin's frame.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/classes/Persistent.h"
#include "platform/controls/ControlTypes.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Canvas.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/Geometry.h"
#include "platform/win/Menus.h"
#include "platform/win/WinApi.h"
#include "skin/engine/zRegions.h"

namespace plat {
class TCustomImageList;
}

namespace skin {

class TxSkinManager;
class TxSkinProvider;

// What an item is, as reported to OnDrawItem.
enum class TxMenuItemType : uint8_t { smCaption, smDivider, smNormal, smTopLine };

using TxMenuManagerDrawItemEvent = std::function<void(plat::TMenuItem& sender, plat::TCanvas& canvas,
                                                      const plat::TRect& r, plat::TOwnerDrawState state,
                                                      TxMenuItemType itemType)>;

// One cached popup background, keyed by item 0 of the menu's level.
struct TzMenuBgData {
  plat::TMenuItem* FirstItem = nullptr;
  plat::TBitmap* Bitmap = nullptr;  // owned by the cache
  HWND Wnd = nullptr;               // the menu window, 0 when it was not found
  bool ExtraLine = false;
};

// The menu font the painters use in place of the screen's menu font; null
// (the screen's) unless an application sets it.
extern plat::TFont* CustomMenuFont;
// Set by every popup measuring; the popup window wrapper clears it.
extern bool PopupMenuMeasured;
// The provider of the application's MDI parent form, when there is one.
extern TxSkinProvider* MDIFormProvider;
// The extra line of the menu asked for last: its section, its caption and
// its glyph (owned here).
extern std::string ExtraLineSection;
extern std::u16string ExtraLineCaption;
extern std::unique_ptr<plat::TBitmap> ExtraLineGlyph;
// Margin + glyph width of the menu's first item + Spacing, as of the last
// rendered background: the icon column and the least divider indent.
extern int MenuTextIndent;

// Frees every cached background.
void ClearMenuBgCache();
inline void FreeMenuBgCache() { ClearMenuBgCache(); }
// How many backgrounds are cached (a menu chain keeps one per open level).
int MenuBgCacheCount();

// The window procedure popup menu windows get; exposed so that tests can see
// a window was subclassed.
LRESULT CALLBACK PopupMenuWndProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam);

class TxSkinableMenus : public plat::TPersistent {
 public:
  explicit TxSkinableMenus(TxSkinManager* owner);
  ~TxSkinableMenus() override;
  const char* ClassName() const override { return "TxSkinableMenus"; }

  int Margin = 2;
  plat::TAlignment Alignment = plat::taLeftJustify;
  int BevelWidth = 0;  // stored only
  int BorderWidth = 3;
  int Spacing = 6;
  plat::TFont& CaptionFont() { return *captionFont_; }
  void SetCaptionFont(const plat::TFont& font);
  TxMenuManagerDrawItemEvent OnDrawItem;

  // The stored value, or for a negative one the border width of the skin's
  // "MAINMENU"/"BORDERSMASK" image (3 when that is not positive, 0 without
  // the image), taken once and kept.
  int SkinBorderWidth();
  void SetSkinBorderWidth(int value) { skinBorderWidth_ = value; }

  bool Active() const { return active_; }
  void SetActive(bool value);
  // Follows the owner's skin-loaded state.
  void UpdateActive();
  // Installs (true) or removes (false) the handlers on every menu the
  // application's components own, at any depth.
  void HookAllMenus(bool value);
  // The same for the menus one form's components own.
  void HookFormMenus(plat::TComponent& form, bool value) { HookComponentTree(form, value); }
  void HookMainMenu(plat::TMainMenu& menu, bool value);
  void HookPopupMenu(plat::TPopupMenu& menu, bool value);
  void HookSubItems(plat::TMenuItem& item, bool value);
  void HookItem(plat::TMenuItem& item, bool value);

  TxSkinManager* Owner() const { return owner_; }
  // Whether the item still belongs to a menu or a component of the
  // application or of the manager's form; only addresses are compared, so a
  // freed item is safely not found.
  bool IsLiveMenuItem(const plat::TMenuItem* item) const;

  // --- Measuring ---
  void MeasurePopupItem(plat::TMenuItem& item, HDC dc, int& width, int& height);
  void MeasureBarItem(plat::TMenuItem& item, HDC dc, int& width, int& height);
  int PopupItemHeight(plat::TCanvas& canvas, plat::TMenuItem& item);
  // The client size of the item's popup menu, from the measured items.
  int PopupWidth(plat::TCanvas& canvas, plat::TMenuItem& item);
  int PopupHeight(plat::TCanvas& canvas, plat::TMenuItem& item);
  static bool IsMainMenuTopItem(const plat::TMenuItem& item);
  static bool ItemInLaterColumn(const plat::TMenuItem& item);
  static plat::TSize MenuItemGlyphSize(const plat::TMenuItem& item);
  int ExtraLineWidthOf(const TzMenuBgData& entry) const;
  // The image list of the item's menu, when it has one.
  static plat::TCustomImageList* ImagesOf(const plat::TMenuItem& item);
  // The shortcut's text as a menu shows it; empty without one.
  static std::u16string ShortCutText(plat::TShortCut shortCut);

  // --- Painting ---
  void DrawPopupItem(plat::TMenuItem& item, HDC dc, const RECT& rect, plat::TOwnerDrawState state);
  void DrawBarItem(plat::TMenuItem& item, HDC dc, const RECT& rect, plat::TOwnerDrawState state);
  // The background of the item's menu (Width 0: look up only, never paint);
  // without an item, the entry made for window `wnd`. False when none.
  bool GetPopupBg(plat::TMenuItem* item, int width, TzMenuBgData& entry, HWND wnd, int height);
  // Subclasses a popup menu window and gives it the region of the skin's
  // frame for a background of `background`'s size.
  void InitPopupWindow(HWND wnd, plat::TBitmap* background);
  // The region holes of the last rendered background.
  const TAOR& RegionHoles() const { return holes_; }

 private:
  void PaintPopupBg(plat::TMenuItem* firstItem, int width, HWND wnd, int height);
  void DrawDivider(HDC dc, const plat::TRect& r, const TzMenuBgData& entry, plat::TMenuItem& item);
  void DrawCaptionItem(HDC dc, const plat::TRect& r, const TzMenuBgData& entry, plat::TMenuItem& item);
  void DrawItemFace(plat::TMenuItem& item, HDC dc, const plat::TRect& r, plat::TOwnerDrawState state,
                    const TzMenuBgData& entry, int extra);
  // The extra-line data of the menu whose item 0 is firstItem; answers
  // whether the line shows. ExtraLineAsked also keeps it off for the skin
  // selection menu and at design time.
  bool AskExtraLine(plat::TMenuItem& firstItem);
  bool ExtraLineAsked(plat::TMenuItem& firstItem);
  void PostSkinMenuPopup(plat::TMenuItem& item);
  // The popup or bar rule installed on (true) or removed from (false) one item.
  void ApplyPopupRule(plat::TMenuItem& item, bool install);
  void ApplyBarRule(plat::TMenuItem& item, bool install);
  void HookComponentTree(plat::TComponent& component, bool value);
  void ForgetHandlers(plat::TComponent& component);
  void SelectMenuFont(plat::TCanvas& canvas, plat::TMenuItem* item);

  TxSkinManager* owner_;
  std::unique_ptr<plat::TFont> captionFont_;
  int skinBorderWidth_ = 0;
  bool active_ = false;
  bool busy_ = false;
  bool measuringExtraLine_ = false;
  TAOR holes_;
  // Where the menu window's client area starts in the background being
  // painted from.
  plat::TPoint frame_{3, 3};
};

}  // namespace skin
