/*
 * Wraps a form's controls in skin window wrappers. FactsOf reduces each control to an
 * AdaptedControl record. The rule functions then decide what happens to it: IsAdaptable,
 * CheckAddItem, DecideAddItem, HookTakesControl, HookWrapperKind and SectionsFor. AddItem makes a
 * TzAdapterItem, and DoHook picks the wrapper kind from the manager's class lists before
 * MakeWrapper builds it. Only items that got a wrapper are kept in AdaptedItems, and CleanUp drops
 * those whose wrapper has detached. The file-wide AdaptBusy flag lets only one walk run at a time,
 * except for the recursive walks into child containers.
 */
#include "skin/windows/zCtrlAdapter.h"

#include <algorithm>

#include "platform/controls/Label.h"
#include "platform/win/CustomControl.h"
#include "platform/win/Frame.h"
#include "platform/win/WinControl.h"
#include "skin/engine/SkinCommands.h"
#include "skin/engine/xCommonData.h"
#include "skin/engine/xManagerOptions.h"
#include "skin/engine/xSkinManager.h"
#include "skin/windows/xFrameAdapter.h"
#include "skin/windows/xSkinProvider.h"
#include "skin/windows/zBtnWnd.h"
#include "skin/windows/zComboWnd.h"
#include "skin/windows/zEditWnd.h"
#include "skin/windows/zListViewWnd.h"
#include "skin/windows/zPanelWnd.h"
#include "skin/windows/zStatusBarWnd.h"
#include "skin/windows/zTabWnd.h"
#include "skin/windows/zToolBarWnd.h"

namespace skin {

namespace {

// Re-entry guard of the walk: a wrapper made during it may make its form
// ask for another walk.
bool AdaptBusy = false;

// The skin's own labels are all named "Tx..."; they paint themselves.
bool IsSkinLabel(const plat::TControl& control) { return std::string_view(control.ClassName()).starts_with("Tx"); }

// A frame gets one frame adapter, owned by the frame.
void MakeFrameAdapter(plat::TFrame* frame) {
  // A frame may be visited again by a later walk, so any adapter already among its components ends
  // the call and the frame never gets a second one.
  for (int i = 0; i < frame->ComponentCount(); ++i)
    if (dynamic_cast<TxFrameAdapter*>(frame->Components(i))) return;
  // The section is set before AfterConstruction so that the adapter starts out with the frame
  // adapter section.
  auto* adapter = new TxFrameAdapter(frame);
  adapter->SkinData()->SetSkinSection(kFrameAdapterSection);
  adapter->AfterConstruction();
}

// A windowed control is asked through its window only if it already has a handle, so the question
// never makes one and a control without a handle counts as not skinned. Any other control is asked
// through PerformSkinCmd, and null answers false.
bool AnswersSkinned(plat::TControl* control) {
  if (auto* win = dynamic_cast<plat::TWinControl*>(control))
    return win->HandleAllocated() && SendSkinCmdToWnd(win->Handle(), SMC_ISSKINNED, 0) != 0;
  return control && PerformSkinCmd(control, SMC_ISSKINNED) != 0;
}

// Makes the wrapper of a listed control's kind.
std::unique_ptr<TzMainWnd> MakeWrapper(AdapterWrapperKind kind, HWND handle, TxCommonData* data,
                                       const std::string& section) {
  // Every wrapper shares the item's skin data and takes its manager from that data.
  TxSkinManager* manager = data->SkinManager();
  switch (kind) {
    case AdapterWrapperKind::TzEditWnd:
      return TzMainWnd::Wrap<TzEditWnd>(handle, data, manager, section, true);
    case AdapterWrapperKind::TzGridWnd:
      return TzMainWnd::Wrap<TzGridWnd>(handle, data, manager, section, true);
    case AdapterWrapperKind::TzTreeViewWnd:
      return TzMainWnd::Wrap<TzTreeViewWnd>(handle, data, manager, section, true);
    case AdapterWrapperKind::TzGridEhWnd:
      return TzMainWnd::Wrap<TzGridEhWnd>(handle, data, manager, section, true);
    case AdapterWrapperKind::TzLazyTreeViewWnd:
      return TzMainWnd::Wrap<TzLazyTreeViewWnd>(handle, data, manager, section, true);
    case AdapterWrapperKind::TzBtnWnd:
      return TzMainWnd::Wrap<TzBtnWnd>(handle, data, manager, section, true);
    case AdapterWrapperKind::TzBitBtnWnd:
      return TzMainWnd::Wrap<TzBitBtnWnd>(handle, data, manager, section, true);
    case AdapterWrapperKind::TzCheckBoxWnd:
      return TzMainWnd::Wrap<TzCheckBoxWnd>(handle, data, manager, section, true);
    case AdapterWrapperKind::TzGroupBoxWnd:
      return TzMainWnd::Wrap<TzGroupBoxWnd>(handle, data, manager, section, true);
    case AdapterWrapperKind::TzPanelWnd:
      return TzMainWnd::Wrap<TzPanelWnd>(handle, data, manager, section, true);
    case AdapterWrapperKind::TzPageControlWnd:
      return TzMainWnd::Wrap<TzPageControlWnd>(handle, data, manager, section, true);
    case AdapterWrapperKind::TzTabControlWnd:
      return TzMainWnd::Wrap<TzTabControlWnd>(handle, data, manager, section, true);
    case AdapterWrapperKind::TzToolBarVCLWnd:
      return TzMainWnd::Wrap<TzToolBarVCLWnd>(handle, data, manager, section, true);
    case AdapterWrapperKind::TzStatusBarWnd:
      return TzMainWnd::Wrap<TzStatusBarWnd>(handle, data, manager, section, true);
    case AdapterWrapperKind::TzComboBoxWnd:
      return TzMainWnd::Wrap<TzComboBoxWnd>(handle, data, manager, section, true);
    case AdapterWrapperKind::TzWWComboBoxWnd:
      // This wrapper takes the control, not the handle, read back from the data's OwnerControl. If
      // that owner is not a windowed control, the cast yields null.
      return TzWWComboBoxWnd::Wrap(dynamic_cast<plat::TWinControl*>(data->OwnerControl), data, manager, section,
                                   true);
    case AdapterWrapperKind::TzListViewWnd:
      return TzMainWnd::Wrap<TzListViewWnd>(handle, data, manager, section, true);
    // A null result leaves the item's Wrapper empty, and AddItem then throws the new item away.
    default:
      return nullptr;
  }
}

}  // namespace

// --- Items ---

TzAdapterItem::TzAdapterItem(TzCtrlAdapter* adapter)
    : SkinData(std::make_unique<TxCommonData>(nullptr, true)), Adapter(adapter) {
  // Every item's skin data is marked as an adapted control and uses the adapter's manager, if it
  // has one.
  SkinData->ControlKind = kKindAdaptedControl;
  if (adapter && adapter->Manager()) SkinData->SetSkinManager(adapter->Manager());
}

// Resetting the wrapper first lets it give the control back while the skin data it paints from
// still exists.
TzAdapterItem::~TzAdapterItem() {
  // The wrapper gives the control back before its skin data goes.
  Wrapper.reset();
  SkinData.reset();
}

// The facts are gathered here rather than through FactsOf and always say Windowed, since only
// windowed controls reach this point. The sections are worked out from the skin section the item
// has before it is overwritten.
void TzAdapterItem::DoHook(plat::TWinControl* control) {
  if (!control || !Adapter) return;
  const AdaptedControl facts{control->ClassName(), AdaptedControlKind::Windowed, static_cast<int>(control->Tag()),
                             control->TabOrder(), control->HandleAllocated(), control->Parent() != nullptr,
                             AnswersSkinned(control)};
  // If the rules refuse the control, the item is left untouched, with Control still as the caller
  // set it.
  if (!HookTakesControl(facts)) return;
  Control = control;
  SkinData->OwnerControl = control;
  SkinData->Owner = control;
  const AdapterWrapperKind kind = HookWrapperKind(facts, Adapter->ClassLists());
  const AdapterSections sections = SectionsFor(kind, SkinData->SkinSection());
  // For a class in no list, the item keeps its control and section but gets no wrapper.
  if (kind == AdapterWrapperKind::None) return;
  WrapperKind = kind;
  SkinData->SetSkinSection(sections.skinData);
  Wrapper = MakeWrapper(kind, control->Handle(), SkinData.get(), sections.wrapper);
}

// --- The adapter ---

TzCtrlAdapter::TzCtrlAdapter(TxSkinProvider* provider, TxSkinManager* manager) : Provider(provider), manager_(manager) {}

TzCtrlAdapter::~TzCtrlAdapter() {
  CleanUp();
  Clear();
}

// The explicit manager wins over the provider's, and the default manager is used when neither is
// set.
TxSkinManager* TzCtrlAdapter::Manager() const {
  if (manager_) return manager_;
  if (Provider) return Provider->Manager();
  return DefaultManager();
}

// One pointer per list into the manager's own third-party lists. With no manager, every entry
// stays null.
AdapterClassLists TzCtrlAdapter::ClassLists() const {
  AdapterClassLists lists{};
  if (TxSkinManager* manager = Manager())
    for (int i = 0; i < kAdapterListCount; ++i) lists[static_cast<size_t>(i)] = &manager->ThirdPartyLists(i);
  return lists;
}

// The frame test sits inside the windowed branch. A control that passes the TLabel cast gets a
// label kind even if it would also pass the graphic-control cast, because the label branch comes
// first.
AdaptedControl TzCtrlAdapter::FactsOf(plat::TControl* control) const {
  AdaptedControl facts;
  facts.className = control->ClassName();
  facts.tag = static_cast<int>(control->Tag());
  facts.hasParent = control->Parent() != nullptr;
  if (auto* win = dynamic_cast<plat::TWinControl*>(control)) {
    facts.kind = dynamic_cast<plat::TFrame*>(control) ? AdaptedControlKind::Frame : AdaptedControlKind::Windowed;
    facts.tabOrder = win->TabOrder();
    facts.hasHandle = win->HandleAllocated();
  } else if (dynamic_cast<plat::TLabel*>(control)) {
    // The platform's label is its whole label family.
    facts.kind = IsSkinLabel(*control) ? AdaptedControlKind::SkinnedLabel : AdaptedControlKind::PlainLabel;
  } else if (dynamic_cast<plat::TGraphicControl*>(control)) {
    facts.kind = AdaptedControlKind::Graphic;
  } else {
    facts.kind = AdaptedControlKind::Other;
  }
  facts.answersSkinned = AnswersSkinned(control);
  return facts;
}

// The item event is asked only when the rules want it for these facts. Any section the handler
// writes is dropped, because only canBeAdded feeds into the decision.
bool TzCtrlAdapter::IsAdaptable(plat::TControl* control) {
  if (!control) return false;
  const AdaptedControl facts = FactsOf(control);
  bool canBeAdded = true;
  if (AsksItemEventWhenTesting(facts) && OnSkinItem) {
    std::string section;
    OnSkinItem(control, canBeAdded, section);
  }
  return skin::IsAdaptable(facts, ClassLists(), canBeAdded);
}

// The handler may veto the control or rename its section before the decision. An existing item
// counts as WrapperDestroyed only when its wrapper exists and has detached; an item without a
// wrapper counts as Live.
void TzCtrlAdapter::AddItem(plat::TControl* control, std::string section) {
  if (!control) return;
  const AdaptedControl facts = FactsOf(control);
  if (CheckAddItem(&facts) == AddItemAction::Ignore) return;
  bool canBeAdded = true;
  if (OnSkinItem) OnSkinItem(control, canBeAdded, section);
  auto found = std::find_if(AdaptedItems.begin(), AdaptedItems.end(),
                            [control](const auto& item) { return item && item->Control == control; });
  ExistingItem existing = ExistingItem::None;
  if (found != AdaptedItems.end())
    existing = (*found)->Wrapper && (*found)->Wrapper->Detached ? ExistingItem::WrapperDestroyed : ExistingItem::Live;
  const AddItemAction action = DecideAddItem(facts, canBeAdded, existing);
  auto* win = dynamic_cast<plat::TWinControl*>(control);
  switch (action) {
    case AddItemAction::Ignore:
    case AddItemAction::AskItemEvent:
      return;
    case AddItemAction::MakeFrameAdapter:
      if (auto* frame = dynamic_cast<plat::TFrame*>(control)) MakeFrameAdapter(frame);
      return;
    // The control stays wrapped as it is and only paints from the new section from now on.
    case AddItemAction::KeepExisting:
      (*found)->SkinData->SetSkinSection(section);
      return;
    // The old wrapper is freed before DoHook, so the control gets its own procedure back before it
    // is wrapped again.
    case AddItemAction::FreeWrapperAndHook:
      (*found)->SkinData->SetSkinSection(section);
      (*found)->Wrapper.reset();
      (*found)->DoHook(win);
      return;
    // The item is kept only if DoHook made a wrapper. Its Index is its slot in AdaptedItems, so
    // three earlier items give it index 3.
    case AddItemAction::AddAndHook: {
      if (!win) return;
      auto item = std::make_unique<TzAdapterItem>(this);
      item->Control = win;
      item->SkinData->SetSkinSection(section);
      item->DoHook(win);
      if (item->Wrapper) {
        item->Index = Count();
        AdaptedItems.push_back(std::move(item));
      }
      return;
    }
  }
}

// Dropping detached items before the walk means AddItem never matches a control against an item
// whose wrapper is gone. Owned components are visited before parented controls. A control that is
// both gets visited twice, and on the second visit AddItem's search finds the item made on the
// first.
void TzCtrlAdapter::AdaptAll(plat::TWinControl* parent) {
  TxSkinManager* manager = Manager();
  if (!WalksForm(AdaptBusy, manager && (manager->SkinningRules() & srThirdParty))) return;
  if (!parent && Provider) parent = Provider->Form();
  if (!parent) return;
  AdaptBusy = true;
  CleanUp();
  auto visit = [&](plat::TControl* control, AdapterWalk walk) {
    if (!control) return;
    const AdaptedControl facts = FactsOf(control);
    if (IsAdaptable(control)) {
      if (AddedByWalk(facts)) {
        AddItem(control, kAdaptAllSection);
      } else if (RecoloursLabel(facts, walk)) {
        if (auto* label = dynamic_cast<plat::TLabel*>(control)) {
          label->SetTransparent(true);
          label->Font().SetColor(manager->GlobalFontColorRGB());
        }
      }
    }
    if (WalksInto(facts)) {
      // The flag is cleared for the nested walk so it gets past the WalksForm guard, then set
      // again so the rest of this walk still blocks re-entry.
      AdaptBusy = false;
      AdaptAll(static_cast<plat::TWinControl*>(control));
      AdaptBusy = true;
    }
  };
  for (int i = 0; i < parent->ComponentCount(); ++i)
    visit(dynamic_cast<plat::TControl*>(parent->Components(i)), AdapterWalk::Components);
  for (int i = 0; i < parent->ControlCount(); ++i) visit(parent->Controls(i), AdapterWalk::Controls);
  AdaptBusy = false;
}

// An index outside zero to Count() minus one gives null.
TzAdapterItem* TzCtrlAdapter::GetItem(int index) const {
  if (index < 0 || index >= Count()) return nullptr;
  return AdaptedItems[static_cast<size_t>(index)].get();
}

// Removal is constant time but reorders the items: removing index 1 from a, b, c leaves a, c. The
// Index fields of the moved items are left as they were.
void TzCtrlAdapter::RemoveItem(int index) {
  if (index < 0 || index >= Count()) return;
  AdaptedItems[static_cast<size_t>(index)] = std::move(AdaptedItems.back());
  AdaptedItems.pop_back();
}

// Unlike RemoveItem, erase_if keeps the survivors in their order.
void TzCtrlAdapter::CleanUp() {
  std::erase_if(AdaptedItems, [](const auto& item) { return !item || !item->Wrapper || item->Wrapper->Detached; });
}

// AdapterClearBusy stops a nested Clear while items are being freed. Popping from the back frees
// the most recently added item first.
void TzCtrlAdapter::Clear() {
  if (AdapterClearBusy) return;
  AdapterClearBusy = true;
  while (!AdaptedItems.empty()) AdaptedItems.pop_back();
  AdapterClearBusy = false;
}

// SendMessageW runs synchronously for each item in turn. Items that are detached, have no wrapper,
// or whose control has no parent are skipped.
void TzCtrlAdapter::SendToItems(plat::TMessage& message) {
  try {
    for (size_t i = 0; i < AdaptedItems.size(); ++i) {
      TzAdapterItem* item = AdaptedItems[i].get();
      if (!item || !item->Wrapper || item->Wrapper->Detached || !item->Control || !item->Control->Parent()) continue;
      SendMessageW(item->Control->Handle(), message.Msg, message.WParam, message.LParam);
    }
  } catch (...) {
    // One control's failure ends the round; the skin goes on.
  }
}

}  // namespace skin
