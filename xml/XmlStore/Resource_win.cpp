// The program's own resources, for documents loaded from them.
#include "xml/XmlStore/Document.h"

#include "platform/win/WinApi.h"

namespace xml {

// Copies the named resource of the running program's own module into out. A missing, empty or
// unloadable resource gives false and leaves out as it was.
bool ReadProgramResource(const std::string& resType, const std::string& resName, std::string& out) {
  HRSRC info = FindResourceA(nullptr, resName.c_str(), resType.c_str());
  if (!info) return false;
  const DWORD size = SizeofResource(nullptr, info);
  HGLOBAL loaded = ::LoadResource(nullptr, info);
  const void* bytes = loaded ? LockResource(loaded) : nullptr;
  // An empty resource counts as missing.
  if (size == 0 || !bytes) return false;
  out.assign(static_cast<const char*>(bytes), size);
  return true;
}

}  // namespace xml
