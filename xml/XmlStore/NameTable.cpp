// The name table: names interned as 32-bit ids, found through hash buckets.
#include "platform/core/Exceptions.h"
#include "xml/XmlStore/Nodes.h"

namespace xml {

namespace {

constexpr std::string_view kBuiltInNames[] = {"#text", "#cdata-section", "#comment", "#document", "xml"};

const std::string kNoName;

}  // namespace

uint32_t NameHash(std::string_view name) {
  uint32_t h = 0;
  for (unsigned char b : name) h = h * 33 + b;
  return h;
}

TXmlNameTable::TXmlNameTable(int32_t bucketCount)
    : buckets_(static_cast<size_t>(bucketCount > 0 ? bucketCount : 1)) {
  for (std::string_view name : kBuiltInNames) GetID(name);
}

int32_t TXmlNameTable::GetID(std::string_view name) {
  if (name.empty()) return -1;
  auto& bucket = buckets_[NameHash(name) % buckets_.size()];
  for (int32_t id : bucket) {
    if (names_[static_cast<size_t>(id)] == name) return id;
  }
  const auto id = static_cast<int32_t>(names_.size());
  names_.emplace_back(name);
  bucket.push_back(id);
  return id;
}

const std::string& TXmlNameTable::NameOf(int32_t id) const {
  if (id < 0 || static_cast<size_t>(id) >= names_.size()) return kNoName;
  return names_[static_cast<size_t>(id)];
}

void TXmlNameTable::Assign(std::vector<std::string> names, std::vector<std::vector<int32_t>> buckets) {
  names_ = std::move(names);
  buckets_ = std::move(buckets);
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
