// The skinned list boxes: TxAlphaListBox (TxListBox) and, over the plain
// check list box, the same skinning for TxCheckListBox. The system list
// keeps drawing its items; the skin gives the frame (drawn in the non-client
// area from the cached face of section "EDIT"), the client colours (the
// section's colour and first font colour), the highlight of the current
// item while the list has no focus, and a bound label beside the control.
// Typing letters finds the first item that begins with them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/controls/CheckListBox.h"
#include "platform/controls/ListBox.h"
#include "skin/engine/SkinWindowServices.h"
#include "skin/engine/xBoundLabel.h"
#include "skin/engine/xCommonData.h"
#include "skin/engine/zAlphaGraphics.h"

namespace skin {

// What every skinned list shares, over its plain class Base.
template <class Base>
class SkinnedListBox : public Base, public SkinDataOwner {
 public:
  explicit SkinnedListBox(plat::TComponent* owner);
  ~SkinnedListBox() override;

  TxCommonData* SkinData() const override { return skinData_.get(); }
  TxDisabledKinds DisabledKind() const { return disabledKind_; }
  void SetDisabledKind(TxDisabledKinds value);
  TxBoundLabel& BoundLabel() { return *boundLabel_; }

  // The number of items: a virtual list's last SetCount, even before its
  // window exists.
  int GetItemCount() { return this->IsVirtual() ? this->VirtualCount() : this->Count(); }
  // Whether the scroll bars go when the items fit (false: they stay,
  // disabled). Changing it makes the window again.
  bool AutoHideScroll() const { return autoHideScroll_; }
  void SetAutoHideScroll(bool value);
  // Makes `value` the current item; the items that lose and gain that
  // place are drawn again at once (an unfocused list marks its current
  // item).
  void SetItemIndex(int value);

  // Typed letters select the first item beginning with them; a pause of
  // AutoCompleteDelay milliseconds or more starts a new search.
  bool AutoComplete = true;
  uint32_t AutoCompleteDelay = 500;
  // The letters typed so far.
  const std::u16string& TypedText() const { return typed_; }

  // The frame and the client face into the cache.
  void PrepareCache();
  // Draws item `index` again at once (on the print DC while one is set).
  void PaintItem(int index);
  // How wide the frame is that the skin draws.
  int FrameWidth();

 protected:
  void Loaded() override;
  void CreateParams(plat::TCreateParams& params) override;
  void WndProc(plat::TMessage& message) override;
  void Dispatch(plat::TMessage& message) override;
  // Whether Space is the check list's toggle rather than a typed letter.
  virtual bool SpaceIsToggle() const { return false; }
  // The control's font and colour; the highlight for a selected item and
  // for the current item while the list has no focus (unless OnDrawItem
  // draws an owner-drawn style); a disabled list's text halfway to the
  // background. Skinned or not.
  void SetItemColours(int index, plat::TOwnerDrawState state) override;
  // Whether the style leaves drawing to OnDrawItem and it is assigned.
  bool OwnerDrawsItems() const;
  // Whether DrawItem marks the focused item itself.
  virtual bool DrawsItemFocus() const { return false; }
  // The section's colour and first font colour, unless custom.
  void TakeSectionColours();
  // The frame strips from the cache onto the window DC.
  void PaintFrame();
  bool Loading() const { return (this->ComponentState() & plat::csLoading) != 0; }

  std::unique_ptr<TxCommonData> skinData_;

 private:
  bool SkinCommand(plat::TMessage& message);
  void SkinnedMessage(plat::TMessage& message);
  void AfterPlatform(plat::TMessage& message);
  void DrawItemMessage(plat::TMessage& message);
  void TypeAhead(char16_t key);
  // Whether the window leaves drawing its items to the control.
  bool ItemsDrawnHere();

  TxDisabledKinds disabledKind_{TxDisabledKind::dkBlended};
  std::unique_ptr<TxBoundLabel> boundLabel_;
  std::unique_ptr<TzScrollWnd> scrollWnd_;
  std::u16string typed_;
  uint32_t lastKeyTick_ = 0;
  bool autoHideScroll_ = true;
};

class TxAlphaListBox : public SkinnedListBox<plat::TListBox> {
 public:
  explicit TxAlphaListBox(plat::TComponent* owner) : SkinnedListBox<plat::TListBox>(owner) {}
  const char* ClassName() const override { return "TxAlphaListBox"; }
};

// The list box with its selection modes in view.
class TxListBox : public TxAlphaListBox {
 public:
  using TxAlphaListBox::TxAlphaListBox;
  const char* ClassName() const override { return "TxListBox"; }
};

extern template class SkinnedListBox<plat::TListBox>;
extern template class SkinnedListBox<plat::TCheckListBox>;

}  // namespace skin
