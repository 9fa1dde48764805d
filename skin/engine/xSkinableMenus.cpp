// The skinned menus: hooking the handlers onto menu items and measuring.
#include "skin/engine/xSkinableMenus.h"

#include "platform/gdi/ImageList.h"
#include "platform/win/Application.h"
#include "platform/win/Screen.h"
#include "platform/win/ShortCuts.h"
#include "skin/engine/MenuItemMetrics.h"
#include "skin/engine/xSkinManager.h"
#include "skin/engine/xSkinText.h"
#include "skin/engine/xVclUtils.h"

namespace skin {

// SelectMenuFont copies this font when it is non-null and the screen's menu font otherwise; a
// form's charset may then be laid over either.
plat::TFont* CustomMenuFont = nullptr;
bool PopupMenuMeasured = false;

namespace {

// Used by SkinBorderWidth when the "MAINMENU"/"BORDERSMASK" image exists but its BorderWidth is 0
// or less.
constexpr int kDefaultSkinBorderWidth = 3;

// The installed handlers are small function objects, so that removal can
// tell this object's own handlers from foreign ones.
struct PopupPainter {
  // The object the handler forwards to. HoldsOwn compares it, so removal leaves alone a handler of
  // the same type that another TxSkinableMenus installed.
  TxSkinableMenus* menus;
  void operator()(plat::TMenuItem& item, HDC dc, const RECT& r, plat::TOwnerDrawState state) const {
    menus->DrawPopupItem(item, dc, r, state);
  }
};
struct PopupMeasurer {
  TxSkinableMenus* menus;
  void operator()(plat::TMenuItem& item, HDC dc, int& width, int& height) const {
    menus->MeasurePopupItem(item, dc, width, height);
  }
};
struct BarPainter {
  TxSkinableMenus* menus;
  void operator()(plat::TMenuItem& item, HDC dc, const RECT& r, plat::TOwnerDrawState state) const {
    menus->DrawBarItem(item, dc, r, state);
  }
};
struct BarMeasurer {
  TxSkinableMenus* menus;
  void operator()(plat::TMenuItem& item, HDC dc, int& width, int& height) const {
    menus->MeasureBarItem(item, dc, width, height);
  }
};

// std::function::target returns null when the event is empty or holds a callable of another type,
// so only a Handler pointing at `menus` counts.
template <typename Handler, typename Event>
bool HoldsOwn(const Event& event, const TxSkinableMenus* menus) {
  const Handler* handler = event.template target<Handler>();
  return handler && handler->menus == menus;
}

// A foreign handler, or one of this type installed by another object, stays in place.
template <typename Handler, typename Event>
void ClearOwn(Event& event, const TxSkinableMenus* menus) {
  if (HoldsOwn<Handler>(event, menus)) event = nullptr;
}

bool IsDestroying(const plat::TComponent& component) {
  return (component.ComponentState() & plat::csDestroying) != 0;
}

// Calls `visit` on every sub-item of `item` at every depth, depth first.
template <typename Visit>
void ForEachSubItem(plat::TMenuItem& item, const Visit& visit) {
  for (int i = 0; i < item.Count(); ++i) {
    plat::TMenuItem* sub = item.Items(i);
    visit(*sub);
    ForEachSubItem(*sub, visit);
  }
}

// A canvas over a DC that it leaves as it found it.
class DcCanvas {
 public:
  // SaveDC runs before the canvas takes the handle, so everything the canvas selects is undone by
  // RestoreDC. A failed SaveDC returns 0, and then the destructor restores nothing.
  explicit DcCanvas(HDC dc) : saved_(SaveDC(dc)), dc_(dc) { canvas_.SetHandle(dc); }
  ~DcCanvas() {
    // The canvas lets go of the DC before RestoreDC puts back the objects that were selected when
    // SaveDC ran.
    canvas_.SetHandle(nullptr);
    if (saved_) RestoreDC(dc_, saved_);
  }
  // A copy would restore the same saved state twice.
  DcCanvas(const DcCanvas&) = delete;
  DcCanvas& operator=(const DcCanvas&) = delete;
  plat::TCanvas& operator*() { return canvas_; }

 private:
  plat::TCanvas canvas_;
  int saved_;
  HDC dc_;
};

// Walks the Owner chain starting at the component itself. A null owner is never matched, so the
// answer is then false.
bool OwnedBy(const plat::TComponent& component, const plat::TComponent* owner) {
  for (const plat::TComponent* c = &component; c; c = c->Owner())
    if (c == owner) return true;
  return false;
}

}  // namespace

TxSkinableMenus::TxSkinableMenus(TxSkinManager* owner)
    : owner_(owner), captionFont_(std::make_unique<plat::TFont>()) {}

TxSkinableMenus::~TxSkinableMenus() {
  // Items that outlive this object must not call into it.
  if (active_) {
    // The same two trees HookAllMenus hooks: the application and, when the application does not
    // own it, the manager's form.
    plat::TApplication* application = plat::detail::CurrentApplication();
    if (application) ForgetHandlers(*application);
    if (plat::TComponent* form = owner_ ? owner_->Owner() : nullptr; form && !OwnedBy(*form, application))
      ForgetHandlers(*form);
  }
  owner_ = nullptr;
}

// Both rules are cleared from every item, because an item may hold either pair. Owner-draw on the
// menus is left as it is. Child components are searched at every depth.
void TxSkinableMenus::ForgetHandlers(plat::TComponent& component) {
  const auto forget = [this](plat::TMenuItem& item) {
    ApplyPopupRule(item, false);
    ApplyBarRule(item, false);
  };
  for (int i = 0; i < component.ComponentCount(); ++i) {
    plat::TComponent* child = component.Components(i);
    if (auto* menu = dynamic_cast<plat::TMenu*>(child)) ForEachSubItem(*menu->Items(), forget);
    if (auto* item = dynamic_cast<plat::TMenuItem*>(child)) forget(*item);
    ForgetHandlers(*child);
  }
}

void TxSkinableMenus::SetCaptionFont(const plat::TFont& font) { captionFont_->Assign(&font); }

int TxSkinableMenus::SkinBorderWidth() {
  // A value of 0 or more is returned as it stands. With the default of 0 no lookup ever happens
  // unless SetSkinBorderWidth stores a negative value.
  if (skinBorderWidth_ >= 0) return skinBorderWidth_;
  const int index = owner_ ? owner_->MaskIndexOfExact("MAINMENU", "BORDERSMASK") : -1;
  // The answer is stored, so later calls skip the lookup. Example: image BorderWidth 0 gives 3,
  // BorderWidth 5 gives 5, no image gives 0.
  if (index < 0) {
    skinBorderWidth_ = 0;
  } else {
    const int width = owner_->Tables().Masks[index].BorderWidth;
    skinBorderWidth_ = width > 0 ? width : kDefaultSkinBorderWidth;
  }
  return skinBorderWidth_;
}

// --- Hooking ---

void TxSkinableMenus::SetActive(bool value) {
  // Only a change does anything; HookAllMenus records the new state in active_.
  if (value != active_) HookAllMenus(value);
}

// Without an owner this unhooks everything.
void TxSkinableMenus::UpdateActive() { SetActive(owner_ && owner_->SkinData().Active); }

// On install, only empty events are filled, so handlers the application set itself keep working.
// On removal, only this object's popup pair is cleared.
void TxSkinableMenus::ApplyPopupRule(plat::TMenuItem& item, bool install) {
  if (install) {
    if (!item.OnAdvancedDrawItem) item.OnAdvancedDrawItem = PopupPainter{this};
    if (!item.OnMeasureItem) item.OnMeasureItem = PopupMeasurer{this};
    return;
  }
  ClearOwn<PopupPainter>(item.OnAdvancedDrawItem, this);
  ClearOwn<PopupMeasurer>(item.OnMeasureItem, this);
}

// Unlike the popup rule, installing overwrites whatever handlers the item had.
void TxSkinableMenus::ApplyBarRule(plat::TMenuItem& item, bool install) {
  if (install) {
    item.OnAdvancedDrawItem = BarPainter{this};
    item.OnMeasureItem = BarMeasurer{this};
    return;
  }
  ClearOwn<BarPainter>(item.OnAdvancedDrawItem, this);
  ClearOwn<BarMeasurer>(item.OnMeasureItem, this);
}

void TxSkinableMenus::HookMainMenu(plat::TMainMenu& menu, bool value) {
  plat::TMenuItem* top = menu.Items();
  for (int i = 0; i < top->Count(); ++i) {
    plat::TMenuItem& item = *top->Items(i);
    if (value) {
      // While the skin is not active every item is skipped, yet the menu is still made owner-drawn
      // below. Without SkinnedPopups the method returns before touching the menu at all.
      if (!owner_ || !owner_->SkinData().Active) continue;
      if (!owner_->SkinnedPopups()) return;
      ApplyBarRule(item, true);
    } else {
      ApplyBarRule(item, false);
    }
  }
  // A menu being destroyed is not altered.
  if (!IsDestroying(menu)) {
    menu.SetOwnerDraw(value);
    // Handlers on items change what a rebuild makes of them.
    if (top->Count() > 0) top->Items(0)->MenuChanged(true);
  }
}

void TxSkinableMenus::HookPopupMenu(plat::TPopupMenu& menu, bool value) {
  menu.SetOwnerDraw(value);
  const plat::TMenuAnimation animation = menu.MenuAnimation();
  // The maNone flag is added when hooking and taken out when unhooking; the other animation flags
  // are kept.
  menu.SetMenuAnimation(value ? (animation | plat::maNone) : (animation & ~plat::maNone));
  ForEachSubItem(*menu.Items(), [&](plat::TMenuItem& item) { ApplyPopupRule(item, value); });
}

void TxSkinableMenus::HookSubItems(plat::TMenuItem& item, bool value) {
  ForEachSubItem(item, [&](plat::TMenuItem& sub) {
    // Top items of a main menu carry the bar rule, so installing must not give them the popup
    // rule. Removal clears the popup rule from every sub-item.
    if (value && IsMainMenuTopItem(sub)) return;
    ApplyPopupRule(sub, value);
  });
}

// The parent menu's owner-draw follows `value` whatever the item is. Removal clears only the popup
// rule. Installing gives a main menu's top item the bar rule even without SkinnedPopups.
void TxSkinableMenus::HookItem(plat::TMenuItem& item, bool value) {
  if (plat::TMenu* menu = item.GetParentMenu()) menu->SetOwnerDraw(value);
  if (!value) {
    ApplyPopupRule(item, false);
    return;
  }
  if (IsMainMenuTopItem(item))
    ApplyBarRule(item, true);
  else if (owner_ && owner_->SkinnedPopups())
    ApplyPopupRule(item, true);
}

void TxSkinableMenus::HookComponentTree(plat::TComponent& component, bool value) {
  // Computed once for the whole walk. When removing it is false, so popup menus and sub-items are
  // unhooked even where SkinnedPopups is set.
  const bool popups = value && owner_ && owner_->SkinnedPopups();
  for (int i = 0; i < component.ComponentCount(); ++i) {
    plat::TComponent* child = component.Components(i);
    if (auto* mainMenu = dynamic_cast<plat::TMainMenu*>(child)) {
      HookMainMenu(*mainMenu, value);
      for (int k = 0; k < mainMenu->Items()->Count(); ++k) HookSubItems(*mainMenu->Items()->Items(k), popups);
    } else if (auto* popup = dynamic_cast<plat::TPopupMenu*>(child)) {
      HookPopupMenu(*popup, popups);
    } else if (auto* item = dynamic_cast<plat::TMenuItem*>(child)) {
      // Items of a main menu are reached through their menu above, so loose items of other menus
      // are the only ones hooked here.
      if (!dynamic_cast<plat::TMainMenu*>(item->GetParentMenu())) HookSubItems(*item, popups);
    }
    // Every component is searched for owned components too, at every depth.
    HookComponentTree(*child, value);
  }
}

void TxSkinableMenus::HookAllMenus(bool value) {
  // Recorded before the design-time check, so Active reports the requested state even when nothing
  // is hooked.
  active_ = value;
  if (owner_ && (owner_->ComponentState() & plat::csDesigning)) return;
  plat::TApplication* application = plat::detail::CurrentApplication();
  if (application) HookComponentTree(*application, value);
  // The manager's own form, when the application does not own it, is
  // hooked as its form provider would hook it.
  if (plat::TComponent* form = owner_ ? owner_->Owner() : nullptr; form && !OwnedBy(*form, application))
    HookComponentTree(*form, value);
}

namespace {
// Compares addresses only: a direct child, any sub-item of a child menu at any depth, then the
// child's own components. The sub-item walk runs to its end even after a match.
bool HoldsItem(const plat::TComponent& component, const plat::TMenuItem* wanted) {
  for (int i = 0; i < component.ComponentCount(); ++i) {
    const plat::TComponent* child = component.Components(i);
    if (child == wanted) return true;
    if (const auto* menu = dynamic_cast<const plat::TMenu*>(child)) {
      bool found = false;
      ForEachSubItem(*menu->Items(), [&](plat::TMenuItem& item) { found = found || &item == wanted; });
      if (found) return true;
    }
    if (HoldsItem(*child, wanted)) return true;
  }
  return false;
}
}  // namespace

bool TxSkinableMenus::IsLiveMenuItem(const plat::TMenuItem* item) const {
  if (!item) return false;
  plat::TApplication* application = plat::detail::CurrentApplication();
  if (application && HoldsItem(*application, item)) return true;
  plat::TComponent* form = owner_ ? owner_->Owner() : nullptr;
  return form && HoldsItem(*form, item);
}

// --- Items and their sizes ---

plat::TCustomImageList* TxSkinableMenus::ImagesOf(const plat::TMenuItem& item) {
  const plat::TMenu* menu = item.GetParentMenu();
  // Null when the item has no menu or the menu's Images is not a TCustomImageList.
  return menu ? dynamic_cast<plat::TCustomImageList*>(menu->Images()) : nullptr;
}

std::u16string TxSkinableMenus::ShortCutText(plat::TShortCut shortCut) {
  const std::string text = plat::ShortCutToText(shortCut);
  // Each char of the text becomes one char16_t.
  return std::u16string(text.begin(), text.end());
}

bool TxSkinableMenus::IsMainMenuTopItem(const plat::TMenuItem& item) {
  const auto* menu = dynamic_cast<const plat::TMainMenu*>(item.GetParentMenu());
  // A top item is one whose parent is the main menu's root item.
  return menu && item.Parent() == menu->Items();
}

// True when the item or any earlier sibling has a break. Example: a break on item 3 puts items 3,
// 4 and 5 in a later column, but not item 2. An item without a parent looks only at its own break.
bool TxSkinableMenus::ItemInLaterColumn(const plat::TMenuItem& item) {
  const plat::TMenuItem* parent = item.Parent();
  if (!parent) return item.Break() != plat::TMenuBreak::mbNone;
  const int index = parent->IndexOf(&item);
  for (int i = 0; i <= index; ++i)
    if (parent->Items(i)->Break() != plat::TMenuBreak::mbNone) return true;
  return false;
}

plat::TSize TxSkinableMenus::MenuItemGlyphSize(const plat::TMenuItem& item) {
  if (plat::TCustomImageList* images = ImagesOf(item)) return {images->Width(), images->Height()};
  return {16, 16};
}

int TxSkinableMenus::ExtraLineWidthOf(const TzMenuBgData& entry) const {
  if (!owner_) return 0;
  const TzMenuSupport& support = owner_->MenuSupport();
  // Both the manager's UseExtraLine and the entry's flag must be set.
  return support.UseExtraLine && entry.ExtraLine ? support.ExtraLineWidth : 0;
}

void TxSkinableMenus::SelectMenuFont(plat::TCanvas& canvas, plat::TMenuItem* item) {
  canvas.Font().Assign(CustomMenuFont ? CustomMenuFont : &plat::Screen().MenuFont());
  if (!item) return;
  plat::TMenu* menu = item->GetParentMenu();
  // The charset of the form that owns the item's menu replaces the charset of the copied font.
  if (plat::TCustomForm* form = menu ? OwnerFormOf(menu) : nullptr) canvas.Font().SetCharset(form->Font().Charset());
}

int TxSkinableMenus::PopupItemHeight(plat::TCanvas& canvas, plat::TMenuItem& item) {
  // Called with no item, so neither a form charset nor bold applies. The row height comes from the
  // height of "W" and the glyph height.
  SelectMenuFont(canvas, nullptr);
  const MenuItemSpacing spacing{Margin, Spacing};
  return PopupItemHeightFor(MenuItemKindOf(item.Caption()), canvas.TextHeight(u"W"), MenuItemGlyphSize(item).cy,
                            spacing);
}

bool TxSkinableMenus::AskExtraLine(plat::TMenuItem& firstItem) {
  // The defaults are set before the event, so a handler sees them and may change them.
  ExtraLineSection = "EXTRALINE";
  ExtraLineGlyph.reset();
  ExtraLineCaption = u"Use OnGetExtraLineData event";
  bool lineVisible = true;
  if (owner_ && owner_->OnGetMenuExtraLineData)
    owner_->OnGetMenuExtraLineData(&firstItem, ExtraLineSection, ExtraLineCaption, ExtraLineGlyph, lineVisible);
  // Ampersands are stripped from whatever caption the handler returned.
  std::erase(ExtraLineCaption, u'&');
  if (!lineVisible) ExtraLineGlyph.reset();
  return lineVisible;
}

bool TxSkinableMenus::ExtraLineAsked(plat::TMenuItem& firstItem) {
  if (owner_ && (owner_->ComponentState() & plat::csDesigning)) return false;
  if (firstItem.Name() == "SkinSelectItem") return false;
  return AskExtraLine(firstItem);
}

void TxSkinableMenus::MeasurePopupItem(plat::TMenuItem& item, HDC dc, int& width, int& height) {
  if (IsDestroying(item)) return;
  PopupMenuMeasured = true;
  TzMenuBgData entry;
  bool lineVisible = false;
  // With width 0 GetPopupBg only looks up a cached background. Without one, the extra line is
  // asked for using item 0 of this item's level.
  if (GetPopupBg(&item, 0, entry, nullptr, 0)) {
    lineVisible = entry.ExtraLine;
  } else if (!measuringExtraLine_ && item.Parent() && item.Parent()->Count() > 0) {
    // Keeps the event from being asked again if measuring is reached while the handler runs.
    measuringExtraLine_ = true;
    lineVisible = ExtraLineAsked(*item.Parent()->Items(0));
    measuringExtraLine_ = false;
  }
  DcCanvas canvas(dc);
  SelectMenuFont(*canvas, &item);
  if (item.Default()) (*canvas).Font().SetStyle((*canvas).Font().Style() | plat::fsBold);
  std::u16string text;
  switch (MenuItemKindOf(item.Caption())) {
    case TxMenuItemKind::Caption:
      // The dashes pad caption items to the width they get when drawn.
      text = u"-" + item.Caption() + u"-";
      break;
    case TxMenuItemKind::Divider:
      break;
    case TxMenuItemKind::Normal:
      text = item.Caption() + ShortCutText(item.ShortCut());
      break;
  }
  // With DT_CALCRECT and DT_SINGLELINE, DrawText widens the 1-pixel rectangle to the text's width
  // and sets its height instead of drawing.
  plat::TRect r = plat::Rect(0, 0, 1, 0);
  (*canvas).SelectFontIntoDc();
  DrawTextStr((*canvas).Handle(), text, r, DT_CALCRECT | DT_SINGLELINE | DT_EXPANDTABS | DT_NOCLIP);
  TzMenuBgData lineEntry;
  lineEntry.ExtraLine = lineVisible;
  width = PopupItemWidthFor(r.Width(), MenuItemGlyphSize(item).cx, MenuItemSpacing{Margin, Spacing},
                            ExtraLineWidthOf(lineEntry), ItemInLaterColumn(item));
  // Measured in the regular weight even for a default item, since PopupItemHeight reselects the
  // font.
  height = PopupItemHeight(*canvas, item);
}

void TxSkinableMenus::MeasureBarItem(plat::TMenuItem& item, HDC dc, int& width, int& height) {
  // The system menu-bar height less one pixel.
  height = GetSystemMetrics(SM_CYMENU) - 1;
  DcCanvas canvas(dc);
  SelectMenuFont(*canvas, nullptr);
  plat::TCustomImageList* images = ImagesOf(item);
  // Room for an image is counted only when the menu has an image list and the item an ImageIndex
  // of 0 or more.
  width = BarItemWidthFor((*canvas).TextWidth(StripAmpersands(item.Caption())), images && item.ImageIndex() >= 0,
                          images ? images->Width() : 0);
}

namespace {
// Measures the visible items on the same level as `item`, not its sub-items. Each one goes through
// MeasurePopupItem, which also sets PopupMenuMeasured. An item without a parent gives an empty
// list.
std::vector<MenuColumnItem> MeasuredColumns(TxSkinableMenus& menus, plat::TMenuItem& item, HDC dc) {
  std::vector<MenuColumnItem> items;
  plat::TMenuItem* parent = item.Parent();
  if (!parent) return items;
  for (int i = 0; i < parent->Count(); ++i) {
    plat::TMenuItem& sibling = *parent->Items(i);
    if (!sibling.Visible()) continue;
    MenuColumnItem measured;
    menus.MeasurePopupItem(sibling, dc, measured.Width, measured.Height);
    measured.Break = sibling.Break() != plat::TMenuBreak::mbNone;
    items.push_back(measured);
  }
  return items;
}
}  // namespace

// Every call measures the whole level again.
int TxSkinableMenus::PopupWidth(plat::TCanvas& canvas, plat::TMenuItem& item) {
  return PopupMenuWidthFor(MeasuredColumns(*this, item, canvas.Handle()));
}

int TxSkinableMenus::PopupHeight(plat::TCanvas& canvas, plat::TMenuItem& item) {
  return PopupMenuHeightFor(MeasuredColumns(*this, item, canvas.Handle()));
}

}  // namespace skin
