// TButton over the system "BUTTON" class, with the default and cancel roles
// that answer Enter and Esc and a modal result for its form; TBitBtn, the
// same button drawn by this library with a glyph beside its caption.
#pragma once

#include "platform/controls/ButtonGlyph.h"
#include "platform/controls/ControlDraw.h"
#include "platform/win/Form.h"

namespace plat {

class TButton : public TWinControl {
 public:
  explicit TButton(TComponent* owner);
  const char* ClassName() const override { return "TButton"; }

  // Enter clicks the default button unless another button has the focus;
  // a focused button takes Enter itself.
  bool Default() const { return default_; }
  void SetDefault(bool value);
  // Esc clicks a cancel button.
  bool Cancel() const { return cancel_; }
  void SetCancel(bool value);
  // Given to the parent form when the button is clicked, before OnClick
  // (which may still change it); mrNone gives nothing.
  TModalResult ModalResult() const { return modalResult_; }
  void SetModalResult(TModalResult value) { modalResult_ = value; }

  void Click() override;

 protected:
  void CreateParams(TCreateParams& params) override;
  void Dispatch(TMessage& message) override;
  // Whether Enter clicks this button now: its look follows.
  bool Active() const { return active_; }
  virtual void ActiveChanged();

 private:
  void UpdateActive(TWinControl* focused);

  bool default_ = false;
  bool cancel_ = false;
  bool active_ = false;
  TModalResult modalResult_ = mrNone;
  ControlBrush brush_;
};

// The kinds set a caption, a modal result and the default or cancel role;
// this library has no pictures for them, so the glyph stays the caller's.
enum TBitBtnKind : uint8_t { bkCustom, bkOK, bkCancel, bkHelp, bkYes, bkNo, bkClose, bkAbort, bkRetry, bkIgnore };

class TBitBtn : public TButton {
 public:
  explicit TBitBtn(TComponent* owner);
  const char* ClassName() const override { return "TBitBtn"; }

  // Cells side by side: up, disabled, pressed (see NumGlyphs).
  TBitmap& Glyph() { return glyph_; }
  void SetGlyph(const TBitmap& value) { glyph_.Assign(&value); }
  int NumGlyphs() const { return numGlyphs_; }
  void SetNumGlyphs(int value);
  TBitBtnKind Kind() const { return kind_; }
  void SetKind(TBitBtnKind value);
  TButtonLayout Layout() const { return layout_; }
  void SetLayout(TButtonLayout value);
  // See LayoutButtonFace.
  int Margin() const { return margin_; }
  void SetMargin(int value);
  int Spacing() const { return spacing_; }
  void SetSpacing(int value);

  // A bkClose button closes its form after OnClick.
  void Click() override;

 protected:
  void CreateParams(TCreateParams& params) override;
  void Dispatch(TMessage& message) override;
  void ActiveChanged() override;

 private:
  void DrawItem(const DRAWITEMSTRUCT& item);

  TBitmap glyph_;
  int numGlyphs_ = 1;
  TBitBtnKind kind_ = bkCustom;
  TButtonLayout layout_ = blGlyphLeft;
  int margin_ = -1;
  int spacing_ = 4;
};

}  // namespace plat
