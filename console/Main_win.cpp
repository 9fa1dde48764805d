// The console program: the application (COM included), the main window,
// the message loop.
#include <windows.h>

#include "console/MainForm.h"
#include "platform/win/Application.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  plat::Application().Initialize();
  plat::Application().CreateForm<console::TRoroDuroDeviDerudaForm>();
  plat::Application().Run();
  return 0;
}
