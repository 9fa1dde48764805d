// TxPanel: the panel painted from the skin. Its face (the section item over
// its parent's background, and the caption) is rendered into the cache of
// its skin data and copied to the screen; its children ask it for what lies
// behind them. Without a skin it is the plain panel.
#pragma once

#include <memory>

#include "platform/controls/Panel.h"
#include "platform/gdi/NotifyEvent.h"
#include "skin/controls/xControlPattern.h"
#include "skin/engine/xCommonData.h"

namespace skin {

// The line of one text of height h centred in r: the middle taken with
// integer division that truncates toward zero.
plat::TRect CentredTextLine(plat::TRect r, int h);

class TxPanel : public plat::TPanel, public SkinDataOwner {
 public:
  static constexpr int kKind = 51;

  explicit TxPanel(plat::TComponent* owner);
  ~TxPanel() override;
  const char* ClassName() const override { return "TxPanel"; }

  TxCommonData* SkinData() const override { return skinData_.get(); }

  TPaintEvent OnPaint;
  plat::TNotifyEvent OnMouseLeave;
  plat::TNotifyEvent OnMouseEnter;

  // The face onto dc (0: the panel's own canvas); with resumeChildren the
  // windowed children hear afterwards that their background is ready.
  // Nothing while the panel is not skinned.
  virtual void PaintPanel(HDC dc, bool resumeChildren);
  // The caption into r, centred on the height of "W", on `canvas` or, when
  // that is null, on dc through a temporary canvas.
  virtual void WriteText(plat::TRect r, plat::TCanvas* canvas, HDC dc);
  // Renders the face into the cache bitmap.
  void PrepareCache();

  // The client rectangle shrunk by the border and the bevels: where the
  // caption stands.
  plat::TRect CaptionArea() const;
  // BorderWidth plus BevelWidth for each bevel that is not bvNone.
  int FrameInset() const;

 protected:
  void Loaded() override;
  void WndProc(plat::TMessage& message) override;
  void PaintWindow(HDC dc) override;
  void Paint() override;

 private:
  // Rule 1 of the window procedure: the skin commands answered whatever the
  // skin state. True when handled.
  bool AnswerSkinCommand(plat::TMessage& message);
  // Rule 2: ready to paint and skinned. True when the message must not go
  // on to the mouse events.
  bool SkinnedMessage(plat::TMessage& message);
  // Rule 3: not ready or not skinned.
  void PlainMessage(plat::TMessage& message);
  void CommonPath(plat::TMessage& message);
  void PaintOnWmPaint(plat::TMessage& message);
  void PrintTo(HDC dc);
  void PaintCachedFace(HDC dc);
  void PaintDirectFace(HDC dc, bool onOwnCanvas);

  std::unique_ptr<TxCommonData> skinData_;
};

}  // namespace skin
