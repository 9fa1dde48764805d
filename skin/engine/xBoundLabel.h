// The caption label that an edit, list or combo box carries beside or above
// itself (its BoundLabel property): made when activated, bound to the
// control as the label's focus control, and placed by the layout.
#pragma once

#include <cstdint>
#include <string>

#include "platform/controls/Label.h"
#include "platform/gdi/Font.h"
#include "platform/win/WinControl.h"

namespace skin {

class TxCommonData;
class TxBoundLabel;

// Where the label sits: left of the control, or above it at its left edge,
// its centre or its right edge.
enum class TxCaptionLayout : uint8_t { sclLeft, sclTopLeft, sclTopCenter, sclTopRight };

// The label a bound label makes. It tells its bound label when it goes,
// whoever frees it (its owner, its parent or the bound label).
class TxEditLabel : public plat::TLabel {
 public:
  TxEditLabel(plat::TComponent* owner, TxBoundLabel* boundLabel);
  ~TxEditLabel() override;
  const char* ClassName() const override { return "TxEditLabel"; }

  bool UseSkinColor = true;

 private:
  friend class TxBoundLabel;
  TxBoundLabel* boundLabel_;
};

class TxBoundLabel : public plat::TPersistent {
 public:
  // `skinData` belongs to `control`, the control the label is bound to.
  TxBoundLabel(plat::TWinControl* control, TxCommonData* skinData);
  ~TxBoundLabel() override;
  TxBoundLabel(const TxBoundLabel&) = delete;
  TxBoundLabel& operator=(const TxBoundLabel&) = delete;
  const char* ClassName() const override { return "TxBoundLabel"; }

  bool Active() const { return active_; }
  void SetActive(bool value);
  const std::u16string& Caption() const { return caption_; }
  void SetCaption(const std::u16string& value);
  // Extra gap in pixels between label and control.
  int Indent() const { return indent_; }
  void SetIndent(int value);
  // The label's font while the label exists, else the bound label's own.
  plat::TFont& Font();
  void SetFont(const plat::TFont& value);
  TxCaptionLayout Layout() const { return layout_; }
  void SetLayout(TxCaptionLayout value);
  // 0: the label is as wide as its text; else this wide, word-wrapped.
  int MaxWidth() const { return maxWidth_; }
  void SetMaxWidth(int value);
  // Kept on the label: True while there is none, and not kept without one.
  bool UseSkinColor() const;
  void SetUseSkinColor(bool value);

  TxEditLabel* Label() const { return label_; }
  TxCommonData* SkinData() const { return skinData_; }
  // The label's text alignment for the layout.
  void UpdateAlignment();
  // Puts a visible label at its place beside its control; the controls call
  // it again when they move or change size.
  void PlaceLabel();
  // Keeps the label with its control after one of the control's messages:
  // placed again when the control moves or changes size, shown, hidden,
  // enabled and disabled with it.
  void FollowControl(const plat::TMessage& message);

 private:
  friend class TxEditLabel;
  void FreeLabel();

  plat::TWinControl* control_;
  TxCommonData* skinData_;
  TxEditLabel* label_ = nullptr;
  plat::TFont font_;
  bool active_ = false;
  std::u16string caption_;
  int indent_ = 0;
  TxCaptionLayout layout_ = TxCaptionLayout::sclLeft;
  int maxWidth_ = 0;
};

}  // namespace skin
