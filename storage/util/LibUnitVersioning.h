// The process-wide registry of the utility library's unit versions: every
// unit's constant version record, kept per module. All modules of a process
// share one registry through a named block at a fixed place in the address
// space; nothing reads it beyond registering and removing.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace storage {

struct TUnitVersionInfo {
  std::u16string_view SourceLocation;  // "$URL: ... $"
  std::u16string_view Revision;        // "$Revision: n $"
  std::u16string_view Date;            // "$Date: ... $"
  std::u16string_view LogPath;         // "LIB\source\common" or "LIB\source\windows"
  std::u16string_view Extra;
  const void* Data = nullptr;
};

class TUnitVersion {
 public:
  explicit TUnitVersion(const TUnitVersionInfo* info) : info_(info) {}
  const TUnitVersionInfo* Info() const { return info_; }

 private:
  const TUnitVersionInfo* info_;
};

class TUnitVersioningModule {
 public:
  explicit TUnitVersioningModule(uintptr_t instance) : instance_(instance) {}
  uintptr_t Instance() const { return instance_; }
  int Count() const { return static_cast<int>(versions_.size()); }
  const TUnitVersion& Items(int index) const { return *versions_.at(static_cast<size_t>(index)); }
  // -1 when the record is not there.
  int IndexOf(const TUnitVersionInfo* info) const;
  void Add(const TUnitVersionInfo* info);

 private:
  uintptr_t instance_;
  std::vector<std::unique_ptr<TUnitVersion>> versions_;
};

// Virtual, so that a module using a registry another module made runs that
// module's code.
class TUnitVersioning {
 public:
  virtual ~TUnitVersioning() = default;
  // Adds the record under the module's entry (made when missing) unless it is there.
  virtual void AddUnitVersion(uintptr_t instance, const TUnitVersionInfo* info);
  // Deletes the last entry of that module with its versions.
  virtual void RemoveModule(uintptr_t instance);
  int ModuleCount() const { return static_cast<int>(modules_.size()); }
  const TUnitVersioningModule& Modules(int index) const { return *modules_.at(static_cast<size_t>(index)); }

 private:
  std::vector<std::unique_ptr<TUnitVersioningModule>> modules_;
};

// This module's registry: the shared one, or a private one when no shared
// block could be placed.
TUnitVersioning* CurrentUnitVersioning();
// Whether this module's registry lives in the shared block.
bool UnitVersioningIsShared();
void AddUnitVersion(uintptr_t instance, const TUnitVersionInfo& info);
void RemoveUnitVersion(uintptr_t instance);
// This module's instance handle.
uintptr_t ThisModuleInstance();
// The records of the library's 25 units, in start-up order.
const std::vector<TUnitVersionInfo>& LibraryUnitVersions();

// The shared block: one page at the first free one of 21 places below the
// highest application address, 64 KB apart. Offsets: 0 process id xor
// 0x23456789, 4 0xABCDEF01, 8 the name (a length byte and up to 255
// characters), 264 the user count, 272 process id xor 0x10FEDCBA, 276
// 0x98765432, 280 the registry's address, pointer-sized (8 bytes on 64-bit,
// where the 32-bit layout had 4). Null when no place was free (and in the
// native build, which has no such address space rules).
struct NamedBlock {
  void* page = nullptr;
  int32_t users = 0;
};
// `top` replaces the highest application address (for tests).
NamedBlock OpenNamedBlock(std::string_view name, uintptr_t top = 0);
// Returns the users left; the last one releases the page.
int32_t CloseNamedBlock(void* page);
TUnitVersioning* BlockRegistry(void* page);
void SetBlockRegistry(void* page, TUnitVersioning* registry);

}  // namespace storage
