// Carrying a failed call's error information from a COM server process to
// its client under Wine, which does not carry it itself.
#pragma once

namespace plat {

// Whether this process runs under Wine (ntdll exports wine_get_version).
bool RunningUnderWine();

// Registers, once per process, a channel hook that sends the server thread's
// IErrorInfo with each reply and sets it on the calling thread, so that
// GetErrorInfo after a failed cross-process call works as on Windows. Both
// processes must call it, after CoInitializeEx. Does nothing outside Wine;
// returns whether the hook is registered.
bool InstallErrorInfoCarrier();

}  // namespace plat
