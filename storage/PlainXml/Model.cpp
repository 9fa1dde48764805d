// The simple XML document's nodes, child lists, name index, attributes and
// prolog: everything but reading and writing text.
#include <algorithm>

#include "platform/core/Numbers.h"
#include "platform/lists/Strings.h"
#include "platform/text/CodePage.h"
#include "storage/LibPlainXml.h"
#include "storage/util/LibCharClasses.h"
#include "storage/util/LibStrings.h"

namespace storage {
namespace {

// Raises a string-list error whose message carries the rejected index.
[[noreturn]] void IndexOutOfBounds(int32_t index) {
  throw plat::EStringListError("List index out of bounds (" + std::to_string(index) + ")");
}

// Compares one character at a time, first exactly and then through LowerChar, so "Item" matches
// "ITEM"; strings of different length never match.
bool SameFolded(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i] && LowerChar(a[i]) != LowerChar(b[i])) return false;
  return true;
}

// The run time's text-to-Boolean conversion: a number (non-zero is true) or
// "True"/"False" in any letter case.
bool TryTextToBool(const std::u16string& text, bool& out) {
  // A number is tried first, so "1.5" and "-1" are true and "0" is false; the text goes through an
  // ANSI conversion before it is parsed.
  long double number = 0;
  if (plat::TryStrToFloat(plat::WideToAnsi(text), number)) {
    out = number != 0;
    return true;
  }
  // The assignment yields true, so this both sets out and reports success.
  if (SameFolded(text, u"True")) return out = true;
  if (SameFolded(text, u"False")) {
    out = false;
    return true;
  }
  return false;
}

}  // namespace

// A child takes its owner's document pointer when it is built; the root gets its pointer from
// TLibPlainXML's constructor instead.
TLibPlainXMLElem::TLibPlainXMLElem(TLibPlainXMLElem* owner) : parent_(owner) {
  if (owner) owningDocument_ = owner->owningDocument_;
}

TLibPlainXMLElem::~TLibPlainXMLElem() = default;

// Makes a deep copy: children are copied recursively. A null source only clears this element.
void TLibPlainXMLElem::Assign(const TLibPlainXMLElem* source) {
  Clear();
  if (!source) return;
  // SetName ignores an empty name, so copying from an unnamed source keeps this element's own
  // name.
  SetName(source->name_);
  value_ = source->value_;
  if (source->props_) {
    for (int32_t i = 0; i < source->props_->Count(); ++i) {
      const TLibPlainXMLProp* prop = source->props_->Item(i);
      Properties().Add(prop->Name, prop->Value);
    }
  }
  if (source->items_) {
    for (int32_t i = 0; i < source->items_->Count(); ++i) {
      const TLibPlainXMLElem* child = source->items_->Item(i);
      // Create builds an element of the child's own concrete kind, owned by this element, so text,
      // comment and other node kinds survive the copy.
      std::unique_ptr<TLibPlainXMLElem> copy = child->Create(this);
      copy->Assign(child);
      Items().Add(std::move(copy));
    }
  }
}

// Empties the child and attribute lists but keeps the name, the value and the list objects
// themselves.
void TLibPlainXMLElem::Clear() {
  if (items_) items_->Clear();
  if (props_) props_->Clear();
}

std::u16string TLibPlainXMLElem::FullName() const { return nameSpace_.empty() ? name_ : nameSpace_ + u":" + name_; }

void TLibPlainXMLElem::SetName(const std::u16string& name) {
  if (name.empty() || name == name_) return;
  // Inside a list, renaming goes through the list so its name index stays in step; an element not
  // yet in a list, or still unnamed, takes the name directly.
  if (holdingList_ && !name_.empty()) {
    holdingList_->Rename(this, name);
  } else {
    name_ = name;
  }
}

TLibPlainXMLElems& TLibPlainXMLElem::Items() {
  // Created on first use, so leaf elements carry no empty child list.
  if (!items_) items_ = std::make_unique<TLibPlainXMLElems>(this);
  return *items_;
}

TLibPlainXMLProps& TLibPlainXMLElem::Properties() {
  if (!props_) props_.emplace(this);
  return *props_;
}

bool TLibPlainXMLElem::HasItems() const { return items_ && items_->Count() > 0; }

bool TLibPlainXMLElem::HasProperties() const { return props_ && props_->Count() > 0; }

// Counts this element and all of its descendants. For example, an element with two children, one
// of which has three children, gives 1 + 1 + (1 + 3) = 6.
int32_t TLibPlainXMLElem::ChildsCount() const {
  int32_t count = 1;
  if (items_)
    for (int32_t i = 0; i < items_->Count(); ++i) count += items_->Item(i)->ChildsCount();
  return count;
}

int64_t TLibPlainXMLElem::IntValue() const {
  int64_t v = 0;
  // Unparsable text yields -1, which cannot be told apart from a stored "-1".
  return plat::TryStrToInt64(plat::WideToAnsi(value_), v) ? v : -1;
}

void TLibPlainXMLElem::SetIntValue(int64_t value) { value_ = plat::AnsiToWide(plat::IntToStr(value)); }

bool TLibPlainXMLElem::BoolValue() const {
  bool b = false;
  return TryTextToBool(value_, b) && b;
}

// True is stored as "-1", which TryTextToBool reads back as true because it is non-zero.
void TLibPlainXMLElem::SetBoolValue(bool value) { value_ = value ? u"-1" : u"0"; }

long double TLibPlainXMLElem::FloatValue() const {
  long double v = 0;
  // Unparsable text yields 0.
  return plat::TryStrToFloat(plat::WideToAnsi(value_), v) ? v : 0;
}

void TLibPlainXMLElem::SetFloatValue(long double value) { value_ = plat::AnsiToWide(plat::FloatToStr(value)); }

// Walks up to the top of the tree and uses that element's document, so an element moved between
// trees reports the tree it is in now.
TLibPlainXML* TLibPlainXMLElem::OwningDocument() const {
  const TLibPlainXMLElem* top = this;
  while (top->parent_) top = top->parent_;
  return top->owningDocument_;
}

// Each node kind's Create returns a new element of that same kind; Assign relies on this to copy
// children.
#define QV_PLAIN_XML_CREATE(Kind) \
  std::unique_ptr<TLibPlainXMLElem> Kind::Create(TLibPlainXMLElem* owner) const { return std::make_unique<Kind>(owner); }
QV_PLAIN_XML_CREATE(TLibPlainXMLElemClassic)
QV_PLAIN_XML_CREATE(TLibPlainXMLElemText)
QV_PLAIN_XML_CREATE(TLibPlainXMLElemComment)
QV_PLAIN_XML_CREATE(TLibPlainXMLElemCData)
QV_PLAIN_XML_CREATE(TLibPlainXMLElemHeader)
QV_PLAIN_XML_CREATE(TLibPlainXMLElemDocType)
QV_PLAIN_XML_CREATE(TLibPlainXMLElemSheet)
#undef QV_PLAIN_XML_CREATE

void TLibPlainXMLElemHeader::Assign(const TLibPlainXMLElem* source) {
  TLibPlainXMLElem::Assign(source);
  // The header fields are copied only from another header; from any other source they keep their
  // current values.
  if (const auto* header = dynamic_cast<const TLibPlainXMLElemHeader*>(source)) {
    IsStandalone = header->IsStandalone;
    DeclaredEncoding = header->DeclaredEncoding;
    DeclaredVersion = header->DeclaredVersion;
  }
}

size_t TLibPlainXMLElems::FoldHash::operator()(std::u16string_view s) const {
  size_t h = 1469598103934665603ull;
  // Each character is lowered before mixing, so names that SameFolded treats as equal hash
  // equally, as the case-insensitive name map requires.
  for (char16_t c : s) h = (h ^ LowerChar(c)) * 1099511628211ull;
  return h;
}

bool TLibPlainXMLElems::FoldEqual::operator()(std::u16string_view a, std::u16string_view b) const {
  return SameFolded(a, b);
}

TLibPlainXMLElems::~TLibPlainXMLElems() = default;

TLibPlainXMLElemClassic* TLibPlainXMLElems::Add(const std::u16string& name) { return Add(name, u""); }

TLibPlainXMLElemClassic* TLibPlainXMLElems::Add(const std::u16string& name, const std::u16string& value) {
  auto element = std::make_unique<TLibPlainXMLElemClassic>(parent_);
  // Set directly rather than through SetName, so an empty name is stored as given.
  element->name_ = name;
  element->value_ = value;
  TLibPlainXMLElemClassic* added = element.get();
  Insert(std::move(element));
  return added;
}

TLibPlainXMLElem* TLibPlainXMLElems::Add(std::unique_ptr<TLibPlainXMLElem> element) {
  TLibPlainXMLElem* added = element.get();
  // A null element adds nothing and returns null.
  if (added) Insert(std::move(element));
  return added;
}

TLibPlainXMLElem* TLibPlainXMLElems::Add(TLibPlainXMLElem* elementOfAnotherList) {
  // An element held by no list, such as a document root or a prolog item, cannot be moved and
  // yields null. Otherwise it is detached from its old list and re-parented by Insert.
  if (!elementOfAnotherList || !elementOfAnotherList->holdingList_) return nullptr;
  std::unique_ptr<TLibPlainXMLElem> moved;
  elementOfAnotherList->holdingList_->Remove(elementOfAnotherList, moved);
  return Add(std::move(moved));
}

void TLibPlainXMLElems::Insert(std::unique_ptr<TLibPlainXMLElem> element, bool updateNameIndex) {
  TLibPlainXMLElem* e = element.get();
  e->parent_ = parent_;
  e->holdingList_ = this;
  elems_.push_back(std::move(element));
  // emplace leaves an existing key alone, so the map keeps the earliest position for each name.
  if (firstOfNameValid_) firstOfName_.emplace(e->name_, static_cast<int32_t>(elems_.size() - 1));
  // Only an existing name entry is extended; NamedElems builds entries on demand.
  if (updateNameIndex)
    if (TLibPlainXMLNamedElems* entry = NameEntry(e->name_)) entry->elems_.push_back(e);
}

// Linear search that ignores letter case.
TLibPlainXMLNamedElems* TLibPlainXMLElems::NameEntry(std::u16string_view name) {
  for (auto& entry : nameIndex_)
    if (SameFolded(entry->name_, name)) return entry.get();
  return nullptr;
}

void TLibPlainXMLElems::ForgetInNameIndex(TLibPlainXMLElem* element) {
  if (TLibPlainXMLNamedElems* entry = NameEntry(element->name_)) std::erase(entry->elems_, element);
}

// The element keeps its position in elems_. Only its name-entry membership moves: the new entry is
// kept in document order by comparing positions, each found with a linear search. The
// first-of-name map is dropped because the earliest holder of either name may change.
void TLibPlainXMLElems::Rename(TLibPlainXMLElem* element, const std::u16string& newName) {
  ForgetInNameIndex(element);
  element->name_ = newName;
  if (TLibPlainXMLNamedElems* entry = NameEntry(newName)) {
    // The entry keeps document order.
    auto& list = entry->elems_;
    const auto order = [this](const TLibPlainXMLElem* a, const TLibPlainXMLElem* b) {
      const auto index = [this](const TLibPlainXMLElem* x) {
        return std::find_if(elems_.begin(), elems_.end(), [x](const auto& p) { return p.get() == x; });
      };
      return index(a) < index(b);
    };
    list.insert(std::upper_bound(list.begin(), list.end(), element, order), element);
  }
  firstOfNameValid_ = false;
}

void TLibPlainXMLElems::Delete(int32_t index) {
  // Out-of-range indexes are ignored, including the -1 from IndexOf, so deleting a missing name
  // does nothing.
  if (index < 0 || index >= Count()) return;
  ForgetInNameIndex(elems_[static_cast<size_t>(index)].get());
  elems_.erase(elems_.begin() + index);
  firstOfNameValid_ = false;
}

void TLibPlainXMLElems::Delete(const std::u16string& name) { Delete(IndexOf(name)); }

// Returns the element's former index, or -1 when this list does not hold it. The detached element
// keeps its parent_ until it is inserted elsewhere.
int32_t TLibPlainXMLElems::Remove(TLibPlainXMLElem* element, std::unique_ptr<TLibPlainXMLElem>& detached) {
  const auto it = std::find_if(elems_.begin(), elems_.end(), [element](const auto& p) { return p.get() == element; });
  if (it == elems_.end()) return -1;
  const auto index = static_cast<int32_t>(it - elems_.begin());
  ForgetInNameIndex(element);
  detached = std::move(*it);
  elems_.erase(it);
  element->holdingList_ = nullptr;
  firstOfNameValid_ = false;
  return index;
}

TLibPlainXMLElem* TLibPlainXMLElems::Item(int32_t index) const {
  // A negative index on an empty list yields null, while on a non-empty list it throws. An index
  // past the end yields null.
  if (index < 0) {
    if (elems_.empty()) return nullptr;
    IndexOutOfBounds(index);
  }
  return index < Count() ? elems_[static_cast<size_t>(index)].get() : nullptr;
}

int32_t TLibPlainXMLElems::IndexOf(const std::u16string& name) const {
  // The map is rebuilt after any change that invalidated it. Lookup ignores letter case and
  // returns the earliest position: for names "a", "B", "b", IndexOf("b") gives 1.
  if (!firstOfNameValid_) {
    firstOfName_.clear();
    for (size_t i = 0; i < elems_.size(); ++i) firstOfName_.emplace(elems_[i]->name_, static_cast<int32_t>(i));
    firstOfNameValid_ = true;
  }
  const auto it = firstOfName_.find(name);
  return it == firstOfName_.end() ? -1 : it->second;
}

TLibPlainXMLElem* TLibPlainXMLElems::ItemNamedDefault(const std::u16string& name, const std::u16string& defaultValue) {
  const int32_t index = IndexOf(name);
  if (index >= 0) return elems_[static_cast<size_t>(index)].get();
  const TLibPlainXML* doc = parent_ ? parent_->OwningDocument() : nullptr;
  // Auto-creation needs a parent that leads to a document with sxoAutoCreate.
  if (doc && doc->HasOption(sxoAutoCreate)) return Add(name, defaultValue);
  return nullptr;
}

TLibPlainXMLNamedElems& TLibPlainXMLElems::NamedElems(const std::u16string& name) {
  // An existing entry is matched ignoring letter case; a new one gathers only elements whose names
  // match exactly, in document order.
  if (TLibPlainXMLNamedElems* entry = NameEntry(name)) return *entry;
  auto entry = std::make_unique<TLibPlainXMLNamedElems>(*this, name);
  for (const auto& e : elems_)
    if (e->name_ == name) entry->elems_.push_back(e.get());
  nameIndex_.push_back(std::move(entry));
  return *nameIndex_.back();
}

void TLibPlainXMLElems::Clear() {
  // Drops the name entries and the first-of-name map together with the elements.
  nameIndex_.clear();
  firstOfName_.clear();
  firstOfNameValid_ = false;
  elems_.clear();
}

TLibPlainXMLElemClassic* TLibPlainXMLNamedElems::Add() { return owner_.Add(name_); }

TLibPlainXMLElem* TLibPlainXMLNamedElems::Item(int32_t index) {
  if (index < 0) return nullptr;
  const TLibPlainXMLElem* parent = owner_.Parent();
  const TLibPlainXML* doc = parent ? parent->OwningDocument() : nullptr;
  while (index >= Count() && doc && doc->HasOption(sxoAutoCreate)) Add();
  return index < Count() ? elems_[static_cast<size_t>(index)] : nullptr;
}

void TLibPlainXMLNamedElems::Delete(int32_t index) {
  if (index < 0 || index >= Count()) return;
  std::unique_ptr<TLibPlainXMLElem> detached;
  // Removal through the owning list also takes the element out of this entry; the detached element
  // is destroyed when it goes out of scope.
  owner_.Remove(elems_[static_cast<size_t>(index)], detached);
}

void TLibPlainXMLNamedElems::Clear() {
  while (!elems_.empty()) {
    std::unique_ptr<TLibPlainXMLElem> detached;
    TLibPlainXMLElem* last = elems_.back();
    // If the owning list no longer holds the pointer, it is dropped here so the loop can finish.
    if (owner_.Remove(last, detached) < 0) elems_.pop_back();
  }
}

TLibPlainXMLProp* TLibPlainXMLProps::Add(std::u16string name, std::u16string value) {
  return &props_.emplace_back(this, std::move(name), std::move(value));
}

TLibPlainXMLProp* TLibPlainXMLProps::Item(int32_t index) const {
  // Unlike the element list, an index past the end throws here.
  if (index < 0 || index >= Count()) IndexOutOfBounds(index);
  return const_cast<TLibPlainXMLProp*>(&props_[static_cast<size_t>(index)]);
}

const TLibPlainXMLProp* TLibPlainXMLProps::Find(const std::u16string& name) const {
  for (const auto& p : props_)
    if (SameFolded(p.Name, name)) return &p;
  return nullptr;
}

TLibPlainXMLProp* TLibPlainXMLProps::ItemNamedDefault(const std::u16string& name, const std::u16string& defaultValue) {
  if (const TLibPlainXMLProp* found = Find(name)) return const_cast<TLibPlainXMLProp*>(found);
  const TLibPlainXML* doc = parent_ ? parent_->OwningDocument() : nullptr;
  if (doc && doc->HasOption(sxoAutoCreate)) return Add(name, defaultValue);
  return nullptr;
}

// Returns defaultValue when the attribute is missing and never creates it.
std::u16string TLibPlainXMLProps::Value(const std::u16string& name, const std::u16string& defaultValue) const {
  const TLibPlainXMLProp* found = Find(name);
  return found ? found->Value : defaultValue;
}

TLibPlainXMLElem* TLibPlainXMLElemsProlog::Item(int32_t index) const {
  if (index < 0 || index >= Count()) IndexOutOfBounds(index);
  return items_[static_cast<size_t>(index)].get();
}

TLibPlainXMLElem* TLibPlainXMLElemsProlog::Add(std::unique_ptr<TLibPlainXMLElem> item) {
  items_.push_back(std::move(item));
  return items_.back().get();
}

// Returns the first header in the prolog. Otherwise it creates one named "xml" with no owner and
// appends it after any existing prolog items.
TLibPlainXMLElemHeader* TLibPlainXMLElemsProlog::FindHeader() {
  for (const auto& item : items_)
    if (auto* header = dynamic_cast<TLibPlainXMLElemHeader*>(item.get())) return header;
  auto header = std::make_unique<TLibPlainXMLElemHeader>(nullptr);
  header->SetName(u"xml");
  return static_cast<TLibPlainXMLElemHeader*>(Add(std::move(header)));
}

}  // namespace storage
