// The process-wide registry of tree clipboard formats and the per-tree list
// of offered format names.
#include "tree/ClipboardFormats_win.h"

#include <algorithm>
#include <array>
#include <mutex>

#include "platform/text/CodePage.h"
#include "tree/BaseLazyTree.h"
#include "tree/SharedResources_win.h"
#include "tree/StringTree.h"

namespace lazytree {
namespace {

// Names of the predefined formats 1 to 16, for registering them by number.
constexpr std::array<const char*, 16> kPredefinedNames = {
    "Plain text",      "Windows bitmap", "Windows metafile",        "Symbolic link",
    "Data interchange format", "Tiff image", "OEM text",            "DIB image",
    "Palette data",    "Pen data",       "Riff audio data",         "Wav audio data",
    "Unicode text",    "Enhanced metafile image", "File name(s)",   "Locale descriptor",
};

// The name registered for the tree's own node-record format at priority 50;
// TreeDataClipboardFormat finds the format by this same name, so the registration and the look-up
// must agree on it.
constexpr char kTreeDataFormat[] = "Lazy Tree Data";

// The registry; registrations and look-ups come from the GUI thread, the
// lock only guards against a tree made on another thread.
struct TFormatRegistry {
  std::mutex lock;
  // Kept in ascending Priority order by AddEntry, so readers walk it from the lowest priority
  // number (the most specific format) to the highest.
  std::vector<TClipboardFormatListEntry> entries;
};

// A function-local static, built on first use, so registrations made during static set-up of other
// code still find a constructed registry and mutex.
TFormatRegistry& Registry() {
  static TFormatRegistry registry;
  return registry;
}

// Re-sorts the whole vector after each push, so each new entry takes its place by priority rather
// than by arrival: in the standard set, Unicode text (95) lands before Plain text (100) although
// it is registered after it.
void AddEntry(TClipboardFormatListEntry entry) {
  TFormatRegistry& registry = Registry();
  const std::lock_guard guard(registry.lock);
  registry.entries.push_back(std::move(entry));
  // Entries of equal priority have no defined order among themselves.
  std::sort(registry.entries.begin(), registry.entries.end(),
            [](const auto& a, const auto& b) { return a.Priority < b.Priority; });
}

// Format names are ASCII.
bool SameTextIgnoringCase(std::string_view a, std::string_view b) {
  // Folds only A to Z; any other byte, including non-ASCII ones, must match exactly.
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  // The sizes are checked first, so the three-iterator std::equal never reads past the end of b.
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

}  // namespace

UINT RegisterTreeFormat(std::string_view description, TTreeClass treeClass, int priority, DWORD mediumTypes,
                        DVTARGETDEVICE* targetDevice, DWORD aspect, LONG index) {
  // The system call takes UTF-16, so the UTF-8 description is converted; registering a name that
  // is already registered returns the existing number.
  const std::u16string wide = plat::Utf8ToWide(description);
  const UINT number = RegisterClipboardFormatW(reinterpret_cast<const wchar_t*>(wide.c_str()));
  TClipboardFormatListEntry entry;
  entry.Description = std::string(description);
  entry.TreeClass = treeClass;
  entry.Priority = priority;
  // FORMATETC in field order: format number, target device, aspect, page index, allowed medium
  // types.
  entry.FormatEtc = {static_cast<CLIPFORMAT>(number), targetDevice, aspect, index, mediumTypes};
  AddEntry(std::move(entry));
  return number;
}

void RegisterTreeFormat(UINT formatNumber, TTreeClass treeClass, int priority) {
  if (formatNumber == 0) return;
  TClipboardFormatListEntry entry;
  // Numbers 1 to 16 index the table at number - 1: for example, CF_OEMTEXT (7) gives entry 6, "OEM
  // text".
  if (formatNumber <= kPredefinedNames.size()) {
    entry.Description = kPredefinedNames[formatNumber - 1];
  } else {
    std::array<wchar_t, 2049> name{};
    // GetClipboardFormatNameW returns the name length, or 0 when the number has no name; clamping
    // with std::max keeps the length non-negative, so an unnamed number gets an empty description.
    const int length = GetClipboardFormatNameW(formatNumber, name.data(), static_cast<int>(name.size()));
    entry.Description = plat::WideToUtf8(std::u16string_view(reinterpret_cast<const char16_t*>(name.data()),
                                                             static_cast<size_t>(std::max(length, 0))));
  }
  entry.TreeClass = treeClass;
  entry.Priority = priority;
  // A fixed request shape: content aspect, all pages (-1) and global memory only.
  entry.FormatEtc = {static_cast<CLIPFORMAT>(formatNumber), nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  AddEntry(std::move(entry));
}

std::optional<TTreeClass> FindTreeFormat(std::string_view description, UINT& formatNumber) {
  // This must stay ahead of the lock: if the set-up registers the standard formats, AddEntry takes
  // the same std::mutex, which is not recursive.
  EnsureTreeSetUp();  // the standard formats are there before any tree
  TFormatRegistry& registry = Registry();
  const std::lock_guard guard(registry.lock);
  // Walks from the end, which is the highest priority number, so when a name is registered twice,
  // the entry with the larger priority is found; on no match, formatNumber is left as the caller
  // set it.
  for (auto entry = registry.entries.rbegin(); entry != registry.entries.rend(); ++entry) {
    if (SameTextIgnoringCase(entry->Description, description)) {
      formatNumber = entry->FormatEtc.cfFormat;
      return entry->TreeClass;
    }
  }
  return std::nullopt;
}

void EnumerateTreeFormats(const TBaseLazyTree* tree, std::vector<FORMATETC>& formats,
                          const TClipboardFormats* allowed) {
  EnsureTreeSetUp();
  TFormatRegistry& registry = Registry();
  const std::lock_guard guard(registry.lock);
  for (const TClipboardFormatListEntry& entry : registry.entries) {
    // Appends to `formats` without clearing it; entries are filtered first by tree class, then by
    // the allowed names, and keep the registry's priority order.
    if (!entry.TreeClass.Includes(tree)) continue;
    if (allowed && allowed->IndexOf(entry.Description) < 0) continue;
    formats.push_back(entry.FormatEtc);
  }
}

std::vector<TClipboardFormatListEntry> TreeFormatEntries() {
  EnsureTreeSetUp();  // the standard formats are there before any tree
  TFormatRegistry& registry = Registry();
  const std::lock_guard guard(registry.lock);
  // Returns a copy taken under the lock, so callers can iterate it while others register.
  return registry.entries;
}

void RegisterStandardTreeFormats() {
  // The tree data format is for every tree; the other six are only for string trees and their
  // subclasses.
  const TTreeClass anyTree = TreeClassOf<TBaseLazyTree>();
  const TTreeClass stringTree = TreeClassOf<TCustomLazyStringTree>();
  RegisterTreeFormat(kTreeDataFormat, anyTree, 50);
  RegisterTreeFormat("HTML Format", stringTree, 80);
  RegisterTreeFormat("Rich Text Format Without Objects", stringTree, 84);
  RegisterTreeFormat("Rich Text Format", stringTree, 85);
  RegisterTreeFormat("CSV", stringTree, 90);
  RegisterTreeFormat(CF_TEXT, stringTree, 100);
  RegisterTreeFormat(CF_UNICODETEXT, stringTree, 95);
}

UINT TreeDataClipboardFormat() {
  UINT number = 0;
  FindTreeFormat(kTreeDataFormat, number);
  return number;
}

// ---- TClipboardFormats ----------------------------------------------------------

TClipboardFormats::TClipboardFormats(TBaseLazyTree* owner) : owner_(owner) {
  // With the list sorted and duplicates ignored, adding a name that is already present returns its
  // existing index instead of adding it a second time.
  SetSorted(true);
  SetDuplicates(plat::dupIgnore);
}

bool TClipboardFormats::Acceptable(const std::string& s) const {
  UINT number = 0;
  const std::optional<TTreeClass> treeClass = FindTreeFormat(s, number);
  // The format number found is discarded; the name counts only if it is registered and its class
  // includes the owning tree.
  return treeClass && treeClass->Includes(owner_);
}

int TClipboardFormats::Add(const std::string& s) {
  if (!Acceptable(s)) return -1;
  // Only names that pass Acceptable reach the base list; the others are refused with -1.
  return TStringList::Add(s);
}

void TClipboardFormats::Insert(int index, const std::string& s) {
  // A refused name is dropped without any signal to the caller.
  if (Acceptable(s)) TStringList::Insert(index, s);
}

}  // namespace lazytree
