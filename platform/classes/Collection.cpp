// Collection items joining and leaving their collection, index moves, update
// brackets and assignment between collections.
#include "platform/classes/Collection.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "platform/classes/PropertyTable.h"

namespace plat {
namespace {

[[noreturn]] void IndexError(int index) {
  throw EListError("List index out of bounds (" + std::to_string(index) + ")");
}

// Closes the bracket also when an assignment fails halfway.
class UpdateBracket {
 public:
  // Opened on construction and closed on destruction, so an item's Assign that throws in the
  // middle of TCollection::Assign still brings UpdateCount back to 0.
  explicit UpdateBracket(TCollection& c) : c_(c) { c_.BeginUpdate(); }
  ~UpdateBracket() { c_.EndUpdate(); }
  UpdateBracket(const UpdateBracket&) = delete;
  UpdateBracket& operator=(const UpdateBracket&) = delete;

 private:
  TCollection& c_;
};

}  // namespace

// Neither publishes anything; the tables make the chain of descendants whole.
QV_PUBLISHED_PROPERTIES(TCollectionItem, TPersistent) {}
QV_PUBLISHED_PROPERTIES(TCollection, TPersistent) {}

TCollectionItem::TCollectionItem(TCollection* collection) {
  // InsertItem reports nothing, so the item is not yet seen as a change.
  if (collection) collection->InsertItem(this);
}

TCollectionItem::~TCollectionItem() {
  // This runs both when the collection frees the item and when the item is deleted directly;
  // either way the item leaves items_ and Changed runs.
  if (collection_) collection_->RemoveItem(this);
}

TPersistent* TCollectionItem::GetOwner() const { return collection_; }

int TCollectionItem::Index() const {
  if (!collection_) return -1;
  const auto& items = collection_->items_;
  // collection_ is set only while the item is in items_, so the search finds it.
  return static_cast<int>(std::find(items.begin(), items.end(), this) - items.begin());
}

void TCollectionItem::SetIndex(int value) {
  const int current = Index();
  // The item's own position is checked first, so an item outside a collection ignores any value,
  // even an out-of-range one, and moving to the current place reports nothing.
  if (current < 0 || value == current) return;
  auto& items = collection_->items_;
  if (value < 0 || value >= static_cast<int>(items.size())) IndexError(value);
  // Erase, then insert at the new position: in {1,2,3,4}, moving index 2 to 0 gives {3,1,2,4}. The
  // range check above uses the size before the erase, so the valid positions are 0 to Count-1.
  items.erase(items.begin() + current);
  items.insert(items.begin() + value, this);
  Changed(true);
}

void TCollectionItem::Changed(bool allItems) {
  if (collection_ && collection_->updateCount_ == 0)
    collection_->Update(allItems ? nullptr : this);
}

TCollection::TCollection(TCollectionItemClass itemClass) : itemClass_(itemClass) {}

TCollection::~TCollection() {
  // Nothing is reported from here: Update would reach only this base class.
  updateCount_ = 1;
  while (!items_.empty()) delete items_.back();
}

void TCollection::Assign(const TPersistent* source) {
  const auto* other = dynamic_cast<const TCollection*>(source);
  if (!other) {
    // A source that is not a collection goes to the base class; the tests expect EConvertError for
    // an item.
    TPersistent::Assign(source);
    return;
  }
  // Assigning to itself returns early, because Clear would otherwise empty the source before the
  // copy.
  if (other == this) return;
  UpdateBracket bracket(*this);
  Clear();
  // Each Add gives the new item a fresh ID; the copies do not take the source's IDs.
  for (const TCollectionItem* item : other->items_) Add()->Assign(item);
}

TCollectionItem* TCollection::Items(int index) const {
  if (index < 0 || index >= Count()) IndexError(index);
  return items_[static_cast<size_t>(index)];
}

TCollectionItem* TCollection::FindItemID(int id) const {
  for (TCollectionItem* item : items_)
    if (item->id_ == id) return item;
  return nullptr;
}

TCollectionItem* TCollection::Add() {
  TCollectionItem* item = itemClass_(*this);
  // The item class must make an item that has joined this very collection. The single report comes
  // only after that check.
  if (!item || item->collection_ != this)
    throw std::logic_error("the item class of a collection made an item outside it");
  Changed();
  return item;
}

TCollectionItem* TCollection::Insert(int index) {
  // The index is checked before the bracket, so a bad index makes no item. An index equal to Count
  // is allowed: Add already puts the item there, so the SetIndex that follows changes nothing.
  if (index < 0 || index > Count()) IndexError(index);
  // The bracket turns the reports of Add and SetIndex into the single report made when it closes.
  UpdateBracket bracket(*this);
  TCollectionItem* item = Add();
  item->SetIndex(index);
  return item;
}

void TCollection::Delete(int index) { delete Items(index); }

void TCollection::Clear() {
  // Clearing an empty collection reports nothing.
  if (items_.empty()) return;
  UpdateBracket bracket(*this);
  while (!items_.empty()) delete items_.back();
}

void TCollection::BeginUpdate() { ++updateCount_; }

void TCollection::EndUpdate() {
  // An EndUpdate with no open bracket is ignored, so the count never goes below 0.
  if (updateCount_ == 0) return;
  if (--updateCount_ == 0) Changed();
}

void TCollection::Changed() {
  if (updateCount_ == 0) Update(nullptr);
}

void TCollection::InsertItem(TCollectionItem* item) {
  items_.push_back(item);
  item->collection_ = this;
  // nextId_ only grows, so the IDs of deleted items are never handed out again.
  item->id_ = nextId_++;
}

void TCollection::RemoveItem(TCollectionItem* item) {
  const auto it = std::find(items_.rbegin(), items_.rend(), item);
  // std::next(it).base() turns the reverse iterator into the forward position of the same element.
  if (it != items_.rend()) items_.erase(std::next(it).base());
  item->collection_ = nullptr;
  Changed();
}

}  // namespace plat
