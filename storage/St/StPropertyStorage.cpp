/*
 * Turns "Component.Property" lines into storage paths and saves or restores each named published
 * property through a TStCustomAppStorage. Lines are first bound to components by name. Before each
 * walk they are rewritten with the components' current names, so renamed components keep their
 * lines and unbound ones drop out. Walk builds "<component>_<property>" below the path, lets the
 * storage translate that name, and hands the result to a save or restore step.
 */
#include "storage/St/StPropertyStorage.h"

#include <algorithm>

#include "platform/classes/PropInfo.h"
#include "platform/text/CodePage.h"

namespace storage {

namespace {

// Treats every byte up to space, control characters included, as blank at both ends.
std::string Trim(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && static_cast<unsigned char>(s[b]) <= ' ') ++b;
  while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ') --e;
  return std::string(s.substr(b, e - b));
}

}  // namespace

bool ParseStoredPropLine(const std::string& line, std::string& component, std::string& property) {
  const size_t dot = line.find('.');
  if (dot == std::string::npos) return false;
  component = Trim(std::string_view(line).substr(0, dot));
  property = Trim(std::string_view(line).substr(dot + 1));
  return !component.empty() && !property.empty();
}

void BindStoredProps(plat::TComponent& root, std::vector<TStStoredProp>& lines) {
  // Walks backward so that erasing entry i does not shift the entries still to visit.
  for (size_t i = lines.size(); i-- > 0;) {
    std::string component, property;
    plat::TComponent* found = nullptr;
    if (ParseStoredPropLine(lines[i].Line, component, property)) found = root.FindComponent(component);
    if (found)
      lines[i].Object = found;
    else
      lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

void RebindStoredPropsForWriting(std::vector<TStStoredProp>& lines) {
  for (size_t i = lines.size(); i-- > 0;) {
    std::string component, property;
    if (!lines[i].Object || !ParseStoredPropLine(lines[i].Line, component, property))
      lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i));
    else
      lines[i].Line = lines[i].Object->Name() + "." + property;
  }
}

template <class Step>
void TStPropertyStorage::Walk(std::vector<TStStoredProp>& lines, bool reading, const Step& step) {
  // Rewriting first makes the path use the component's current name, even if the component was
  // renamed after binding.
  RebindStoredPropsForWriting(lines);
  for (const TStStoredProp& line : lines) {
    std::string component, property;
    if (!ParseStoredPropLine(line.Line, component, property)) continue;
    const plat::TPropInfo* prop = plat::GetPropInfo(*line.Object, property);
    // Event properties (tkMethod) are skipped and never reach the step.
    if (!prop || prop->PropType().Kind() == plat::tkMethod) continue;
    std::u16string name = plat::AnsiToWide(line.Object->Name() + "_" + prop->Name());
    if (storage_) name = storage_->TranslatePropertyName(line.Object, name, reading);
    step(*line.Object, *prop, TStCustomAppStorage::ConcatPaths({path_, name}));
  }
}

void TStPropertyStorage::SaveComponentProperties(plat::TComponent&, std::vector<TStStoredProp>& lines) {
  if (!storage_) return;
  Walk(lines, false, [this](plat::TComponent& object, const plat::TPropInfo& prop, const std::u16string& path) {
    storage_->WriteProperty(path, object, prop.Name(), true);
  });
}

void TStPropertyStorage::RestoreComponentProperties(plat::TComponent&, std::vector<TStStoredProp>& lines) {
  if (!storage_) return;
  Walk(lines, true, [this](plat::TComponent& object, const plat::TPropInfo& prop, const std::u16string& path) {
    try {
      // Reads only when a value or folder exists at the path, so a property that was never saved
      // keeps its current value.
      if (storage_->ValueStored(path) || storage_->IsFolder(path, false))
        storage_->ReadProperty(path, object, prop.Name(), true, true);
    } catch (const std::exception&) {
      // A bad stored value leaves the property as it was.
    }
  });
}

}  // namespace storage
