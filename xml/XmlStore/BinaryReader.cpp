// Reading binary XML. Every count, length and id from the file is checked
// against the bytes that remain and the file's own name table before it is
// used, so damaged input gives the read error instead of a crash or a huge
// allocation.
#include <cstring>
#include <string_view>

#include "xml/XmlStore/BinaryXml.h"
#include "xml/XmlStore/Document.h"
#include "xml/XmlStore/Errors.h"
#include "xml/XmlStore/TextReader.h"

namespace xml {

using plat::Variant;

namespace {

[[noreturn, gnu::cold]] void FailRead() { Fail("Ошибка чтения данных."); }

// A count from the file whose items take at least `minBytes` bytes each.
int32_t ReadCount(TBinXmlReader& reader, uint64_t minBytes) {
  const int32_t count = ReadCompactInt(reader);
  if (count < 0 || static_cast<uint64_t>(count) * minBytes > reader.Remaining()) FailRead();
  return count;
}

int32_t ReadNameId(TBinXmlReader& reader, const TXmlNameTable& names) {
  const int32_t id = ReadCompactInt(reader);
  if (id < 0 || id >= names.Count()) FailRead();
  return id;
}

// The id of an element, attribute or instruction name: one the text reader
// reads, so that the document can be written as text and read back.
int32_t ReadXmlNameId(TBinXmlReader& reader, const TXmlNameTable& names) {
  const int32_t id = ReadNameId(reader, names);
  names.RequireXmlNameId(id);
  return id;
}

template <class T>
T ReadFixed(TBinXmlReader& reader) {
  T value;
  reader.Read(&value, sizeof value);
  return value;
}

}  // namespace

void TBinXmlReader::ReadSlow(void* buffer, size_t count) {
  if (count > Remaining()) FailRead();
  auto* out = static_cast<uint8_t*>(buffer);
  for (;;) {
    const size_t part = std::min(count, static_cast<size_t>(end_ - cur_));
    if (part > 0) {
      std::memcpy(out, cur_, part);
      cur_ += part;
      out += part;
      count -= part;
    }
    if (count == 0) return;
    NextWindow();
  }
}

std::string TBinXmlReader::ReadText(size_t count) {
  if (count <= static_cast<size_t>(end_ - cur_)) {
    std::string text(reinterpret_cast<const char*>(cur_), count);
    cur_ += count;
    return text;
  }
  std::string text(count, '\0');
  ReadSlow(text.data(), count);
  return text;
}

std::string_view TBinXmlReader::ReadViewSlow(size_t count, std::string& scratch) {
  scratch.resize(count);
  ReadSlow(scratch.data(), count);
  return scratch;
}

int32_t TBinXmlReader::ReadCompactIntAtWindowEnd() {
  const uint8_t first = ReadByte();
  if (first < 0x80) return first;
  if (first == 0xFF) {
    int32_t value;
    Read(&value, sizeof value);
    return value;
  }
  return ((first & 0x7F) << 8) | ReadByte();
}

void TBinXmlReader::ReadOptions() { options_ = ReadFixed<int32_t>(*this); }

TStrXmlReader::TStrXmlReader(const std::string& text) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  SetWindow(bytes + std::min<size_t>(text.size(), 14), bytes + text.size(), 0);
  ReadOptions();
}

TStmXmlReader::TStmXmlReader(plat::TStream& stream, size_t bufferSize)
    : stream_(stream), buffer_(bufferSize > 0 ? bufferSize : 1) {
  const int64_t left = stream.Size() - stream.Position();
  SetWindow(nullptr, nullptr, left > 0 ? static_cast<uint64_t>(left) : 0);
  ReadOptions();
}

void TStmXmlReader::NextWindow() {
  const size_t want = static_cast<size_t>(std::min<uint64_t>(Pending(), buffer_.size()));
  stream_.ReadBuffer(buffer_.data(), want);
  SetWindow(buffer_.data(), buffer_.data() + want, Pending() - want);
}

namespace {

[[noreturn, gnu::cold]] void FailLength(int32_t length) {
  Fail("Ошибка чтения данных.\r\nLength = ", std::to_string(length));
}

// A string's length, checked against the bytes that remain.
size_t ReadStringLength(TBinXmlReader& reader) {
  const int32_t length = ReadCompactInt(reader);
  if (length < 0 || static_cast<uint64_t>(length) > reader.Remaining()) FailLength(length);
  return static_cast<size_t>(length);
}

}  // namespace

std::string ReadBinaryString(TBinXmlReader& reader) {
  const size_t length = ReadStringLength(reader);
  return length == 0 ? std::string() : reader.ReadText(length);
}

std::u16string ReadBinaryWideString(TBinXmlReader& reader) {
  const int32_t length = ReadCount(reader, 2);
  std::u16string text(static_cast<size_t>(length), u'\0');
  for (auto& unit : text) unit = static_cast<char16_t>(ReadFixed<uint16_t>(reader));
  return text;
}

namespace {

Variant ReadPayload(TBinXmlReader& reader, int32_t type) {
  switch (type) {
    case plat::varEmpty: return Variant();
    case plat::varNull: return Variant::Null();
    case plat::varSmallint: return Variant::FromSmallint(ReadFixed<int16_t>(reader));
    case plat::varInteger: return Variant::FromInteger(ReadFixed<int32_t>(reader));
    case plat::varSingle: return Variant::FromSingle(ReadFixed<float>(reader));
    case plat::varDouble: return Variant::FromDouble(ReadFixed<double>(reader));
    case plat::varCurrency: return Variant::FromCurrency(plat::Currency{ReadFixed<int64_t>(reader)});
    case plat::varDate: return Variant::FromDate(ReadFixed<double>(reader));
    case plat::varOleStr: return Variant::FromOleStr(ReadBinaryWideString(reader));
    case plat::varBoolean: return Variant::FromBoolean(ReadFixed<uint16_t>(reader) != 0);
    case plat::varShortInt: return Variant::FromShortInt(ReadFixed<int8_t>(reader));
    case plat::varByte: return Variant::FromByte(ReadFixed<uint8_t>(reader));
    case plat::varWord: return Variant::FromWord(ReadFixed<uint16_t>(reader));
    case plat::varLongWord: return Variant::FromLongWord(ReadFixed<uint32_t>(reader));
    case plat::varInt64: return Variant::FromInt64(ReadFixed<int64_t>(reader));
    case plat::varString: return Variant::FromAnsi(ReadBinaryString(reader));
    case plat::varByteArray: {
      std::vector<uint8_t> bytes(static_cast<size_t>(ReadCount(reader, 1)));
      if (!bytes.empty()) reader.Read(bytes.data(), bytes.size());
      return Variant::FromBytes(std::move(bytes));
    }
    default:
      Fail("Ошибка чтения значения: некорректный тип.");
  }
}

}  // namespace

Variant ReadTypedValue(TBinXmlReader& reader) { return ReadPayload(reader, ReadCompactInt(reader)); }

namespace {

// The rarer paths of ReadValue, kept out of it so that it stays small.
[[gnu::noinline]] TXmlValue ReadTextAcrossWindows(TBinXmlReader& reader, size_t length, TXmlArena* arena) {
  return TXmlValue::FromText(reader.ReadText(length), arena);
}

[[gnu::noinline]] TXmlValue ReadOtherValue(TBinXmlReader& reader, int32_t type) {
  return TXmlValue::FromVariant(ReadPayload(reader, type));
}

// A typed value in the store's form. The usual types go straight from the
// file's bytes into the value, texts into the arena when one is given; the
// others through a Variant. Inlined into the loops that read attributes and
// nodes: a call per value was a sixth of a binary load.
[[gnu::always_inline]] inline TXmlValue ReadValue(TBinXmlReader& reader, TXmlArena* arena) {
  const int32_t type = ReadCompactInt(reader);
  const auto code = static_cast<uint16_t>(type);
  switch (type) {
    case plat::varString: {
      const size_t length = ReadStringLength(reader);
      std::string_view text;
      if (reader.ReadViewInWindow(length, text)) [[likely]]
        return TXmlValue::FromText(text, arena);
      return ReadTextAcrossWindows(reader, length, arena);
    }
    case plat::varSmallint: return TXmlValue::FromInteger(code, ReadFixed<int16_t>(reader));
    case plat::varInteger: return TXmlValue::FromInteger(code, ReadFixed<int32_t>(reader));
    case plat::varDouble:
    case plat::varDate: return TXmlValue::FromFloat(code, ReadFixed<double>(reader));
    case plat::varBoolean: return TXmlValue::FromInteger(code, ReadFixed<uint16_t>(reader) != 0 ? -1 : 0);
    case plat::varInt64: return TXmlValue::FromInteger(code, ReadFixed<int64_t>(reader));
    default: return ReadOtherValue(reader, type);
  }
}

// Registers the names of a stored table in id order, refusing one that does
// not get its expected id. A table of many names is far bigger than the
// cache, so each name's slot in the index is fetched a few names before the
// name is registered.
class NameRegistrar {
 public:
  explicit NameRegistrar(TXmlNameTable& table) : table_(table) {}

  void Add(std::string_view name) {
    if (added_ - registered_ == kAhead) RegisterOldest();
    Pending& pending = pending_[added_ % kAhead];
    pending.name.assign(name);
    if (!name.empty()) {
      pending.hash = TXmlNameTable::HashOf(name);
      table_.Prefetch(pending.hash);
    }
    ++added_;
  }
  void Finish() {
    while (registered_ < added_) RegisterOldest();
  }

 private:
  static constexpr int32_t kAhead = 8;
  struct Pending {
    std::string name;
    uint32_t hash = 0;
  };

  void RegisterOldest() {
    const Pending& pending = pending_[registered_ % kAhead];
    const int32_t id = pending.name.empty() ? -1 : table_.GetID(pending.name, pending.hash);
    if (id != registered_) FailRead();
    ++registered_;
  }

  TXmlNameTable& table_;
  Pending pending_[kAhead];
  int32_t added_ = 0;
  int32_t registered_ = 0;
};

}  // namespace

void ReadNameTable(TBinXmlReader& reader, TXmlNameTable& table) {
  // Registering the names in id order rebuilds the table; a stored table
  // that does not come out exactly so (built-in names first, each name once,
  // the same buckets) would break later lookups, so it is refused. A table
  // written by this store always passes.
  const int32_t nameCount = ReadCount(reader, 2);  // a length and at least one byte each
  table.Reset(1);
  table.Reserve(nameCount);
  NameRegistrar registrar(table);
  std::string scratch;
  try {
    for (int32_t id = 0; id < nameCount; ++id) registrar.Add(reader.ReadView(ReadStringLength(reader), scratch));
  } catch (...) {
    registrar.Finish();  // the names before the damage are registered, as in one pass
    throw;
  }
  registrar.Finish();
  if (table.Count() != nameCount) FailRead();
  const int32_t bucketCount = ReadCompactInt(reader);
  if (bucketCount < 1 || bucketCount > kMaxNameBuckets) FailRead();
  table.SetBucketCount(bucketCount);
  const TXmlNameTable::BucketLists buckets = table.Buckets();
  int32_t usedBuckets = 0;
  for (int32_t b = 0; b < bucketCount; ++b) usedBuckets += buckets.Size(b) > 0 ? 1 : 0;
  if (ReadCount(reader, 2) != usedBuckets) FailRead();
  int32_t previous = -1;
  for (int32_t i = 0; i < usedBuckets; ++i) {
    const int32_t index = ReadCompactInt(reader);
    if (index <= previous || index >= bucketCount) FailRead();
    previous = index;
    if (ReadCount(reader, 4) != static_cast<int32_t>(buckets.Size(index))) FailRead();
    for (int32_t at = buckets.offsets[index]; at < buckets.offsets[index + 1]; ++at) {
      if (ReadFixed<int32_t>(reader) != buckets.ids[at]) FailRead();
    }
  }
}

void ReadBinaryNodeBody(TBinXmlReader& reader, TXmlNode& node, int depth) {
  if (depth >= kMaxXmlNesting) Fail("Превышена допустимая глубина вложенности элементов");
  const TXmlNameTable& names = node.Names();
  const int32_t attrCount = ReadCount(reader, 2);
  node.RemoveAllAttrs();
  node.ReserveAttributes(static_cast<uint32_t>(attrCount));
  // An attribute stored twice is taken as the text reader takes one written
  // twice: it keeps its first place and the later value, so the document's
  // text reads back as it is. A bit per id modulo 64 spares the search.
  uint64_t seenIds = 0;
  for (int32_t i = 0; i < attrCount; ++i) {
    const int32_t id = ReadNameId(reader, names);
    TXmlValue value = ReadValue(reader, node.Arena());
    names.RequireXmlNameId(id);
    const uint64_t bit = uint64_t{1} << (static_cast<uint32_t>(id) & 63);
    if ((seenIds & bit) && node.FindAttr(id)) [[unlikely]]
      node.SetAttr(id, std::move(value));
    else
      node.AppendAttribute(id, std::move(value));
    seenIds |= bit;
  }
  const int32_t childCount = ReadCount(reader, 1);
  if (childCount > 0) ReadBinaryNodes(reader, node, childCount, depth);
}

void ReadBinaryNodes(TBinXmlReader& reader, TXmlNode& parent, int32_t count, int depth) {
  TXmlNameTable& names = parent.Names();
  TXmlArena* arena = parent.Arena();
  TXmlNodeList& list = parent.ChildList();
  list.Clear();
  list.Reserve(count);
  for (int32_t i = 0; i < count; ++i) {
    const auto type = ReadFixed<uint8_t>(reader);
    switch (type) {
      case NODE_ELEMENT: {
        Ptr<TXmlElement> element = TXmlNode::Make<TXmlElement>(arena, names, ReadXmlNameId(reader, names));
        list.Insert(element.get(), -1);
        element->SetOwnValue(ReadValue(reader, arena));
        ReadBinaryNodeBody(reader, *element, depth + 1);
        break;
      }
      case NODE_TEXT: {
        Ptr<TXmlText> text = TXmlNode::Make<TXmlText>(arena, names, TXmlValue());
        list.Insert(text.get(), -1);
        text->SetValue(ReadValue(reader, arena));
        break;
      }
      case NODE_CDATA_SECTION: {
        Ptr<TXmlCDATASection> section = TXmlNode::Make<TXmlCDATASection>(arena, names, ReadBinaryString(reader));
        list.Insert(section.get(), -1);
        break;
      }
      case NODE_COMMENT: {
        Ptr<TXmlComment> comment = TXmlNode::Make<TXmlComment>(arena, names, ReadBinaryString(reader));
        list.Insert(comment.get(), -1);
        break;
      }
      case NODE_PROCESSING_INSTRUCTION: {
        const int32_t target = ReadXmlNameId(reader, names);
        Ptr<TXmlProcessingInstruction> instruction =
            TXmlNode::Make<TXmlProcessingInstruction>(arena, names, target, ReadBinaryString(reader));
        list.Insert(instruction.get(), -1);
        ReadBinaryNodeBody(reader, *instruction, depth + 1);
        break;
      }
      default:
        Fail("Ошибка чтения двоичного XML: некорректный тип узла");
    }
  }
}

}  // namespace xml
