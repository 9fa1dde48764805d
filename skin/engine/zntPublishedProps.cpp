// Published-property access by name for the skin library, over the
// platform's property registry.
#include "platform/classes/PropInfo.h"
#include "skin/engine/zntUtils.h"

namespace skin {
namespace {

// The property's set type, or null when it has none or is not a set.
const plat::TTypeInfo* SetTypeOf(const plat::TPropInfo* prop) {
  // Null is tested first, so PropType is never called through a null pointer.
  if (prop == nullptr || prop->PropType().Kind() != plat::tkSet) return nullptr;
  return &prop->PropType();
}

}  // namespace

bool HasPublishedProp(const plat::TPersistent& obj, std::string_view name) {
  return plat::GetPropInfo(obj, name) != nullptr;
}

plat::TPersistent* GetObjectPropByName(const plat::TPersistent& obj, std::string_view name) {
  const plat::TPropInfo* prop = plat::GetPropInfo(obj, name);
  return prop ? plat::GetObjectProp(obj, *prop) : nullptr;
}

int64_t GetOrdPropByName(const plat::TPersistent& obj, std::string_view name) {
  const plat::TPropInfo* prop = plat::GetPropInfo(obj, name);
  // -1 means the property is missing, so a property whose value is -1 reads the same.
  return prop ? plat::GetOrdProp(obj, *prop) : -1;
}

void SetOrdPropByName(plat::TPersistent& obj, std::string_view name, int64_t value) {
  if (const plat::TPropInfo* prop = plat::GetPropInfo(obj, name)) plat::SetOrdProp(obj, *prop, value);
}

bool SetPropHasElement(const plat::TPersistent& obj, std::string_view propName, std::string_view elemName) {
  const plat::TPropInfo* prop = plat::GetPropInfo(obj, propName);
  const plat::TTypeInfo* setType = SetTypeOf(prop);
  if (setType == nullptr || setType->ElementType() == nullptr) return false;
  // Only the low 32 bits are kept, so at most elements 0 to 31 are examined.
  const auto value = static_cast<uint32_t>(plat::GetOrdProp(obj, *prop));
  for (int bit = 0; bit < 32; ++bit) {
    // Uses ==, so "sstop" does not match "ssTop".
    if ((value & (1u << bit)) != 0 && plat::GetEnumName(*setType->ElementType(), bit) == elemName) return true;
  }
  return false;
}

bool ChangeSetProp(plat::TPersistent& obj, std::string_view propName, std::string_view elemName, bool include) {
  const plat::TPropInfo* prop = plat::GetPropInfo(obj, propName);
  const plat::TTypeInfo* setType = SetTypeOf(prop);
  if (setType == nullptr) return false;
  // The set in text form, such as "ssLeft,ssTop".
  std::string text = plat::SetToString(*setType, static_cast<uint64_t>(plat::GetOrdProp(obj, *prop)), false);
  const std::string elem(elemName);
  if (include) {
    // An element already present returns early without writing the property.
    if (text.find(elem) != std::string::npos) return false;
    // From an empty set this yields ",ssLeft", and the test shows it still reads back as {ssLeft}.
    text += "," + elem;
  } else {
    // One occurrence goes, with the comma that joins it to its neighbour.
    bool removed = false;
    // The order matters. When removing ssTop from "ssLeft,ssTop", ",ssTop" matches and leaves
    // "ssLeft". When removing ssLeft, ",ssLeft" is absent, so "ssLeft," matches and leaves
    // "ssTop".
    for (const std::string& piece : {"," + elem, elem + ",", elem}) {
      const size_t at = text.find(piece);
      if (at == std::string::npos) continue;
      text.erase(at, piece.size());
      removed = true;
      break;
    }
    if (!removed) return false;
  }
  plat::SetOrdProp(obj, *prop, static_cast<int64_t>(plat::StringToSet(*setType, text)));
  // Every path returns false, so the result never tells whether the set changed.
  return false;
}

}  // namespace skin
