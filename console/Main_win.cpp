// The console program: the application (COM included), the main window,
// the message loop.
#include <windows.h>

#include "console/MainForm.h"
#include "platform/com/ErrorInfoCarrier.h"
#include "platform/win/Application.h"
#include "platform/win/Screen.h"
#include "storage/St/StDragCursors.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  plat::Application().Initialize();
  storage::RegisterExtraDragCursors(&plat::Screen());
  // Under Wine the server's error texts reach the console only through the
  // carrier, which both ends of a call must have installed.
  plat::InstallErrorInfoCarrier();
  plat::Application().CreateForm<console::TRoroDuroDeviDerudaForm>();
  plat::Application().Run();
  // The windows go while everything they use is still there: the main
  // window saves its placement and columns and lets its server go.
  plat::Application().DestroyComponents();
  return 0;
}
