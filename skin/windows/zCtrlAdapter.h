// The control adapter of a skinned form: it walks the form's controls and
// wraps every control whose class name stands in one of the skin manager's
// seventeen class-name lists in the window wrapper of its kind, with skin
// data of its own; plain labels become transparent in the skin's font
// colour.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/classes/Component.h"
#include "platform/win/Control.h"
#include "platform/win/Messages.h"
#include "skin/windows/ControlAdapterRules.h"
#include "skin/windows/zSBUtils.h"

namespace plat {
class TWinControl;
}

namespace skin {

class TxCommonData;
class TxSkinManager;
class TxSkinProvider;
class TzCtrlAdapter;

// The control kind of skin data made by the adapter.
inline constexpr int kKindAdaptedControl = 227;

// Asked before a label or frame is taken and before any control is added:
// clear canBeAdded to keep the control out, change section to paint it from
// another section.
using TSkinItemEvent = std::function<void(plat::TControl* control, bool& canBeAdded, std::string& section)>;

// One adapted control with its skin data and its wrapper.
class TzAdapterItem {
 public:
  explicit TzAdapterItem(TzCtrlAdapter* adapter);
  ~TzAdapterItem();
  TzAdapterItem(const TzAdapterItem&) = delete;
  TzAdapterItem& operator=(const TzAdapterItem&) = delete;

  // Takes the control and gives it the wrapper its class is listed for.
  void DoHook(plat::TWinControl* control);

  plat::TWinControl* Control = nullptr;
  std::unique_ptr<TxCommonData> SkinData;
  int Index = -1;
  TzCtrlAdapter* Adapter = nullptr;
  std::unique_ptr<TzMainWnd> Wrapper;  // null when the class is in no list
  AdapterWrapperKind WrapperKind = AdapterWrapperKind::None;
};

class TzCtrlAdapter {
 public:
  // `manager` is used when there is no provider (null: the default one).
  explicit TzCtrlAdapter(TxSkinProvider* provider, TxSkinManager* manager = nullptr);
  ~TzCtrlAdapter();
  TzCtrlAdapter(const TzCtrlAdapter&) = delete;
  TzCtrlAdapter& operator=(const TzCtrlAdapter&) = delete;

  // Walks parent's owned, then parented controls (null: the provider's
  // form), adding every adaptable windowed control with section "EDIT".
  void AdaptAll(plat::TWinControl* parent);
  bool IsAdaptable(plat::TControl* control);
  void AddNewItem(plat::TControl* control) { AddItem(control, NewItemSection); }
  void AddItem(plat::TControl* control, std::string section);
  TzAdapterItem* GetItem(int index) const;
  int Count() const { return static_cast<int>(AdaptedItems.size()); }
  // Frees the item and moves the last one into its slot.
  void RemoveItem(int index);
  // Drops items without a live wrapper, keeping the order of the others.
  void CleanUp();
  // Frees every item, last first.
  void Clear();
  // Sends the message to every control with a live wrapper and a parent.
  void SendToItems(plat::TMessage& message);

  TxSkinManager* Manager() const;
  AdapterClassLists ClassLists() const;

  std::string NewItemSection;
  std::vector<std::unique_ptr<TzAdapterItem>> AdaptedItems;
  TxSkinProvider* Provider = nullptr;
  // The provider's item event (the provider hands it over).
  TSkinItemEvent OnSkinItem;

 private:
  AdaptedControl FactsOf(plat::TControl* control) const;
  TxSkinManager* manager_ = nullptr;
};

}  // namespace skin
