// The unit-version registry and the records of the library's units.
#include "storage/util/LibUnitVersioning.h"

#include <algorithm>
#include <cstring>

namespace storage {
namespace {

// registry is the one this module uses, owner says whether this module made it and must delete it,
// and block is the shared page from OpenNamedBlock or null.
struct RegistryState {
  TUnitVersioning* registry = nullptr;
  bool owner = false;
  void* block = nullptr;
};

// A function-local static, so the state exists when kModuleRegistration's constructor first
// reaches it during static initialisation.
RegistryState& State() {
  static RegistryState state;
  return state;
}

// Splices the unit name and revision into the keyword strings by literal concatenation, so each
// record's text lives in static storage; Extra is empty and Data null.
#define QV_UNIT(name, revision, folder)                                              \
  TUnitVersionInfo {                                                                 \
    u"$URL: quorvenda/storage/util/" name " $", u"$Revision: " revision " $",        \
        u"$Date: 2008-06-18 10:00:00 +0300 (Wed, 18 Jun 2008) $", u"LIB\\source\\" folder, u"", nullptr \
  }

// Registers the records when the module starts and withdraws them, and
// closes the block, when it ends.
struct ModuleRegistration {
  ModuleRegistration() {
    // The records sit in the static vector of LibraryUnitVersions, so the addresses the registry
    // keeps stay valid for the module's life.
    for (const TUnitVersionInfo& info : LibraryUnitVersions()) AddUnitVersion(ThisModuleInstance(), info);
  }
  // Order matters: this module's entry goes first, then the block is given up, and only then is an
  // owned registry deleted.
  ~ModuleRegistration() {
    try {
      RemoveUnitVersion(ThisModuleInstance());
      RegistryState& state = State();
      if (state.block) {
        if (state.owner && BlockRegistry(state.block) == state.registry) {
          auto* page = static_cast<const uint8_t*>(state.block);
          int32_t users;
          std::memcpy(&users, page + 264, 4);
          // With other users left (e.g. 2), the block's pointer is cleared, and their next
          // CurrentUnitVersioning call makes a registry of their own; with 1 user the page is
          // freed by the close below.
          if (users > 1) SetBlockRegistry(state.block, nullptr);
        }
        CloseNamedBlock(state.block);
        state.block = nullptr;
      }
      // A registry borrowed from the block belongs to the module that made it.
      if (state.owner) delete state.registry;
      state.registry = nullptr;
    } catch (...) {
      // Failures while the process shuts down are of no use to anyone.
    }
  }
};
const ModuleRegistration kModuleRegistration;

}  // namespace

// Index 0 is LibUnitVersioning and index 11 is LibWin32, the first windows unit; the vector is
// static, so record addresses never change.
const std::vector<TUnitVersionInfo>& LibraryUnitVersions() {
  static const std::vector<TUnitVersionInfo> records = {
      QV_UNIT("LibUnitVersioning", "2488", "common"), QV_UNIT("LibResources", "2581", "common"),
      QV_UNIT("LibBase", "2604", "common"),           QV_UNIT("LibWideStrings", "2517", "common"),
      QV_UNIT("LibStringConversions", "2596", "common"), QV_UNIT("Lib8087", "2175", "common"),
      QV_UNIT("LibMath", "2600", "common"),           QV_UNIT("LibStreams", "2600", "common"),
      QV_UNIT("LibLogic", "2175", "common"),          QV_UNIT("LibAnsiStrings", "2461", "common"),
      QV_UNIT("LibDateTime", "2477", "common"),       QV_UNIT("LibWin32", "2536", "windows"),
      QV_UNIT("LibRegistry", "2487", "windows"),      QV_UNIT("LibSecurity", "2558", "windows"),
      QV_UNIT("LibShell", "2461", "windows"),         QV_UNIT("LibFileUtils", "2530", "common"),
      QV_UNIT("LibIniFiles", "2175", "common"),       QV_UNIT("LibSysInfo", "2591", "common"),
      QV_UNIT("LibConsole", "2461", "windows"),       QV_UNIT("LibSysUtils", "2588", "common"),
      QV_UNIT("LibStrings", "2582", "common"),        QV_UNIT("LibSynch", "2593", "common"),
      QV_UNIT("LibMime", "2461", "common"),           QV_UNIT("LibRTTI", "2461", "common"),
      QV_UNIT("LibPlainXml", "2595", "common"),
  };
  return records;
}

// Matches by address, not by content: two equal records at different addresses count as different.
int TUnitVersioningModule::IndexOf(const TUnitVersionInfo* info) const {
  for (size_t i = 0; i < versions_.size(); ++i)
    if (versions_[i]->Info() == info) return static_cast<int>(i);
  return -1;
}

void TUnitVersioningModule::Add(const TUnitVersionInfo* info) { versions_.push_back(std::make_unique<TUnitVersion>(info)); }

// Uses the first entry for the instance; a new entry is appended only when the instance has none.
void TUnitVersioning::AddUnitVersion(uintptr_t instance, const TUnitVersionInfo* info) {
  for (auto& module : modules_) {
    if (module->Instance() != instance) continue;
    if (module->IndexOf(info) < 0) module->Add(info);
    return;
  }
  modules_.push_back(std::make_unique<TUnitVersioningModule>(instance));
  modules_.back()->Add(info);
}

void TUnitVersioning::RemoveModule(uintptr_t instance) {
  // Scans from the back, so of several entries for one instance only the last is removed; its
  // unique_ptr frees its versions.
  for (size_t i = modules_.size(); i-- > 0;) {
    if (modules_[i]->Instance() == instance) {
      modules_.erase(modules_.begin() + static_cast<std::ptrdiff_t>(i));
      return;
    }
  }
}

TUnitVersioning* CurrentUnitVersioning() {
  RegistryState& state = State();
  // Later calls re-read the block: a changed pointer is followed, and a cleared one makes a module
  // that owns nothing create and publish its own registry.
  if (state.registry) {
    // Another module may have replaced or withdrawn the shared registry.
    if (state.block) {
      if (TUnitVersioning* shared = BlockRegistry(state.block)) {
        state.registry = shared;
      } else if (!state.owner) {
        state.registry = new TUnitVersioning;
        state.owner = true;
        SetBlockRegistry(state.block, state.registry);
      }
    }
    return state.registry;
  }
  const NamedBlock block = OpenNamedBlock("UnitVersioning");
  state.block = block.page;
  TUnitVersioning* shared = block.page ? BlockRegistry(block.page) : nullptr;
  // Borrow only when the block already holds a registry and another user opened it first; a new
  // page reads null there and has 1 user.
  if (shared && block.users > 1) {
    state.registry = shared;
  } else {
    state.registry = new TUnitVersioning;
    state.owner = true;
    if (block.page) SetBlockRegistry(block.page, state.registry);
  }
  return state.registry;
}

bool UnitVersioningIsShared() {
  // Called first so the block has been opened; shared means a block exists, even when this module
  // owns the registry in it.
  CurrentUnitVersioning();
  return State().block != nullptr;
}

void AddUnitVersion(uintptr_t instance, const TUnitVersionInfo& info) {
  CurrentUnitVersioning()->AddUnitVersion(instance, &info);
}

void RemoveUnitVersion(uintptr_t instance) {
  // Checking State().registry first keeps a shutdown-time call from creating a registry only to
  // remove nothing.
  if (TUnitVersioning* registry = State().registry ? CurrentUnitVersioning() : nullptr) registry->RemoveModule(instance);
}

TUnitVersioning* BlockRegistry(void* page) {
  TUnitVersioning* registry;
  std::memcpy(&registry, static_cast<uint8_t*>(page) + 280, sizeof registry);
  return registry;
}

void SetBlockRegistry(void* page, TUnitVersioning* registry) {
  std::memcpy(static_cast<uint8_t*>(page) + 280, &registry, sizeof registry);
}

}  // namespace storage
