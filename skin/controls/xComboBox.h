// TxComboBox: the skinned combo box. The closed box (frame, text and the
// drop-down button) is drawn by the control from its cached skin image; the
// open list keeps the system's painting, with the scroll-bar wrapper of a
// combo list attached when the list needs a bar. A read-only box can be
// focused and double-clicked but its value cannot be changed by keys.
#pragma once

#include <memory>

#include "platform/controls/ComboBox.h"
#include "skin/engine/SkinWindowServices.h"
#include "skin/engine/xBoundLabel.h"
#include "skin/engine/xCommonData.h"
#include "skin/engine/zAlphaGraphics.h"

namespace skin {

// Whether a read-only combo box drops the message before anything sees it:
// the navigation, space and letter keys (with their reflected forms), every
// typed character, and the command that opens the list (its notification
// code sits in the high word of WParam).
bool ComboReadOnlyDrops(UINT msg, WPARAM wParam);

class TxComboBox : public plat::TComboBox, public SkinDataOwner {
 public:
  explicit TxComboBox(plat::TComponent* owner);
  ~TxComboBox() override;
  const char* ClassName() const override { return "TxComboBox"; }

  TxCommonData* SkinData() const override { return skinData_.get(); }
  TxBoundLabel& BoundLabel() { return *boundLabel_; }

  plat::TAlignment Alignment() const { return alignment_; }
  void SetAlignment(plat::TAlignment value);
  // Only stored; the window procedure reads it.
  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool value) { readOnly_ = value; }
  TxDisabledKinds DisabledKind() const { return disabledKind_; }
  void SetDisabledKind(TxDisabledKinds value);

  // The list is open (the button shows pressed).
  bool ListOpen() const { return listOpen_; }
  // The wrapper of the open list's window; null until a list that needs a
  // scroll bar has been opened.
  TzScrollWnd* ListWrapper() const { return listWrapper_.get(); }
  // The drop-down button inside the frame.
  plat::TRect ButtonRect() const;
  // One state of the section's arrow glyph high; 16 without a skin.
  int ArrowHeight() const;
  // An owner-drawn style with an OnDrawItem handler.
  bool OwnerDrawnWithHandler() const;
  // The focus is in the box (or its skin data says so).
  bool HasFocus() const;
  // The closed box's face into the cache.
  void PrepareCache();
  // The face onto dc (null: the window DC).
  void PaintTo(HDC dc);

 protected:
  void Loaded() override;
  void WndProc(plat::TMessage& message) override;
  void DrawItem(int index, const plat::TRect& rect, plat::TOwnerDrawState state) override;

 private:
  bool SkinCommand(plat::TMessage& message);
  void SkinnedMessage(plat::TMessage& message);
  void AfterPlatform(plat::TMessage& message);
  void DrawButton(int state);
  void DrawClosedText(plat::TCanvas& canvas, const plat::TRect& r, plat::TOwnerDrawState state);
  void TakeSectionColours();
  void DropListWrapper();
  void HoverChanged(bool entering);

  std::unique_ptr<TxCommonData> skinData_;
  std::unique_ptr<TxBoundLabel> boundLabel_;
  plat::TAlignment alignment_ = plat::taLeftJustify;
  bool readOnly_ = false;
  TxDisabledKinds disabledKind_{TxDisabledKind::dkBlended};
  bool listOpen_ = false;
  HWND listWnd_ = nullptr;
  std::unique_ptr<TzScrollWnd> listWrapper_;
};

}  // namespace skin
