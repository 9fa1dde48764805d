// The name table: names interned as 32-bit ids, found through hash buckets.
#include "platform/core/Exceptions.h"
#include "xml/XmlStore/Nodes.h"

#include <algorithm>

#include "xml/XmlStore/BinaryXml.h"

namespace xml {

namespace {

constexpr std::string_view kBuiltInNames[] = {"#text", "#cdata-section", "#comment", "#document", "xml"};


}  // namespace

uint32_t NameHash(std::string_view name) {
  uint32_t h = 0;
  for (unsigned char b : name) h = h * 33 + b;
  return h;
}

namespace {

// NameHash spreads names poorly over the low bits, which pick the slot.
size_t SlotOf(uint32_t hash, size_t mask) { return (hash * 0x9E3779B1u >> 7 ^ hash) & mask; }

}  // namespace

void TXmlNameTable::Reset(int32_t bucketCount) {
  text_.clear();
  offsets_.assign(1, 0);
  hashes_.clear();
  SetBucketCount(bucketCount);
  index_.assign(16, Slot{-1, 0});
  for (std::string_view name : kBuiltInNames) GetID(name);
}

void TXmlNameTable::Reserve(int32_t count) {
  size_t size = index_.size();
  while (static_cast<size_t>(count) * 2 > size) size *= 2;
  if (size != index_.size()) Rehash(size);
  offsets_.reserve(static_cast<size_t>(count) + 1);
  hashes_.reserve(static_cast<size_t>(count));
}

void TXmlNameTable::GrowIndex() { Rehash(index_.size() * 2); }

void TXmlNameTable::Rehash(size_t size) {
  std::vector<Slot> old = std::move(index_);
  index_.assign(size, Slot{-1, 0});
  const size_t mask = index_.size() - 1;
  for (const Slot& slot : old) {
    if (slot.id < 0) continue;
    size_t at = SlotOf(slot.hash, mask);
    while (index_[at].id >= 0) at = (at + 1) & mask;
    index_[at] = slot;
  }
}


void TXmlNameTable::SetBucketCount(int32_t bucketCount) { bucketCount_ = std::clamp(bucketCount, 1, kMaxNameBuckets); }

int32_t TXmlNameTable::GetID(std::string_view name) {
  if (name.empty()) return -1;
  const uint32_t hash = NameHash(name);
  const size_t mask = index_.size() - 1;
  size_t at = SlotOf(hash, mask);
  for (; index_[at].id >= 0; at = (at + 1) & mask) {
    const Slot& slot = index_[at];
    if (slot.hash == hash && NameOf(slot.id) == name) return slot.id;
  }
  const auto id = Count();
  text_.append(name);
  offsets_.push_back(static_cast<uint32_t>(text_.size()));
  hashes_.push_back(hash);
  index_[at] = Slot{id, hash};
  if (hashes_.size() * 2 > index_.size()) GrowIndex();
  return id;
}

TXmlNameTable::BucketLists TXmlNameTable::Buckets() const {
  BucketLists lists;
  lists.offsets.assign(static_cast<size_t>(bucketCount_) + 1, 0);
  const auto buckets = static_cast<uint32_t>(bucketCount_);
  for (uint32_t hash : hashes_) ++lists.offsets[hash % buckets + 1];
  for (size_t b = 1; b < lists.offsets.size(); ++b) lists.offsets[b] += lists.offsets[b - 1];
  lists.ids.resize(hashes_.size());
  std::vector<int32_t> fill(lists.offsets.begin(), lists.offsets.end() - 1);
  for (size_t id = 0; id < hashes_.size(); ++id) {
    lists.ids[static_cast<size_t>(fill[hashes_[id] % buckets]++)] = static_cast<int32_t>(id);
  }
  return lists;
}

std::string_view TXmlNameTable::NameOf(int32_t id) const {
  if (id < 0 || id >= Count()) return {};
  const auto at = static_cast<size_t>(id);
  return std::string_view(text_).substr(offsets_[at], offsets_[at + 1] - offsets_[at]);
}

TXmlNameTable& StoreNameTable() {
  // Lives for the whole program, like every document made without a table.
  static TXmlNameTable* table = [] {
    auto* t = new TXmlNameTable(4096);
    t->AddRef();
    return t;
  }();
  return *table;
}

Ptr<IXmlNameTable> NewXmlNameTable(int32_t bucketCount) { return new TXmlNameTable(bucketCount); }

Ptr<IXmlNameTable> DefaultNameTable() { return &StoreNameTable(); }

TXmlNameTable* NameTableOf(IXmlNameTable* table) {
  auto* object = table ? dynamic_cast<TXmlNameTable*>(table->GetObject()) : nullptr;
  if (table && !object) throw plat::EInvalidCast("Invalid class typecast");
  return object;
}

}  // namespace xml
