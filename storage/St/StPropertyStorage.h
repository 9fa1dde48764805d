// Saving and restoring the published properties named by "Component.Property"
// lines for the components of one root (a form), each as the value
// "<component>_<property>" below a storage path.
#pragma once

#include <string>
#include <vector>

#include "platform/classes/Component.h"
#include "storage/St/StAppStorage.h"

namespace storage {

// One line of a stored-properties list, bound to its component.
struct TStStoredProp {
  std::string Line;
  plat::TComponent* Object = nullptr;
};

// Splits a line at its first "." into trimmed component and property
// names; false when either is empty.
bool ParseStoredPropLine(const std::string& line, std::string& component, std::string& property);
// Binds every line to the root's component of its name; lines that do not
// parse or name no component are deleted.
void BindStoredProps(plat::TComponent& root, std::vector<TStStoredProp>& lines);
// Rewrites every bound line with its component's current name; unbound
// lines are deleted.
void RebindStoredPropsForWriting(std::vector<TStStoredProp>& lines);

class TStPropertyStorage {
 public:
  TStPropertyStorage(TStCustomAppStorage* storage, std::u16string path)
      : storage_(storage), path_(std::move(path)) {}

  // Saving passes exceptions on; restoring swallows each property's failure.
  void SaveComponentProperties(plat::TComponent& root, std::vector<TStStoredProp>& lines);
  void RestoreComponentProperties(plat::TComponent& root, std::vector<TStStoredProp>& lines);

 private:
  template <class Step>
  void Walk(std::vector<TStStoredProp>& lines, bool reading, const Step& step);

  TStCustomAppStorage* storage_;
  std::u16string path_;
};

}  // namespace storage
