// Writing binary XML through a 64 KB buffer.
#include <algorithm>
#include <cstring>

#include "xml/XmlStore.h"
#include "xml/XmlStore/BinaryXml.h"
#include "xml/XmlStore/Errors.h"
#include "xml/XmlStore/Nodes.h"

namespace xml {

using plat::Variant;

namespace {

// Copies the value's bytes as they lie in memory, so each multi-byte field is written in the
// machine's byte order, sizeof(T) bytes long.
template <class T>
void WriteFixed(TBinXmlWriter& writer, T value) {
  writer.Write(&value, sizeof value);
}

}  // namespace

// The buffer has at least one byte, so a size of 0 becomes 1. This keeps cur_ and end_ apart, and
// Write's fast path can then accept small requests.
TBinXmlWriter::TBinXmlWriter(size_t bufferSize) : buffer_(std::max<size_t>(bufferSize, 1)) {
  cur_ = buffer_.data();
  end_ = cur_ + buffer_.size();
}

// Reached only when the request does not fit in the space left. Buffered bytes go out first so
// output stays in order. A request at least as large as the whole buffer then goes straight to
// WriteOut. Anything smaller now fits in the emptied buffer. Example: with a 7-byte buffer holding
// 3 bytes, a 6-byte write flushes the 3 bytes and is buffered, while a 10-byte write flushes them
// and goes out directly.
void TBinXmlWriter::WriteSlow(const void* data, size_t count) {
  Flush();
  if (count >= buffer_.size()) return WriteOut(data, count);
  std::memcpy(cur_, data, count);
  cur_ += count;
}

// An empty buffer makes no WriteOut call, so calling Flush again does nothing.
void TBinXmlWriter::Flush() {
  if (cur_ == buffer_.data()) return;
  WriteOut(buffer_.data(), static_cast<size_t>(cur_ - buffer_.data()));
  cur_ = buffer_.data();
}

// The header is the signature followed by the 4-byte options word in machine byte order, 18 bytes
// in all given the 14-byte signature.
void TBinXmlWriter::WriteHeader(int32_t options) {
  Write(BinaryXmlSignature.data(), BinaryXmlSignature.size());
  WriteFixed(*this, options);
}

// Reserving sizeHint lets the appends in WriteOut fill the string without regrowing. The header is
// written at construction, so Text always starts with it.
TStrXmlWriter::TStrXmlWriter(int32_t options, size_t sizeHint) : TBinXmlWriter(65536) {
  text_.reserve(sizeHint);
  WriteHeader(options);
}

// Flushes first so that the returned string includes what is still buffered. The reference points
// into this writer, and later writes append to the same string.
std::string& TStrXmlWriter::Text() {
  Flush();
  return text_;
}

// The header only reaches the stream when the buffer fills or Flush is called. The destructor does
// not flush, so the caller must call Flush.
TStmXmlWriter::TStmXmlWriter(plat::TStream& stream, size_t bufferSize, int32_t options)
    : TBinXmlWriter(bufferSize), stream_(stream) {
  WriteHeader(options);
}

// The length comes first as a compact integer, followed by the raw bytes with no terminator. An
// empty string is the single byte 0.
void WriteBinaryString(TBinXmlWriter& writer, std::string_view text) {
  WriteCompactInt(writer, static_cast<int32_t>(text.size()));
  if (!text.empty()) writer.Write(text.data(), text.size());
}

// The count is in UTF-16 code units, and each unit takes two bytes in machine order. A six-unit
// string takes 1 + 12 bytes.
void WriteBinaryWideString(TBinXmlWriter& writer, const std::u16string& text) {
  WriteCompactInt(writer, static_cast<int32_t>(text.size()));
  for (char16_t unit : text) WriteFixed(writer, static_cast<uint16_t>(unit));
}

namespace {

// The fixed-size payload of a number, date, Boolean or Currency, from the
// 64-bit integer or the double it is held in; empty and null have none.
void WriteScalarPayload(TBinXmlWriter& writer, uint16_t type, int64_t integer, double real) {
  // Field widths by type: Smallint 2, Integer 4, Single 4, Double and Date 8, Currency 8 (its
  // scaled integer), Boolean 2, ShortInt 1, Byte 1, Word 2, LongWord 4 and Int64 8. Integers are
  // narrowed to their width, and any non-zero integer counts as a true Boolean.
  switch (type) {
    case plat::varSmallint: return WriteFixed(writer, static_cast<int16_t>(integer));
    case plat::varInteger: return WriteFixed(writer, static_cast<int32_t>(integer));
    case plat::varSingle: return WriteFixed(writer, static_cast<float>(real));
    case plat::varDouble:
    case plat::varDate: return WriteFixed(writer, real);
    case plat::varCurrency: return WriteFixed(writer, integer);
    case plat::varBoolean: return WriteFixed(writer, static_cast<uint16_t>(integer != 0 ? 0xFFFF : 0));
    case plat::varShortInt: return WriteFixed(writer, static_cast<int8_t>(integer));
    case plat::varByte: return WriteFixed(writer, static_cast<uint8_t>(integer));
    case plat::varWord: return WriteFixed(writer, static_cast<uint16_t>(integer));
    case plat::varLongWord: return WriteFixed(writer, static_cast<uint32_t>(integer));
    case plat::varInt64: return WriteFixed(writer, integer);
    default: return;
  }
}

}  // namespace

void WriteTypedValue(TBinXmlWriter& writer, const Variant& value) {
  const uint16_t type = value.Type();
  // The type is checked before its code is written, so a refused value adds no bytes of its own.
  // Bytes already written for earlier nodes stay in the buffer.
  switch (type) {
    case plat::varEmpty:
    case plat::varNull:
    case plat::varSmallint:
    case plat::varInteger:
    case plat::varSingle:
    case plat::varDouble:
    case plat::varDate:
    case plat::varCurrency:
    case plat::varOleStr:
    case plat::varBoolean:
    case plat::varShortInt:
    case plat::varByte:
    case plat::varWord:
    case plat::varLongWord:
    case plat::varInt64:
    case plat::varString:
    case plat::varByteArray:
      break;
    default:
      Fail("Ошибка записи значения: некорректный тип.");
  }
  WriteCompactInt(writer, type);
  switch (type) {
    case plat::varEmpty:
    case plat::varNull: return;
    case plat::varSingle:
    case plat::varDouble:
    // Floating types come from the raw double, with a zero integer that is not used.
    case plat::varDate: return WriteScalarPayload(writer, type, 0, value.AsRawFloat());
    case plat::varCurrency: return WriteScalarPayload(writer, type, value.AsRawCurrency().scaled, 0);
    case plat::varOleStr: return WriteBinaryWideString(writer, value.AsRawWide());
    case plat::varString: return WriteBinaryString(writer, value.AsRawAnsi());
    // The byte count comes first. An empty array writes only the count 0.
    case plat::varByteArray: {
      const auto& bytes = value.AsRawBytes();
      WriteCompactInt(writer, static_cast<int32_t>(bytes.size()));
      if (!bytes.empty()) writer.Write(bytes.data(), bytes.size());
      return;
    }
    default: return WriteScalarPayload(writer, type, value.AsRawInteger(), 0);  // the integer codes and Booleans
  }
}

// Text values are written as varString straight from their view, with no Variant built. Values not
// held in place go through ToVariant and so meet the type check of the overload above.
void WriteTypedValue(TBinXmlWriter& writer, const TXmlValue& value) {
  if (value.IsText()) {
    WriteCompactInt(writer, plat::varString);
    return WriteBinaryString(writer, value.TextView());
  }
  if (!value.IsInPlace()) return WriteTypedValue(writer, value.ToVariant());
  // Every type held in place is one the format has.
  const uint16_t type = value.Type();
  WriteCompactInt(writer, type);
  WriteScalarPayload(writer, type, value.IntegerPayload(), value.FloatPayload());
}

// Names are written in id order, so a name's position is its id. Next come the bucket count and
// the number of non-empty buckets. Each non-empty bucket follows in ascending order as its index,
// its size and its ids in fixed width. Empty buckets are left out completely.
void WriteNameTable(TBinXmlWriter& writer, const TXmlNameTable& table) {
  WriteCompactInt(writer, table.Count());
  for (int32_t id = 0; id < table.Count(); ++id) WriteBinaryString(writer, table.NameOf(id));
  WriteCompactInt(writer, table.BucketCount());
  const TXmlNameTable::BucketLists buckets = table.Buckets();
  int32_t used = 0;
  // The count of used buckets has to be written before the bucket entries, so it takes its own
  // pass.
  for (int32_t b = 0; b < table.BucketCount(); ++b) used += buckets.Size(b) > 0 ? 1 : 0;
  WriteCompactInt(writer, used);
  for (int32_t b = 0; b < table.BucketCount(); ++b) {
    if (buckets.Size(b) == 0) continue;
    WriteCompactInt(writer, b);
    WriteCompactInt(writer, static_cast<int32_t>(buckets.Size(b)));
    // The table stores all buckets' ids in one array. The ids of bucket b run from offsets[b] up
    // to offsets[b + 1].
    for (int32_t at = buckets.offsets[b]; at < buckets.offsets[b + 1]; ++at) WriteFixed(writer, buckets.ids[at]);
  }
}

// Both counts are written before the records they count. With no child list the child count is 0
// and WriteBinaryNodes writes nothing.
void WriteBinaryNodeBody(TBinXmlWriter& writer, TXmlNode& node) {
  WriteCompactInt(writer, static_cast<int32_t>(node.Attributes().size()));
  for (const auto& attr : node.Attributes()) {
    WriteCompactInt(writer, attr.nameId);
    WriteTypedValue(writer, attr.value);
  }
  WriteCompactInt(writer, node.Children() ? node.Children()->Size() : 0);
  WriteBinaryNodes(writer, node);
}

// Each child record starts with a one-byte node type. Any other type throws, and the bytes of
// earlier siblings stay written.
void WriteBinaryNodes(TBinXmlWriter& writer, TXmlNode& parent) {
  TXmlNodeList* children = parent.Children();
  if (!children) return;
  for (int32_t i = 0; i < children->Size(); ++i) {
    TXmlNode& child = *children->At(i);
    const int32_t type = child.NodeType();
    switch (type) {
      case NODE_ELEMENT: {
        auto& element = static_cast<TXmlElement&>(child);
        WriteFixed(writer, static_cast<uint8_t>(type));
        WriteCompactInt(writer, element.NodeNameID());
        // An element with child items gets an empty value in place of its own one, so after
        // loading it has no own text.
        if (element.HasChildItems()) {
          WriteTypedValue(writer, Variant());
        } else {
          WriteTypedValue(writer, element.OwnValue());
        }
        WriteBinaryNodeBody(writer, element);
        break;
      }
      case NODE_TEXT:
        WriteFixed(writer, static_cast<uint8_t>(type));
        WriteTypedValue(writer, static_cast<TXmlText&>(child).Value());
        break;
      case NODE_CDATA_SECTION:
      case NODE_COMMENT:
        WriteFixed(writer, static_cast<uint8_t>(type));
        WriteBinaryString(writer, static_cast<TXmlCharacterData&>(child).Data());
        break;
      case NODE_PROCESSING_INSTRUCTION:
        WriteFixed(writer, static_cast<uint8_t>(type));
        WriteCompactInt(writer, child.NodeNameID());
        WriteBinaryString(writer, static_cast<TXmlProcessingInstruction&>(child).Data());
        // A processing instruction also carries a body, attributes and children, written as for an
        // element.
        WriteBinaryNodeBody(writer, child);
        break;
      default:
        Fail("Ошибка записи двоичного XML: некорректный тип узла");
    }
  }
}

namespace {

// Uses the same ranges as WriteCompactInt: 0 to 127 takes 1 byte, 128 to 0x7EFF takes 2, and
// anything else, negatives included, takes 5.
size_t CompactIntSize(int32_t value) {
  if (value >= 0 && value <= 127) return 1;
  return value >= 128 && value <= 0x7EFF ? 2 : 5;
}

size_t StringSize(size_t size) { return CompactIntSize(static_cast<int32_t>(size)) + size; }

// Texts exactly; anything else as the type code and eight bytes, the most a
// number takes.
size_t ValueSizeHint(const TXmlValue& value) { return value.IsText() ? 1 + StringSize(value.TextView().size()) : 9; }

size_t NameTableSizeHint(const TXmlNameTable& table) {
  // The three counts; each name, and its id in a bucket; each used bucket's
  // index and size.
  size_t size = 15;
  for (int32_t id = 0; id < table.Count(); ++id) size += StringSize(table.NameOf(id).size()) + 4;
  return size + static_cast<size_t>(std::min(table.BucketCount(), table.Count())) * 10;
}

// What WriteBinaryNodeBody writes.
size_t BodySizeHint(TXmlNode& node) {
  // Mirrors WriteBinaryNodeBody. An element's own value is counted even when the writer would
  // store an empty value, which only makes the hint larger.
  size_t size = 10;  // the attribute and child counts
  for (const auto& attr : node.Attributes()) size += CompactIntSize(attr.nameId) + ValueSizeHint(attr.value);
  TXmlNodeList* children = node.Children();
  if (!children) return size;
  for (int32_t i = 0; i < children->Size(); ++i) {
    TXmlNode& child = *children->At(i);
    size += 1;  // the node type
    switch (child.NodeType()) {
      case NODE_ELEMENT:
        size += CompactIntSize(child.NodeNameID()) + ValueSizeHint(static_cast<TXmlElement&>(child).OwnValue()) +
                BodySizeHint(child);
        break;
      case NODE_TEXT:
        size += ValueSizeHint(static_cast<TXmlText&>(child).Value());
        break;
      case NODE_CDATA_SECTION:
      case NODE_COMMENT:
        size += StringSize(static_cast<TXmlCharacterData&>(child).Data().size());
        break;
      case NODE_PROCESSING_INSTRUCTION:
        size += CompactIntSize(child.NodeNameID()) +
                StringSize(static_cast<TXmlProcessingInstruction&>(child).Data().size()) + BodySizeHint(child);
        break;
      default:
        break;
    }
  }
  return size;
}

}  // namespace

// Adds the 18-byte header to the table and body estimates. The tests require the hint to be at
// least the real size and at most a quarter above it for a mixed document.
size_t BinarySizeHint(TXmlNode& node) {
  return BinaryXmlSignature.size() + sizeof(int32_t) + NameTableSizeHint(node.Names()) + BodySizeHint(node);
}

}  // namespace xml
