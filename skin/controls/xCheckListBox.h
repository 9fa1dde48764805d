// TxCheckListBox: the skinned list box whose items carry a three-state
// check box, drawn from the skin's small check glyphs (section
// "GLOBALINFO"), or as the system draws it when the skin has none.
#pragma once

#include <string>

#include "platform/controls/CheckListBox.h"
#include "skin/controls/xAlphaListBox.h"

namespace skin {

class TxCheckListBox : public SkinnedListBox<plat::TCheckListBox> {
 public:
  explicit TxCheckListBox(plat::TComponent* owner);
  const char* ClassName() const override { return "TxCheckListBox"; }

  // True only for a checked item (a grayed one reads false); a negative
  // index reads false, an index past the end raises EListError.
  bool GetChecked(int index) { return Checked(index); }
  // SetChecked comes with the plain check list: when the state differs it
  // checks or unchecks the item and repaints its check box; false leaves a
  // grayed item as it is.

  // The look of header items.
  plat::TColor HeaderColor() const { return headerColor_; }
  void SetHeaderColor(plat::TColor value);
  plat::TColor HeaderBackgroundColor() const { return headerBackgroundColor_; }
  void SetHeaderBackgroundColor(plat::TColor value);
  const std::string& HeaderSkin() const { return headerSkin_; }
  void SetHeaderSkin(const std::string& value);

  // The skin's glyph for a check state; -1 without a skin or glyph.
  int CheckGlyphIndex(plat::TCheckBoxState state) const;
  // The size of one check box: the skin's small glyph, else the system's.
  plat::TSize CheckSize() const;
  int CheckColumnWidth() const override;

 protected:
  bool SpaceIsToggle() const override { return true; }
  bool DrawsItemFocus() const override { return true; }
  void DrawItem(int index, const plat::TRect& rect, plat::TOwnerDrawState state) override;

 private:
  void DrawSkinnedItem(int index, const plat::TRect& rect, plat::TOwnerDrawState state);

  plat::TColor headerColor_ = plat::clInfoText;
  plat::TColor headerBackgroundColor_ = plat::clInfoBk;
  std::string headerSkin_;
};

}  // namespace skin
