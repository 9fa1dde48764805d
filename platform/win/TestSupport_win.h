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
// The ink of the text a "Static" shows: the columns [first, last] and the
// last row darker than the dialog face.
struct DarkInk {
  int first = -1;
  int last = -1;
  int bottom = -1;
};
// As the static paints it (clipped to itself), and as the same text paints
// unclipped in a rectangle of the static's size with its font and line
// breaks, on a bitmap with room around.
struct LabelInk {
  DarkInk shown;
  DarkInk whole;
  SIZE label{};
};
LabelInk InkOfLabel(HWND label);
// Posts a mouse message at a client point of a window.
void PostMouse(TWinControl& control, UINT msg, int x, int y, WPARAM keys = 0);
// Moves the real pointer to a screen point as a mouse would (an input
// event, not a posted message): the system finds the window under it.
void MoveRealMouse(TPoint screenPoint);
// Makes the thread's keyboard state say which modifiers are down (Shift,
// Ctrl), as GetKeyState reports them.
void SetModifiers(bool shift, bool ctrl);

// Sends this program's calls to a function it imports by name from a DLL to
// `replacement` while it lives, so that a test can count the system calls
// the code under test makes (the libraries linked into the program call
// through the program's import table). Original() reaches the function.
class ImportPatch {
 public:
  ImportPatch(const char* dll, const char* function, void* replacement);
  ~ImportPatch();
  ImportPatch(const ImportPatch&) = delete;
  ImportPatch& operator=(const ImportPatch&) = delete;
  // False when the program does not import the function.
  bool Installed() const { return slot_ != nullptr; }
  void* Original() const { return original_; }

 private:
  void Write(void* value);
  void** slot_ = nullptr;
  void* original_ = nullptr;
};

// Counts the program's calls to a user32 function whose first argument is a
// window, while it lives: those for `window`, or every call without one.
template <const char* Function, class Result, class... Arguments>
class WindowCallCounter {
 public:
  explicit WindowCallCounter(HWND window = nullptr) {
    window_ = window;
    calls_ = 0;
    original_ = patch_.Original();
  }
  WindowCallCounter(const WindowCallCounter&) = delete;
  WindowCallCounter& operator=(const WindowCallCounter&) = delete;
  bool Installed() const { return patch_.Installed(); }
  int Calls() const { return calls_; }

 private:
  static Result WINAPI Counting(HWND window, Arguments... arguments) {
    if (!window_ || window == window_) ++calls_;
    return reinterpret_cast<Result(WINAPI*)(HWND, Arguments...)>(original_)(window, arguments...);
  }

  static inline HWND window_ = nullptr;
  static inline int calls_ = 0;
  static inline void* original_ = nullptr;
  ImportPatch patch_{"user32.dll", Function, reinterpret_cast<void*>(&Counting)};
};

inline constexpr char kKillTimerName[] = "KillTimer";
inline constexpr char kUpdateWindowName[] = "UpdateWindow";
using KillTimerCounter = WindowCallCounter<kKillTimerName, BOOL, UINT_PTR>;
using UpdateWindowCounter = WindowCallCounter<kUpdateWindowName, BOOL>;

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
