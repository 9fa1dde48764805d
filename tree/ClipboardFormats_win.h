// The clipboard and drag-and-drop formats trees can render: one registry per
// process, ordered from the most to the least specific format, and the list
// of format names each tree offers (its ClipboardFormats property).
#pragma once

#include "platform/win/WinApi.h"

#include <objidl.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/lists/StringList.h"

namespace lazytree {

class TBaseLazyTree;

// Stands for a tree class: the formats registered for it are rendered by
// every tree of that class or of a class derived from it.
struct TTreeClass {
  bool (*Accepts)(const TBaseLazyTree* tree) = nullptr;
  bool Includes(const TBaseLazyTree* tree) const { return Accepts && Accepts(tree); }
};

template <class T>
TTreeClass TreeClassOf() {
  return {[](const TBaseLazyTree* tree) { return dynamic_cast<const T*>(tree) != nullptr; }};
}

struct TClipboardFormatListEntry {
  std::string Description;
  TTreeClass TreeClass;
  int Priority = 0;
  FORMATETC FormatEtc{};
};

// Registers `description` with the system and adds it for `treeClass`; a
// failing system registration still adds the entry, with format number 0.
UINT RegisterTreeFormat(std::string_view description, TTreeClass treeClass, int priority,
                        DWORD mediumTypes = TYMED_HGLOBAL, DVTARGETDEVICE* targetDevice = nullptr,
                        DWORD aspect = DVASPECT_CONTENT, LONG index = -1);
// Adds a predefined or already registered format under its system name;
// format 0 adds nothing.
void RegisterTreeFormat(UINT formatNumber, TTreeClass treeClass, int priority);
// The class a format is registered for (none when it is not registered),
// compared without regard to case; the last registration wins.
std::optional<TTreeClass> FindTreeFormat(std::string_view description, UINT& formatNumber);
// The formats every tree of `tree`'s class can render, in priority order;
// with `allowed`, only those it names.
class TClipboardFormats;
void EnumerateTreeFormats(const TBaseLazyTree* tree, std::vector<FORMATETC>& formats,
                          const TClipboardFormats* allowed = nullptr);
// The registry as it stands, in priority order.
std::vector<TClipboardFormatListEntry> TreeFormatEntries();
// The tree formats every process has, registered once by the shared set-up.
void RegisterStandardTreeFormats();
// The number of "Lazy Tree Data" (0 before the set-up).
UINT TreeDataClipboardFormat();

// The names of the formats a tree offers: sorted, without duplicates, and
// only names registered for the tree's class.
class TClipboardFormats : public plat::TStringList {
 public:
  explicit TClipboardFormats(TBaseLazyTree* owner);
  const char* ClassName() const override { return "TClipboardFormats"; }
  TBaseLazyTree* Owner() const { return owner_; }
  // -1 when the name is not a format of the owner's class.
  int Add(const std::string& s) override;
  void Insert(int index, const std::string& s) override;

 private:
  bool Acceptable(const std::string& s) const;
  TBaseLazyTree* owner_;
};

}  // namespace lazytree
