// The header stream and its column block. Reading parses and checks the
// whole stream first and changes the header only when all of it is sound:
// counts and string lengths must fit the bytes that are left, ordinals must
// name a member, and the positions must be a permutation of the columns.
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/io/Stream.h"
#include "tree/BaseLazyTree.h"
#include "tree/TreeHeader.h"

namespace lazytree {

namespace {

// Every parse failure ends here. The exception it throws is what makes the callers' catch blocks
// move the stream back to where reading began.
[[noreturn]] void Corrupt(const std::string& what) { throw plat::EReadError("Header stream is corrupt: " + what); }

// Reads little-endian values and never past the stream's end.
class TBoundedReader {
 public:
  explicit TBoundedReader(plat::TStream& stream) : stream_(stream) {
    // The count is taken once, from size minus position, and clamped at 0. Every read subtracts
    // from it, and every length check compares against it rather than asking the stream again. For
    // example, a size of 100 at position 40 leaves 60.
    remaining_ = std::max<int64_t>(0, stream.Size() - stream.Position());
  }
  int64_t Remaining() const { return remaining_; }
  int32_t Int(const char* what) {
    // The check comes before the read, so a stream with fewer than 4 bytes left throws instead of
    // reading past its end.
    Need(4, what);
    int32_t value = 0;
    // The four bytes are copied raw in host order, which is little-endian on Windows. WriteInt
    // writes the same layout.
    stream_.ReadBuffer(&value, 4);
    remaining_ -= 4;
    return value;
  }
  // An ordinal of an enumeration with `count` members.
  int32_t Ordinal(int32_t count, const char* what) {
    const int32_t value = Int(what);
    // A count of 4, for example, accepts 0 to 3; both -1 and 4 throw.
    if (value < 0 || value >= count) Corrupt(std::string(what) + " out of range");
    return value;
  }
  std::u16string Utf16(const char* what) {
    const int32_t length = Int(what);
    // The length counts UTF-16 units of 2 bytes each, so it is doubled in 64 bits, where the
    // product cannot overflow. With 10 bytes left after the length, a length of 6 needs 12 bytes
    // and is rejected.
    if (length < 0 || int64_t{length} * 2 > remaining_) Corrupt(std::string(what) + " length does not fit the stream");
    std::u16string text(static_cast<size_t>(length), u'\0');
    // A zero length reads nothing and returns an empty string.
    if (length > 0) stream_.ReadBuffer(text.data(), static_cast<size_t>(length) * 2);
    remaining_ -= int64_t{length} * 2;
    return text;
  }
  std::string Bytes(const char* what) {
    const int32_t length = Int(what);
    // Here the length counts bytes, so it is compared with the remaining count as it stands.
    if (length < 0 || length > remaining_) Corrupt(std::string(what) + " length does not fit the stream");
    std::string bytes(static_cast<size_t>(length), '\0');
    if (length > 0) stream_.ReadBuffer(bytes.data(), static_cast<size_t>(length));
    remaining_ -= length;
    return bytes;
  }
  // This undoes a read the caller did only to look at the value. The stream and the count go back
  // together, so later checks still match the stream.
  void PutBack(int64_t bytes) {
    stream_.Seek(-bytes, plat::SeekOrigin::Current);
    remaining_ += bytes;
  }

 private:
  void Need(int64_t bytes, const char* what) {
    if (remaining_ < bytes) Corrupt(std::string(what) + " cut short");
  }
  plat::TStream& stream_;
  int64_t remaining_ = 0;
};

void WriteInt(plat::TStream& stream, int32_t value) { stream.WriteBuffer(&value, 4); }

// The length is written in UTF-16 units and followed by 2 bytes per unit, which is exactly what
// Utf16 reads back.
void WriteUtf16(plat::TStream& stream, const std::u16string& text) {
  WriteInt(stream, static_cast<int32_t>(text.size()));
  if (!text.empty()) stream.WriteBuffer(text.data(), text.size() * 2);
}

// Font names are ANSI in the font and UTF-8 in the stream.
std::string Convert(const std::string& text, UINT from, UINT to) {
  // An empty input returns at once, without calling the conversion functions.
  if (text.empty()) return {};
  // Each conversion is done in two passes: a call with a null buffer returns the size needed, and
  // a second call fills the buffer. The text goes through UTF-16 because these functions only
  // convert to and from wide characters.
  const int wide = MultiByteToWideChar(from, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring w(static_cast<size_t>(wide), L'\0');
  MultiByteToWideChar(from, 0, text.data(), static_cast<int>(text.size()), w.data(), wide);
  const int narrow = WideCharToMultiByte(to, 0, w.data(), wide, nullptr, 0, nullptr, nullptr);
  std::string result(static_cast<size_t>(narrow), '\0');
  WideCharToMultiByte(to, 0, w.data(), wide, result.data(), narrow, nullptr, nullptr);
  return result;
}

// Older streams had fewer column options: version 2 kept 8 bits, and before
// that an option was inserted at bit 4.
uint16_t ConvertColumnOptions(int32_t bits, int version) {
  // From version 3 the stored bits are kept as they are, cut to 16 bits.
  if (version >= 3) return static_cast<uint16_t>(bits);
  if (version == 2) return static_cast<uint16_t>(bits & 0xFF);
  // Bits 0 to 3 stay where they are, and bits 4 to 6 move up to bits 5 to 7, which leaves bit 4
  // clear. For example, 0x1F gives 0x0F | 0x20 = 0x2F.
  return static_cast<uint16_t>(((bits & 0x0F) | ((bits & 0x70) << 1)) & 0xFF);
}

// The smallest column record of a version: two empty strings and its numbers.
int64_t MinColumnRecord(int version) { return 4 + 4 + (version > 1 ? 13 : version > 0 ? 12 : 10) * 4; }

}  // namespace

// The column block as read, before anything is changed.
struct TColumnBlock {
  // A record holds the values as read. The defaults stand in for the fields that an older version
  // does not store.
  struct Record {
    std::u16string text;
    std::u16string hint;
    int32_t width, minWidth, maxWidth, style, imageIndex, layout, margin, spacing, biDiMode;
    uint16_t options;
    int32_t tag = 0;
    int32_t alignment = plat::taLeftJustify;
    // This flag is set only from version 2, so ApplyTo leaves a column's colour untouched for
    // older streams.
    bool hasColor = false;
    int32_t color = 0;
  };
  std::vector<Record> records;
  std::vector<TColumnIndex> positions;

  static TColumnBlock Read(TBoundedReader& in, int version) {
    TColumnBlock block;
    const int32_t count = in.Int("column count");
    if (count < 0) Corrupt("negative column count");
    // The count is multiplied in 64 bits, so it cannot overflow. A count that cannot fit is
    // rejected before any record is read; for example, 1000 columns in version 2 need at least
    // 60000 bytes.
    if (count * MinColumnRecord(version) > in.Remaining()) Corrupt("column count does not fit the stream");
    for (int32_t i = 0; i < count; ++i) {
      Record r;
      r.text = in.Utf16("column text");
      r.hint = in.Utf16("column hint");
      r.width = in.Int("column width");
      r.minWidth = in.Int("column minimum width");
      r.maxWidth = in.Int("column maximum width");
      r.style = in.Ordinal(2, "column style");
      r.imageIndex = in.Int("column image index");
      r.layout = in.Ordinal(4, "column layout");
      r.margin = in.Int("column margin");
      r.spacing = in.Int("column spacing");
      r.biDiMode = in.Ordinal(4, "column direction");
      r.options = ConvertColumnOptions(in.Int("column options"), version);
      if (version > 0) {
        r.tag = in.Int("column tag");
        r.alignment = in.Ordinal(3, "column alignment");
      }
      if (version > 1) {
        r.hasColor = true;
        r.color = in.Int("column colour");
      }
      block.records.push_back(std::move(r));
    }
    // Positions follow only when there are columns, matching SaveToStream, which stops after
    // writing a zero count.
    if (count > 0) {
      std::vector<bool> seen(static_cast<size_t>(count), false);
      for (int32_t p = 0; p < count; ++p) {
        const int32_t index = in.Int("column position");
        // Count distinct in-range values make a permutation, and `seen` catches duplicates. With 3
        // columns, 2,0,1 passes, but 2,2,0 fails at the second 2.
        if (index < 0 || index >= count || seen[static_cast<size_t>(index)])
          Corrupt("column positions are no permutation of the columns");
        seen[static_cast<size_t>(index)] = true;
        block.positions.push_back(index);
      }
    }
    return block;
  }

  void ApplyTo(TLazyTreeColumns& columns) const {
    // The columns are cleared even when the block is empty, so a count of zero leaves the header
    // with no columns.
    columns.Clear();
    if (records.empty()) return;
    // The update bracket is closed on both paths. The catch closes it before rethrowing, so a
    // throwing setter does not leave the columns in update mode.
    columns.BeginUpdate();
    try {
      for (const Record& r : records) {
        TLazyTreeColumn* c = columns.Add();
        c->text_ = r.text;
        c->hint_ = r.hint;
        // Limits first, so that a stored width outside the default limits
        // comes back as it was.
        c->minWidth_ = std::max(0, r.minWidth);
        c->maxWidth_ = std::max(c->minWidth_, r.maxWidth);
        // The width is clamped into the limits just set. For example, a minimum of -5, maximum of
        // 3 and width of 10 become 0, 3 and 3.
        c->width_ = std::max(c->minWidth_, std::min(r.width, c->maxWidth_));
        c->SetStyle(static_cast<TLazyTreeColumnStyle>(r.style));
        c->SetImageIndex(r.imageIndex);
        c->SetLayout(static_cast<TLTHeaderColumnLayout>(r.layout));
        c->SetMargin(r.margin);
        c->SetSpacing(r.spacing);
        c->SetBiDiMode(static_cast<TBiDiMode>(r.biDiMode));
        c->SetOptions(TLTColumnOptions::FromBits(r.options));
        c->SetTag(r.tag);
        c->SetAlignment(static_cast<plat::TAlignment>(r.alignment));
        if (r.hasColor) c->SetColor(static_cast<plat::TColor>(r.color));
      }
      // Read has already proved that the positions are a permutation, so no position fix is
      // scheduled.
      columns.positionToIndex_ = positions;
      columns.needPositionsFix_ = false;
      // Each column keeps its place also when the tree is loading: the
      // array is then rebuilt from these when loading ends.
      for (size_t p = 0; p < positions.size(); ++p)
        columns.Column(positions[p])->position_ = static_cast<TColumnPosition>(p);
    } catch (...) {
      columns.EndUpdate();
      throw;
    }
    columns.EndUpdate();
    // This runs after the update bracket closes, once the position array and each column's
    // position agree.
    columns.UpdateColumnPositions(true);
  }
};

// Every record is written in the newest layout, with tag, alignment and colour. A zero count
// writes only the count and no positions, as Read expects.
void TLazyTreeColumns::SaveToStream(plat::TStream& stream) const {
  WriteInt(stream, Count());
  if (Count() == 0) return;
  for (int i = 0; i < Count(); ++i) {
    const TLazyTreeColumn* c = Column(i);
    WriteUtf16(stream, c->text_);
    WriteUtf16(stream, c->hint_);
    WriteInt(stream, c->width_);
    WriteInt(stream, c->minWidth_);
    WriteInt(stream, c->maxWidth_);
    WriteInt(stream, static_cast<int32_t>(c->style_));
    WriteInt(stream, c->imageIndex_);
    WriteInt(stream, static_cast<int32_t>(c->layout_));
    WriteInt(stream, c->margin_);
    WriteInt(stream, c->spacing_);
    WriteInt(stream, static_cast<int32_t>(c->biDiMode_));
    WriteInt(stream, c->options_.ToBits());
    WriteInt(stream, c->tag_);
    WriteInt(stream, static_cast<int32_t>(c->alignment_));
    WriteInt(stream, static_cast<int32_t>(c->color_));
  }
  // Exactly Count() indices are written, in position order, which is what the permutation check in
  // Read reads back.
  for (TColumnIndex index : positionToIndex_) WriteInt(stream, index);
}

void TLazyTreeColumns::LoadFromStream(plat::TStream& stream, int version) {
  // The whole block is parsed before the columns are touched. If parsing fails, the stream returns
  // to this position and the columns stay as they were.
  const int64_t start = stream.Position();
  TBoundedReader in(stream);
  TColumnBlock block;
  try {
    block = TColumnBlock::Read(in, version);
  } catch (...) {
    stream.SetPosition(start);
    throw;
  }
  block.ApplyTo(*this);
}

void TLTHeader::SaveToStream(plat::TStream& stream) const {
  // A leading -1 marks a versioned stream. Older streams begin directly with the column count,
  // which is never negative.
  WriteInt(stream, -1);
  WriteInt(stream, kHeaderStreamVersion);
  columns_->SaveToStream(stream);
  WriteInt(stream, autoSizeIndex_);
  WriteInt(stream, static_cast<int32_t>(background_));
  WriteInt(stream, static_cast<int32_t>(height_));
  WriteInt(stream, options_.ToBits());
  WriteInt(stream, static_cast<int32_t>(style_));
  WriteInt(stream, static_cast<int32_t>(font_.Color()));
  WriteInt(stream, font_.Height());
  // The font name is stored as a UTF-8 byte length followed by the bytes, not as UTF-16.
  // LoadFromStream reads it with Bytes and converts it back to ANSI.
  const std::string name = Convert(font_.Name(), CP_ACP, CP_UTF8);
  WriteInt(stream, static_cast<int32_t>(name.size()));
  if (!name.empty()) stream.WriteBuffer(name.data(), name.size());
  WriteInt(stream, static_cast<int32_t>(font_.Pitch()));
  WriteInt(stream, font_.Style());
  WriteInt(stream, MainColumn());
  WriteInt(stream, sortColumn_);
  WriteInt(stream, static_cast<int32_t>(sortDirection_));
}

void TLTHeader::LoadFromStream(plat::TStream& stream) {
  // Everything is read and checked before the header changes.
  struct {
    // The version stays -1 when the stream has no tag. The columns are then read in the oldest
    // layout, and the fields for later versions are skipped.
    int version = -1;
    TColumnBlock columns;
    int32_t autoSizeIndex, background, height, options, style, fontColor, fontHeight, fontPitch, fontStyle;
    std::string fontName;
    int32_t mainColumn = NoColumn, sortColumn = NoColumn, sortDirection = 0;
  } read;
  const int64_t start = stream.Position();
  try {
    TBoundedReader in(stream);
    const int32_t tag = in.Int("format tag");
    // A negative first value is the tag. Otherwise that value is the column count, and it is put
    // back for TColumnBlock::Read.
    if (tag < 0) {
      read.version = in.Int("format version");
    } else {
      in.PutBack(4);
    }
    read.columns = TColumnBlock::Read(in, read.version);
    read.autoSizeIndex = in.Int("auto-size index");
    read.background = in.Int("background");
    read.height = in.Int("height");
    // A negative height is rejected here because it is later cast to uint32_t.
    if (read.height < 0) Corrupt("negative height");
    read.options = in.Int("options");
    // The style must be 0 to 3, the font pitch 0 to 2, and the sort direction 0 or 1.
    read.style = in.Ordinal(4, "style");
    read.fontColor = in.Int("font colour");
    read.fontHeight = in.Int("font height");
    read.fontName = in.Bytes("font name");
    read.fontPitch = in.Ordinal(3, "font pitch");
    read.fontStyle = in.Int("font style");
    if (read.version > 0) {
      read.mainColumn = in.Int("main column");
      read.sortColumn = in.Int("sort column");
      read.sortDirection = in.Ordinal(2, "sort direction");
    }
  } catch (...) {
    // This restores the stream position on any parse failure; nothing in the header has changed
    // yet.
    stream.SetPosition(start);
    throw;
  }

  // The loading state is entered only after the parse has succeeded.
  EnterState(THeaderState::hsLoading);
  const uint32_t oldHeight = height_;
  const TLTHeaderOptions saved = options_;
  // The options stay empty while the columns, background and height are applied. They are restored
  // just before SetOptions, so the old options are in place again when SetOptions applies the ones
  // read.
  options_ = {};
  // finish runs on both the normal path and the exception path. It leaves the loading state and
  // asks the owner to resize all columns.
  auto finish = [this] {
    LeaveState(THeaderState::hsLoading);
    if (owner_) owner_->DoColumnResize(NoColumn);
  };
  try {
    read.columns.ApplyTo(*columns_);
    SetAutoSizeIndex(read.autoSizeIndex);
    SetBackground(static_cast<plat::TColor>(read.background));
    SetHeight(static_cast<uint32_t>(read.height));
    options_ = saved;
    SetOptions(TLTHeaderOptions::FromBits(static_cast<uint16_t>(read.options)));
    // The height's writer sized the frame while the options were empty,
    // that is without the band.
    if (height_ != oldHeight && !(owner_ && owner_->IsTreeLoading())) RecalculateHeader();
    SetStyle(static_cast<TLTHeaderStyle>(read.style));
    font_.SetColor(static_cast<plat::TColor>(read.fontColor));
    font_.SetHeight(read.fontHeight);
    font_.SetName(Convert(read.fontName, CP_UTF8, CP_ACP));
    font_.SetPitch(static_cast<plat::TFontPitch>(read.fontPitch));
    // Only the low 4 bits of the stored font style are used.
    font_.SetStyle(static_cast<plat::TFontStyles>(read.fontStyle & 0x0F));
    if (read.version > 0) {
      SetMainColumn(read.mainColumn);
      SetSortColumn(read.sortColumn);
      SetSortDirection(static_cast<TSortDirection>(read.sortDirection));
    } else {
      // Older streams hold neither: the ones kept go through the writers so
      // that they name columns of the block just read.
      SetMainColumn(mainColumn_);
      SetSortColumn(sortColumn_);
    }
  } catch (...) {
    // The state is left and the resize is done before the exception propagates.
    finish();
    throw;
  }
  finish();
}

}  // namespace lazytree
