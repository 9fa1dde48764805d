// TButton over the system "BUTTON" class, with the default and cancel roles
// that answer Enter and Esc and a modal result for its form; TBitBtn, the
// same button drawn by this library with a glyph beside its caption.
#pragma once

#include "platform/controls/ButtonGlyphFace.h"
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

class TBitBtn : public TButton, public ButtonGlyphFace {
 public:
  explicit TBitBtn(TComponent* owner);
  const char* ClassName() const override { return "TBitBtn"; }

  // The glyph uses the up, disabled and pressed cells.
  TBitBtnKind Kind() const { return kind_; }
  void SetKind(TBitBtnKind value);

  // A bkClose button closes its form after OnClick.
  void Click() override;

 protected:
  void CreateParams(TCreateParams& params) override;
  void Dispatch(TMessage& message) override;
  void ActiveChanged() override;
  void FaceChanged() override { Invalidate(); }

 private:
  void DrawItem(const DRAWITEMSTRUCT& item);

  TBitBtnKind kind_ = bkCustom;
};

}  // namespace plat
