// Test helpers for windows under Wine: pumping messages until a condition
// holds, reading pixels of a window, and small controls over the standard
// button and edit classes and a windowless colour box.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/gdi/Color.h"
#include "platform/win/Application.h"
#include "platform/win/CustomControl.h"
#include "platform/win/Form.h"
#include "platform/win/Screen.h"

namespace plat::test {

// Runs the application's messages until `done` holds or `timeoutMs` passes;
// returns whether it held. Waits for messages, never sleeps blindly.
bool PumpUntil(const std::function<bool()>& done, int timeoutMs = 5000);
// Handles what is in the queue now, and what that posts, for a short while.
void PumpPending();
// The colour at a client point of a window, rendered with WM_PRINTCLIENT into
// a memory bitmap.
TColor ClientPixel(TWinControl& control, int x, int y);
// Posts a mouse message at a client point of a window.
void PostMouse(TWinControl& control, UINT msg, int x, int y, WPARAM keys = 0);
// Moves the real pointer to a screen point as a mouse would (an input
// event, not a posted message): the system finds the window under it.
void MoveRealMouse(TPoint screenPoint);
// Makes the thread's keyboard state say which modifiers are down (Shift,
// Ctrl), as GetKeyState reports them.
void SetModifiers(bool shift, bool ctrl);

// Every test with windows: the application's exceptions are recorded, not
// shown in a message box, and the forms a test made are freed at its end.
class WinTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  template <class T = TForm>
  T* MakeForm() {
    T* form = NewForm<T>(nullptr);
    forms_.push_back(form);
    return form;
  }
  std::vector<std::string> errors_;

 private:
  std::vector<TCustomForm*> forms_;
};

// A push button over the system class: clicked through BN_CLICKED, which the
// parent reflects as CN_COMMAND; the default one answers Enter and the
// cancel one Esc (CM_DIALOGKEY); a modal result goes to the form.
class TestButton : public TWinControl {
 public:
  explicit TestButton(TComponent* owner);
  const char* ClassName() const override { return "TestButton"; }
  void Click() override;
  TModalResult modalResult = mrNone;
  bool isDefault = false;
  bool isCancel = false;

 protected:
  void CreateParams(TCreateParams& params) override;
  void Dispatch(TMessage& message) override;
};

// A single-line edit over the system class.
class TestEdit : public TWinControl {
 public:
  explicit TestEdit(TComponent* owner);
  const char* ClassName() const override { return "TestEdit"; }

 protected:
  void CreateParams(TCreateParams& params) override;
};

// A windowless box filled with one colour.
class ColorBox : public TGraphicControl {
 public:
  explicit ColorBox(TComponent* owner, TColor fill = clRed) : TGraphicControl(owner), fill_(fill) {}
  const char* ClassName() const override { return "ColorBox"; }
  int paints = 0;

 protected:
  void Paint() override;

 private:
  TColor fill_;
};

// A windowed container of our own class.
class TestPanel : public TCustomControl {
 public:
  explicit TestPanel(TComponent* owner);
  const char* ClassName() const override { return "TestPanel"; }
};

}  // namespace plat::test
