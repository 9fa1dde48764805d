// Running the open and save dialogs through GetOpenFileNameW and
// GetSaveFileNameW.
#include "platform/win/FileDialogs.h"

#include <algorithm>

#include "platform/win/WinApi.h"

#include <commdlg.h>

namespace plat {
namespace {

// Room for many selected names: the system fails the call (and we report
// Cancel) when they do not fit.
constexpr size_t kFileBufferChars = 32 * 1024;

LPCWSTR Wide(const std::u16string& text) { return reinterpret_cast<LPCWSTR>(text.c_str()); }

}  // namespace

bool TOpenDialog::Execute() {
  const std::u16string filter = BuildFilterString(filter_);
  std::u16string buffer(kFileBufferChars, u'\0');
  std::copy_n(fileName_.begin(), std::min(fileName_.size(), kFileBufferChars - 1), buffer.begin());

  OPENFILENAMEW ofn{};
  ofn.lStructSize = sizeof(ofn);
  ofn.hwndOwner = GetActiveWindow();
  ofn.lpstrFilter = filter_.empty() ? nullptr : Wide(filter);
  ofn.nFilterIndex = static_cast<DWORD>(filterIndex_);
  ofn.lpstrFile = reinterpret_cast<LPWSTR>(buffer.data());
  ofn.nMaxFile = static_cast<DWORD>(buffer.size());
  ofn.lpstrInitialDir = initialDir_.empty() ? nullptr : Wide(initialDir_);
  ofn.lpstrTitle = title_.empty() ? nullptr : Wide(title_);
  ofn.lpstrDefExt = defaultExt_.empty() ? nullptr : Wide(defaultExt_);
  // The program's paths are absolute; a current folder that follows the
  // dialog would only keep that folder locked.
  ofn.Flags = OFN_EXPLORER | OFN_NOCHANGEDIR;
  if (options_ & ofHideReadOnly) ofn.Flags |= OFN_HIDEREADONLY;
  if (options_ & ofAllowMultiSelect) ofn.Flags |= OFN_ALLOWMULTISELECT;
  if (options_ & ofEnableSizing) ofn.Flags |= OFN_ENABLESIZING;

  const BOOL chosen = save_ ? GetSaveFileNameW(&ofn) : GetOpenFileNameW(&ofn);
  if (!chosen) return false;
  files_ = SplitSelectedFiles(buffer);
  fileName_ = files_.empty() ? std::u16string() : files_.front();
  filterIndex_ = static_cast<int>(ofn.nFilterIndex);
  return true;
}

}  // namespace plat
