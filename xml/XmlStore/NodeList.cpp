// Child lists and free-standing node lists.
#include "xml/XmlStore/Errors.h"
#include "xml/XmlStore/Nodes.h"

namespace xml {

size_t GrownCapacity(size_t count) {
  if (count <= 8) return count + 4;
  if (count <= 64) return count + 16;
  return count + count / 4;
}

Ptr<IXmlNode> TXmlNodeList::Item(int32_t index) {
  if (index < 0 || index >= Size()) Fail("Ошибка получения элемента списка: индекс выходит за пределы");
  return At(index);
}

std::string TXmlNodeList::Xml() {
  std::string out;
  for (const auto& item : items_) out += item->Xml();
  return out;
}

void TXmlNodeList::Adopt(TXmlNode* node) {
  if (!owner_) return;
  node->SetParent(owner_);
  if (&node->Names() != &owner_->Names()) node->AdoptNameTable(owner_->Names());
}

void TXmlNodeList::Insert(TXmlNode* node, int32_t index) {
  if (items_.size() == items_.capacity()) items_.reserve(GrownCapacity(items_.size()));
  if (index < 0 || index > Size()) index = Size();
  items_.insert(items_.begin() + index, Ptr<TXmlNode>(node));
  Adopt(node);
}

void TXmlNodeList::Delete(int32_t index) {
  Ptr<TXmlNode> node = std::move(items_[static_cast<size_t>(index)]);
  items_.erase(items_.begin() + index);
  if (owner_) node->SetParent(nullptr);
}

void TXmlNodeList::Replace(int32_t index, TXmlNode* node) {
  auto& slot = items_[static_cast<size_t>(index)];
  if (slot.get() == node) return;
  Ptr<TXmlNode> old = std::move(slot);
  if (owner_) old->SetParent(nullptr);
  slot = node;
  Adopt(node);
}

void TXmlNodeList::Clear() {
  // Taken out first so that nodes freed below never see a half-cleared list;
  // each is let go of in the same pass, so that a big list is walked once.
  std::vector<Ptr<TXmlNode>> items = std::move(items_);
  items_.clear();
  for (auto& item : items) {
    if (owner_) item->SetParent(nullptr);
    item = nullptr;
  }
}

int32_t TXmlNodeList::IndexOf(const TXmlNode* node) const {
  for (size_t i = 0; i < items_.size(); ++i) {
    if (items_[i].get() == node) return static_cast<int32_t>(i);
  }
  return -1;
}

}  // namespace xml
