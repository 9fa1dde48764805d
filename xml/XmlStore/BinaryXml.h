// The binary XML encoding: signature, options, the name table and the node
// tree with typed values. Readers check every count, id and length against
// the table and the bytes that remain, so a damaged file gives a read error.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Variant.h"
#include "platform/io/Stream.h"
#include "xml/XmlStore/Value.h"

namespace xml {

class TXmlNameTable;
class TXmlNode;
class TXmlNodeList;
class TXmlArena;

// Bucket counts above this are refused when reading and never made.
inline constexpr int32_t kMaxNameBuckets = 1 << 20;

// Readers serve requests from a window of bytes in memory: the whole string,
// or the current block of a stream.
class TBinXmlReader {
 public:
  TBinXmlReader(const TBinXmlReader&) = delete;
  TBinXmlReader& operator=(const TBinXmlReader&) = delete;
  virtual ~TBinXmlReader() = default;

  // Raises "Ошибка чтения данных." when fewer bytes remain.
  void Read(void* buffer, size_t count) {
    if (count <= static_cast<size_t>(end_ - cur_)) {
      std::memcpy(buffer, cur_, count);
      cur_ += count;
      return;
    }
    ReadSlow(buffer, count);
  }
  uint8_t ReadByte() {
    if (cur_ != end_) return *cur_++;
    uint8_t byte;
    ReadSlow(&byte, 1);
    return byte;
  }
  // One byte below 0x80; 0xFF and four bytes; else two bytes, big-endian.
  // Read inline while the window holds the longest form.
  int32_t ReadCompactInt() {
    if (end_ - cur_ < 5) [[unlikely]]
      return ReadCompactIntAtWindowEnd();
    const uint8_t first = *cur_;
    if (first < 0x80) {
      cur_ += 1;
      return first;
    }
    if (first != 0xFF) {
      cur_ += 2;
      return ((first & 0x7F) << 8) | cur_[-1];
    }
    int32_t value;
    std::memcpy(&value, cur_ + 1, sizeof value);
    cur_ += 5;
    return value;
  }
  std::string ReadText(size_t count);
  // When the window holds `count` bytes, reads them as `view` (valid until
  // the next read); otherwise reads nothing.
  bool ReadViewInWindow(size_t count, std::string_view& view) {
    if (count > static_cast<size_t>(end_ - cur_)) return false;
    view = std::string_view(reinterpret_cast<const char*>(cur_), count);
    cur_ += count;
    return true;
  }
  // `count` bytes: in the window when they lie there whole (valid until the
  // next read), else copied into `scratch`.
  std::string_view ReadView(size_t count, std::string& scratch) {
    std::string_view view;
    if (ReadViewInWindow(count, view)) [[likely]]
      return view;
    return ReadViewSlow(count, scratch);
  }
  // Bytes not read yet; every count in the file is checked against it.
  uint64_t Remaining() const { return static_cast<uint64_t>(end_ - cur_) + pending_; }
  int32_t Options() const { return options_; }

 protected:
  TBinXmlReader() = default;
  // `pending` bytes follow the window.
  void SetWindow(const uint8_t* begin, const uint8_t* end, uint64_t pending) {
    cur_ = begin;
    end_ = end;
    pending_ = pending;
  }
  uint64_t Pending() const { return pending_; }
  void ReadOptions();
  // Makes the next block the window; called only while Pending() > 0.
  virtual void NextWindow() {}

 private:
  void ReadSlow(void* buffer, size_t count);
  std::string_view ReadViewSlow(size_t count, std::string& scratch);
  int32_t ReadCompactIntAtWindowEnd();

  const uint8_t* cur_ = nullptr;
  const uint8_t* end_ = nullptr;
  uint64_t pending_ = 0;
  int32_t options_ = 0;
};

class TStrXmlReader final : public TBinXmlReader {
 public:
  // Skips the 14 bytes of the signature unchecked, then reads the options.
  explicit TStrXmlReader(const std::string& text);
};

class TStmXmlReader final : public TBinXmlReader {
 public:
  // The stream stands after the signature; the options are read at once.
  TStmXmlReader(plat::TStream& stream, size_t bufferSize = 65536);

 protected:
  void NextWindow() override;

 private:
  plat::TStream& stream_;
  std::vector<uint8_t> buffer_;
};

// Writers gather the bytes in a buffer and hand it on when it is full.
class TBinXmlWriter {
 public:
  TBinXmlWriter(const TBinXmlWriter&) = delete;
  TBinXmlWriter& operator=(const TBinXmlWriter&) = delete;
  virtual ~TBinXmlWriter() = default;

  void Write(const void* data, size_t count) {
    if (count <= static_cast<size_t>(end_ - cur_)) [[likely]] {
      std::memcpy(cur_, data, count);
      cur_ += count;
      return;
    }
    WriteSlow(data, count);
  }
  // Hands the buffered bytes on; call once the document is written.
  void Flush();

 protected:
  explicit TBinXmlWriter(size_t bufferSize);
  // Writes the signature and the options word.
  void WriteHeader(int32_t options);
  virtual void WriteOut(const void* data, size_t count) = 0;

 private:
  void WriteSlow(const void* data, size_t count);

  std::vector<uint8_t> buffer_;
  uint8_t* cur_ = nullptr;
  uint8_t* end_ = nullptr;
};

class TStrXmlWriter final : public TBinXmlWriter {
 public:
  // Room for `sizeHint` bytes of output is made at once.
  explicit TStrXmlWriter(int32_t options, size_t sizeHint = 0);
  // Everything written, the buffered bytes included.
  std::string& Text();

 protected:
  void WriteOut(const void* data, size_t count) override { text_.append(static_cast<const char*>(data), count); }

 private:
  std::string text_;
};

class TStmXmlWriter final : public TBinXmlWriter {
 public:
  TStmXmlWriter(plat::TStream& stream, size_t bufferSize, int32_t options);

 protected:
  void WriteOut(const void* data, size_t count) override { stream_.WriteBuffer(data, count); }

 private:
  plat::TStream& stream_;
};

inline int32_t ReadCompactInt(TBinXmlReader& reader) { return reader.ReadCompactInt(); }
std::string ReadBinaryString(TBinXmlReader& reader);
std::u16string ReadBinaryWideString(TBinXmlReader& reader);
plat::Variant ReadTypedValue(TBinXmlReader& reader);
// Reads a stored table into `table`, replacing its names and buckets.
void ReadNameTable(TBinXmlReader& reader, TXmlNameTable& table);
void ReadBinaryNodeBody(TBinXmlReader& reader, TXmlNode& node, int depth = 0);
// Reads `count` child records into the child list of `parent`.
void ReadBinaryNodes(TBinXmlReader& reader, TXmlNode& parent, int32_t count, int depth);

// The same as ReadCompactInt reads.
inline void WriteCompactInt(TBinXmlWriter& writer, int32_t value) {
  if (value >= 0 && value <= 127) {
    const auto byte = static_cast<uint8_t>(value);
    writer.Write(&byte, 1);
  } else if (value >= 128 && value <= 0x7EFF) {
    const uint8_t bytes[2] = {static_cast<uint8_t>((value >> 8) | 0x80), static_cast<uint8_t>(value & 0xFF)};
    writer.Write(bytes, 2);
  } else {
    uint8_t bytes[5] = {0xFF};
    std::memcpy(bytes + 1, &value, sizeof value);
    writer.Write(bytes, sizeof bytes);
  }
}
void WriteBinaryString(TBinXmlWriter& writer, std::string_view text);
void WriteBinaryWideString(TBinXmlWriter& writer, const std::u16string& text);
void WriteTypedValue(TBinXmlWriter& writer, const plat::Variant& value);
void WriteTypedValue(TBinXmlWriter& writer, const TXmlValue& value);
void WriteNameTable(TBinXmlWriter& writer, const TXmlNameTable& table);
void WriteBinaryNodeBody(TBinXmlWriter& writer, TXmlNode& node);
// About the bytes WriteNameTable and WriteBinaryNodeBody write for `node`
// and its table, rather more than fewer, so that the output grows once.
size_t BinarySizeHint(TXmlNode& node);
void WriteBinaryNodes(TBinXmlWriter& writer, TXmlNode& parent);

}  // namespace xml
