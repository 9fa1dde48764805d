// The one way into the Windows headers. The build defines WIN32_LEAN_AND_MEAN,
// NOMINMAX, STRICT, UNICODE and _WIN32_WINNT for every file; call the ...W
// functions by their full names.
#pragma once

#ifndef _WIN32
#error "WinApi.h is for the Windows build only"
#endif

#include <windows.h>

// <windows.h> makes GetObject a macro for GetObjectW, which would rename the
// XML store's GetObject operation; GDI code calls GetObjectW by that name.
#undef GetObject
