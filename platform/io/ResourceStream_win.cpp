// Finding and mapping a module's resource for the resource stream.
#include "platform/io/ResourceStream.h"

#include "platform/text/CodePage.h"

namespace plat {

TResourceStream::Bytes TResourceStream::Locate(HMODULE instance, const wchar_t* name,
                                               const wchar_t* type, const std::string& shownName) {
  if (instance == nullptr) instance = GetModuleHandleW(nullptr);
  const HRSRC info = FindResourceW(instance, name, type);
  const HGLOBAL loaded = info != nullptr ? LoadResource(instance, info) : nullptr;
  const void* data = loaded != nullptr ? LockResource(loaded) : nullptr;
  if (data == nullptr) throw EResNotFound("Resource " + shownName + " not found");
  return {data, SizeofResource(instance, info)};
}

TResourceStream::TResourceStream(HMODULE instance, const std::string& name, const wchar_t* type)
    : TResourceStream(Locate(instance,
                             reinterpret_cast<const wchar_t*>(AnsiToWide(name).c_str()), type,
                             name)) {}

TResourceStream::TResourceStream(HMODULE instance, int id, const wchar_t* type)
    : TResourceStream(Locate(instance, MAKEINTRESOURCEW(id), type, std::to_string(id))) {}

}  // namespace plat
