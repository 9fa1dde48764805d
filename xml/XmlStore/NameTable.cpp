// The name table: names interned as 32-bit ids, found through hash buckets.
#include "platform/core/Exceptions.h"
#include "xml/XmlStore/Nodes.h"

#include <algorithm>
#include <cstring>

#include "xml/XmlStore/BinaryXml.h"
#include "xml/XmlStore/XmlName.h"

namespace xml {

namespace {

constexpr std::string_view kBuiltInNames[] = {"#text", "#cdata-section", "#comment", "#document", "xml"};


}  // namespace

uint32_t NameHash(std::string_view name) {
  // Four bytes a step: h * 33^4 + b0 * 33^3 + b1 * 33^2 + b2 * 33 + b3 is
  // four single steps, with one multiplication in the chain instead of four.
  const auto* p = reinterpret_cast<const unsigned char*>(name.data());
  size_t left = name.size();
  uint32_t h = 0;
  for (; left >= 4; p += 4, left -= 4) h = h * 1185921u + p[0] * 35937u + p[1] * 1089u + p[2] * 33u + p[3];
  for (; left > 0; ++p, --left) h = h * 33 + *p;
  return h;
}

// The index's own hash, eight bytes at a step; NameHash, which the stored
// buckets follow, is made from the names only when buckets are asked for.
uint32_t TXmlNameTable::HashOf(std::string_view name) {
  uint64_t h = name.size() * 0x9E3779B97F4A7C15u;
  const char* p = name.data();
  size_t left = name.size();
  for (; left >= 8; p += 8, left -= 8) {
    uint64_t word;
    std::memcpy(&word, p, 8);
    h = (h ^ word) * 0xBF58476D1CE4E5B9u;
    h ^= h >> 31;
  }
  if (left > 0) {
    // The last bytes as a word with zeros above them: the name's last eight
    // bytes shifted down when it has eight, else byte by byte.
    uint64_t word = 0;
    if (name.size() >= 8) {
      std::memcpy(&word, p + left - 8, 8);
      word >>= 8 * (8 - left);
    } else {
      for (size_t i = 0; i < left; ++i) word |= uint64_t{static_cast<unsigned char>(p[i])} << (8 * i);
    }
    h = (h ^ word) * 0x94D049BB133111EBu;
    h ^= h >> 29;
  }
  return static_cast<uint32_t>(h ^ (h >> 32));
}

void TXmlNameTable::Reset(int32_t bucketCount) {
  text_.clear();
  offsets_.assign(1, 0);
  isXmlName_.clear();
  SetBucketCount(bucketCount);
  index_.assign(16, Slot{-1, 0, 0, 0});
  for (std::string_view name : kBuiltInNames) GetID(name);
}

void TXmlNameTable::Reserve(int32_t count) {
  size_t size = index_.size();
  while (static_cast<size_t>(count) * 2 > size) size *= 2;
  if (size != index_.size()) Rehash(size);
  offsets_.reserve(static_cast<size_t>(count) + 1);
  isXmlName_.reserve(static_cast<size_t>(count));
}

void TXmlNameTable::GrowIndex() { Rehash(index_.size() * 2); }

void TXmlNameTable::Rehash(size_t size) {
  std::vector<Slot> old = std::move(index_);
  index_.assign(size, Slot{-1, 0, 0, 0});
  const size_t mask = index_.size() - 1;
  for (const Slot& slot : old) {
    if (slot.id < 0) continue;
    size_t at = slot.hash & mask;
    while (index_[at].id >= 0) at = (at + 1) & mask;
    index_[at] = slot;
  }
}


void TXmlNameTable::SetBucketCount(int32_t bucketCount) { bucketCount_ = std::clamp(bucketCount, 1, kMaxNameBuckets); }

int32_t TXmlNameTable::GetID(std::string_view name, uint32_t hash) {
  const size_t mask = index_.size() - 1;
  size_t at = hash & mask;
  for (; index_[at].id >= 0; at = (at + 1) & mask) {
    const Slot& slot = index_[at];
    if (slot.hash == hash && slot.size == name.size() &&
        std::memcmp(text_.data() + slot.offset, name.data(), name.size()) == 0) {
      return slot.id;
    }
  }
  const auto id = Count();
  const auto offset = static_cast<uint32_t>(text_.size());
  text_.append(name);
  offsets_.push_back(static_cast<uint32_t>(text_.size()));
  isXmlName_.push_back(IsXmlName(name));
  index_[at] = Slot{id, hash, offset, static_cast<uint32_t>(name.size())};
  if (isXmlName_.size() * 2 > index_.size()) GrowIndex();
  return id;
}

void TXmlNameTable::FailNotXmlName(int32_t id) const { xml::FailNotXmlName(NameOf(id)); }

TXmlNameTable::BucketLists TXmlNameTable::Buckets() const {
  BucketLists lists;
  lists.offsets.assign(static_cast<size_t>(bucketCount_) + 1, 0);
  const auto buckets = static_cast<uint32_t>(bucketCount_);
  std::vector<uint32_t> bucketOf(static_cast<size_t>(Count()));
  for (int32_t id = 0; id < Count(); ++id) bucketOf[static_cast<size_t>(id)] = NameHash(NameOf(id)) % buckets;
  for (uint32_t bucket : bucketOf) ++lists.offsets[bucket + 1];
  for (size_t b = 1; b < lists.offsets.size(); ++b) lists.offsets[b] += lists.offsets[b - 1];
  lists.ids.resize(bucketOf.size());
  std::vector<int32_t> fill(lists.offsets.begin(), lists.offsets.end() - 1);
  for (size_t id = 0; id < bucketOf.size(); ++id) {
    lists.ids[static_cast<size_t>(fill[bucketOf[id]]++)] = static_cast<int32_t>(id);
  }
  return lists;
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
