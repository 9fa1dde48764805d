// Reading a program file's version resource through version.dll.
#include "console/VersionInfo.h"

#include <algorithm>
#include <cctype>

#include "console/ResourceStamp.h"
#include "console/ResourceStamp_win.h"
#include "platform/text/CodePage.h"
#include "platform/text/Format.h"
#include "platform/win/WinApi.h"

namespace console {
namespace {

// Reinterprets the char16_t text as wchar_t for the W calls of the Windows API, where wchar_t is
// 16 bits.
const wchar_t* Wide(const std::u16string& text) { return reinterpret_cast<const wchar_t*>(text.c_str()); }

// The running executable's full path, however long.
std::u16string ExecutablePath() {
  std::u16string path(MAX_PATH, u'\0');
  while (true) {
    const DWORD length = GetModuleFileNameW(nullptr, reinterpret_cast<wchar_t*>(path.data()),
                                            static_cast<DWORD>(path.size()));
    // GetModuleFileNameW returns the buffer size when it had to truncate. Only a length below the
    // size proves the whole path fitted, so the buffer grows 260, 520, 1040 and so on until that
    // holds.
    if (length < path.size()) {
      path.resize(length);
      return path;
    }
    path.resize(path.size() * 2);
  }
}

}  // namespace

TVersionInfo::TVersionInfo(plat::TComponent* owner) : plat::TComponent(owner), fileName_(ExecutablePath()) {}

// With block_ empty, the next query reads the new file. Translation() stays empty until it does.
void TVersionInfo::SetFileName(const std::u16string& value) {
  block_.clear();
  translation_.clear();
  fileName_ = value;
}

// A failed load leaves block_ empty, so every later query tries again and raises again.
void TVersionInfo::LoadVersionBlock() {
  if (!block_.empty()) return;
  DWORD unused = 0;
  const DWORD size = GetFileVersionInfoSizeW(Wide(fileName_), &unused);
  if (size == 0) throw plat::Exception("Error in detecting VersionInfo size!");
  // The block is read into a local first, so block_ stays empty when GetFileVersionInfoW fails.
  std::vector<uint8_t> block(size);
  if (!GetFileVersionInfoW(Wide(fileName_), 0, size, block.data()))
    throw plat::Exception("Error in detecting VersionInfo!");
  // block_ is set before the translation is looked up. QueryVersionValue calls this method again
  // and must find the block already loaded.
  block_ = std::move(block);

  const void* value = nullptr;
  uint32_t length = 0;
  if (QueryVersionValue(u"\\VarFileInfo\\Translation", value, length) && length >= 4) {
    const auto* entry = static_cast<const WORD*>(value);
    // The entry holds two WORDs, the language and the code page; for example, 0x0419 and 0x04e3
    // give "041904e3" after lowercasing.
    std::string text = plat::Format("%.4x%.4x", {entry[0], entry[1]});
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    translation_ = plat::AnsiToWide(text);
  }
}

bool TVersionInfo::QueryVersionValue(const std::u16string& subBlock, const void*& outValue, uint32_t& outLength) {
  LoadVersionBlock();
  void* value = nullptr;
  UINT length = 0;
  // Returns false when the path is not in the block or the value pointer is null; the outputs are
  // then left untouched.
  if (!VerQueryValueW(block_.data(), Wide(subBlock), &value, &length) || !value) return false;
  outValue = value;
  outLength = length;
  return true;
}

std::u16string TVersionInfo::GetStringValue(const std::u16string& name) {
  LoadVersionBlock();
  const void* value = nullptr;
  uint32_t length = 0;  // in characters, the terminating zero included
  if (!QueryVersionValue(u"\\StringFileInfo\\" + translation_ + u"\\" + name, value, length)) return {};
  std::u16string text(static_cast<const char16_t*>(value), length);
  // Cuts at the first zero. When there is none, find gives npos and min keeps the whole text.
  text.resize(std::min(text.size(), text.find(u'\0')));
  return text;
}

// Always reads the running module's stamp, whatever FileName is set to.
std::u16string TVersionInfo::BuildText() const { return BuildStampText(GetResourceStamp(GetModuleHandleW(nullptr))); }

}  // namespace console
