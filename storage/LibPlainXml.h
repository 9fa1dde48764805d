// The simple XML document: a prolog (declaration, comments, document type,
// style sheets) and one root element, every element with a name, an
// optional name-space prefix, a text value, attributes and children. Read
// from and written to text in the ANSI code page, UTF-8 or UTF-16 through
// the text streams. Every lookup by name ignores case and finds the first
// match in document order.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "storage/util/LibErrors.h"
#include "storage/util/LibStringStreams.h"

namespace storage {

class TLibPlainXML;
class TLibPlainXMLElem;
class TLibPlainXMLElems;
class TLibPlainXMLProps;

// Elements nest at most this deep in a document that is read; deeper ones
// raise ELibPlainXMLError instead of exhausting the stack.
inline constexpr int kMaxPlainXmlNesting = 256;

enum TLibPlainXMLOption : uint8_t {
  sxoAutoCreate,                   // a lookup by name creates what is missing
  sxoAutoIndent,                   // each deeper level is indented once more
  sxoAutoEncodeValue,              // values: five entities and character references
  sxoAutoEncodeEntity,             // values: the five entities only
  sxoDoNotSaveProlog,              // no prolog (and no declaration) is written
  sxoTrimPrecedingTextWhitespace,  // text nodes lose their leading blanks
};
using TLibPlainXMLOptions = uint8_t;
constexpr TLibPlainXMLOptions OptionBit(TLibPlainXMLOption option) { return static_cast<uint8_t>(1u << option); }

// Value codecs. EncodeValueFull also writes every character from U+0402 up
// as "&#x<hex>;"; DecodeValueFull also reads decimal and hexadecimal
// references (the low 16 bits of the number), leaving any malformed one as
// written. CollapseBlanks turns CR into LF and a run of one blank into its last.
std::u16string EncodeEntities(std::u16string_view text);
std::u16string EncodeValueFull(std::u16string_view text);
std::u16string DecodeEntities(std::u16string_view text);
std::u16string DecodeValueFull(std::u16string_view text, bool collapseBlanks = false);

class TLibPlainXMLProp {
 public:
  TLibPlainXMLProp(TLibPlainXMLProps* parent, std::u16string name, std::u16string value)
      : Name(std::move(name)), Value(std::move(value)), parent_(parent) {}
  TLibPlainXMLProps* Parent() const { return parent_; }
  std::u16string FullName() const { return NameSpace.empty() ? Name : NameSpace + u":" + Name; }

  std::u16string Name;
  std::u16string Value;
  std::u16string NameSpace;

 private:
  TLibPlainXMLProps* parent_;
};

// The attributes of one element, in order; a name may occur twice.
class TLibPlainXMLProps {
 public:
  explicit TLibPlainXMLProps(TLibPlainXMLElem* parent) : parent_(parent) {}

  TLibPlainXMLElem* Parent() const { return parent_; }
  TLibPlainXMLProp* Add(std::u16string name, std::u16string value);
  int32_t Count() const { return static_cast<int32_t>(props_.size()); }
  // An index outside the list raises EStringListError.
  TLibPlainXMLProp* Item(int32_t index) const;
  TLibPlainXMLProp* ItemNamed(const std::u16string& name) { return ItemNamedDefault(name, u""); }
  TLibPlainXMLProp* ItemNamedDefault(const std::u16string& name, const std::u16string& defaultValue);
  // The value of the first attribute of that name, else `defaultValue`.
  std::u16string Value(const std::u16string& name, const std::u16string& defaultValue = u"") const;
  void Clear() { props_.clear(); }
  // Reads attributes up to "/", ">" or "?" (left unread) or the end of the data.
  void LoadFromStringStream(TLibStringStream& stream, TLibPlainXML* doc);
  // Each attribute as a blank, its name, "=" and its quoted, encoded value.
  void SaveToStringStream(TLibStringStream& stream, TLibPlainXML* doc) const;

 private:
  const TLibPlainXMLProp* Find(const std::u16string& name) const;

  TLibPlainXMLElem* parent_;
  // A deque keeps each attribute where it is as more are added, without an
  // allocation of its own for each.
  std::deque<TLibPlainXMLProp> props_;
};

class TLibPlainXMLElem {
 public:
  // The owner becomes the parent; a child takes its parent's document.
  explicit TLibPlainXMLElem(TLibPlainXMLElem* owner);
  virtual ~TLibPlainXMLElem();
  TLibPlainXMLElem(const TLibPlainXMLElem&) = delete;
  TLibPlainXMLElem& operator=(const TLibPlainXMLElem&) = delete;

  // A new element of this one's own kind under `owner`.
  virtual std::unique_ptr<TLibPlainXMLElem> Create(TLibPlainXMLElem* owner) const = 0;
  // Clears, then copies name, value, attributes and (recursively) children.
  virtual void Assign(const TLibPlainXMLElem* source);
  // Empties the children and the attributes.
  virtual void Clear();
  // Reads this node from the read cursor; `doc` (may be null) decodes
  // values and hears of progress. `depth` counts the enclosing elements.
  virtual void LoadFromStringStream(TLibStringStream& stream, TLibPlainXML* doc, int depth = 0) = 0;
  virtual void SaveToStringStream(TLibStringStream& stream, const std::u16string& level, TLibPlainXML* doc) = 0;
  // NameSpace + ":" + Name, or Name without a prefix.
  virtual std::u16string FullName() const;

  const std::u16string& Name() const { return name_; }
  // An empty name or the same name changes nothing.
  void SetName(const std::u16string& name);
  const std::u16string& Value() const { return value_; }
  void SetValue(std::u16string value) { value_ = std::move(value); }
  const std::u16string& NameSpace() const { return nameSpace_; }
  void SetNameSpace(std::u16string nameSpace) { nameSpace_ = std::move(nameSpace); }
  TLibPlainXMLElem* Parent() const { return parent_; }
  // Created on first use.
  TLibPlainXMLElems& Items();
  TLibPlainXMLProps& Properties();
  bool HasItems() const;
  bool HasProperties() const;

  // The size of the subtree: 1 plus the children's counts.
  int32_t ChildsCount() const;
  // -1 when the value is not an integer.
  int64_t IntValue() const;
  void SetIntValue(int64_t value);
  // False when the value is not a Boolean text.
  bool BoolValue() const;
  // "-1" for true, "0" for false.
  void SetBoolValue(bool value);
  // 0 when the value is not a number (the platform's format settings).
  long double FloatValue() const;
  void SetFloatValue(long double value);
  // The document of the topmost element (null for a free-standing tree).
  TLibPlainXML* OwningDocument() const;

 protected:
  friend class TLibPlainXMLElems;
  friend class TLibPlainXML;

  static std::u16string TakeValue(TLibPlainXMLElem& element) { return std::move(element.value_); }

  std::u16string name_;
  std::u16string value_;
  std::u16string nameSpace_;
  TLibPlainXMLElem* parent_ = nullptr;
  TLibPlainXML* owningDocument_ = nullptr;
  TLibPlainXMLElems* holdingList_ = nullptr;
  std::unique_ptr<TLibPlainXMLElems> items_;
  std::optional<TLibPlainXMLProps> props_;
};

// An ordinary element: start tag with attributes, content, end tag.
class TLibPlainXMLElemClassic : public TLibPlainXMLElem {
 public:
  using TLibPlainXMLElem::TLibPlainXMLElem;
  std::unique_ptr<TLibPlainXMLElem> Create(TLibPlainXMLElem* owner) const override;
  void LoadFromStringStream(TLibStringStream& stream, TLibPlainXML* doc, int depth = 0) override;
  void SaveToStringStream(TLibStringStream& stream, const std::u16string& level, TLibPlainXML* doc) override;
};

// A run of text between tags.
class TLibPlainXMLElemText : public TLibPlainXMLElem {
 public:
  using TLibPlainXMLElem::TLibPlainXMLElem;
  std::unique_ptr<TLibPlainXMLElem> Create(TLibPlainXMLElem* owner) const override;
  void LoadFromStringStream(TLibStringStream& stream, TLibPlainXML* doc, int depth = 0) override;
  void SaveToStringStream(TLibStringStream& stream, const std::u16string& level, TLibPlainXML* doc) override;
};

class TLibPlainXMLElemComment : public TLibPlainXMLElem {
 public:
  using TLibPlainXMLElem::TLibPlainXMLElem;
  std::unique_ptr<TLibPlainXMLElem> Create(TLibPlainXMLElem* owner) const override;
  void LoadFromStringStream(TLibStringStream& stream, TLibPlainXML* doc, int depth = 0) override;
  void SaveToStringStream(TLibStringStream& stream, const std::u16string& level, TLibPlainXML* doc) override;
};

class TLibPlainXMLElemCData : public TLibPlainXMLElem {
 public:
  using TLibPlainXMLElem::TLibPlainXMLElem;
  std::unique_ptr<TLibPlainXMLElem> Create(TLibPlainXMLElem* owner) const override;
  void LoadFromStringStream(TLibStringStream& stream, TLibPlainXML* doc, int depth = 0) override;
  void SaveToStringStream(TLibStringStream& stream, const std::u16string& level, TLibPlainXML* doc) override;
};

// The XML declaration.
class TLibPlainXMLElemHeader : public TLibPlainXMLElem {
 public:
  using TLibPlainXMLElem::TLibPlainXMLElem;
  std::unique_ptr<TLibPlainXMLElem> Create(TLibPlainXMLElem* owner) const override;
  void Assign(const TLibPlainXMLElem* source) override;
  void LoadFromStringStream(TLibStringStream& stream, TLibPlainXML* doc, int depth = 0) override;
  void SaveToStringStream(TLibStringStream& stream, const std::u16string& level, TLibPlainXML* doc) override;

  std::u16string DeclaredVersion = u"1.0";
  std::u16string DeclaredEncoding = u"iso-8859-1";
  bool IsStandalone = false;
};

class TLibPlainXMLElemDocType : public TLibPlainXMLElem {
 public:
  using TLibPlainXMLElem::TLibPlainXMLElem;
  std::unique_ptr<TLibPlainXMLElem> Create(TLibPlainXMLElem* owner) const override;
  void LoadFromStringStream(TLibStringStream& stream, TLibPlainXML* doc, int depth = 0) override;
  void SaveToStringStream(TLibStringStream& stream, const std::u16string& level, TLibPlainXML* doc) override;
};

// An "xml-stylesheet" processing instruction with its attributes.
class TLibPlainXMLElemSheet : public TLibPlainXMLElem {
 public:
  using TLibPlainXMLElem::TLibPlainXMLElem;
  std::unique_ptr<TLibPlainXMLElem> Create(TLibPlainXMLElem* owner) const override;
  void LoadFromStringStream(TLibStringStream& stream, TLibPlainXML* doc, int depth = 0) override;
  void SaveToStringStream(TLibStringStream& stream, const std::u16string& level, TLibPlainXML* doc) override;
};

// The elements of one name within one child list (names compared exactly).
class TLibPlainXMLNamedElems {
 public:
  TLibPlainXMLNamedElems(TLibPlainXMLElems& owner, std::u16string name) : owner_(owner), name_(std::move(name)) {}

  const std::u16string& Name() const { return name_; }
  // A new element of this name in the child list.
  TLibPlainXMLElemClassic* Add();
  int32_t Count() const { return static_cast<int32_t>(elems_.size()); }
  // Null for a negative index; with sxoAutoCreate missing elements are added.
  TLibPlainXMLElem* Item(int32_t index);
  // Takes the element out of the child list and frees it.
  void Delete(int32_t index);
  // Takes every element of the entry out of the child list, last first.
  void Clear();

 private:
  friend class TLibPlainXMLElems;
  TLibPlainXMLElems& owner_;
  std::u16string name_;
  std::vector<TLibPlainXMLElem*> elems_;
};

// The ordered children of one element; the list owns them.
class TLibPlainXMLElems {
 public:
  explicit TLibPlainXMLElems(TLibPlainXMLElem* parent) : parent_(parent) {}
  ~TLibPlainXMLElems();
  TLibPlainXMLElems(const TLibPlainXMLElems&) = delete;
  TLibPlainXMLElems& operator=(const TLibPlainXMLElems&) = delete;

  TLibPlainXMLElem* Parent() const { return parent_; }
  TLibPlainXMLElemClassic* Add(const std::u16string& name);
  TLibPlainXMLElemClassic* Add(const std::u16string& name, const std::u16string& value);
  // Takes ownership; an element held by another list leaves it. Null does nothing.
  TLibPlainXMLElem* Add(std::unique_ptr<TLibPlainXMLElem> element);
  // Moves an element of another list (which gives it up) to the end of this one.
  TLibPlainXMLElem* Add(TLibPlainXMLElem* elementOfAnotherList);
  void Delete(int32_t index);
  void Delete(const std::u16string& name);
  // Takes the element out without freeing it: `detached` receives it.
  // Returns its index (-1 when this list does not hold it).
  int32_t Remove(TLibPlainXMLElem* element, std::unique_ptr<TLibPlainXMLElem>& detached);
  int32_t Count() const { return static_cast<int32_t>(elems_.size()); }
  // Null past the end; a negative index raises EStringListError.
  TLibPlainXMLElem* Item(int32_t index) const;
  TLibPlainXMLElem* ItemNamed(const std::u16string& name) { return ItemNamedDefault(name, u""); }
  // The first element of that name; with sxoAutoCreate a missing one is added.
  TLibPlainXMLElem* ItemNamedDefault(const std::u16string& name, const std::u16string& defaultValue);
  int32_t IndexOf(const std::u16string& name) const;
  TLibPlainXMLNamedElems& NamedElems(const std::u16string& name);
  void Clear();
  // Reads the content of the owner up to its end tag.
  void LoadFromStringStream(TLibStringStream& stream, TLibPlainXML* doc, int depth);

 private:
  friend class TLibPlainXMLElem;
  friend class TLibPlainXMLNamedElems;

  void Insert(std::unique_ptr<TLibPlainXMLElem> element, bool updateNameIndex = true);
  void Rename(TLibPlainXMLElem* element, const std::u16string& newName);
  TLibPlainXMLNamedElems* NameEntry(std::u16string_view name);
  void ForgetInNameIndex(TLibPlainXMLElem* element);

  struct FoldHash {
    size_t operator()(std::u16string_view s) const;
  };
  struct FoldEqual {
    bool operator()(std::u16string_view a, std::u16string_view b) const;
  };

  TLibPlainXMLElem* parent_;
  std::vector<std::unique_ptr<TLibPlainXMLElem>> elems_;
  // First index of each name, built on the first lookup after a change.
  mutable std::unordered_map<std::u16string_view, int32_t, FoldHash, FoldEqual> firstOfName_;
  mutable bool firstOfNameValid_ = false;
  std::vector<std::unique_ptr<TLibPlainXMLNamedElems>> nameIndex_;
};

// The items before the root element, in order.
class TLibPlainXMLElemsProlog {
 public:
  void Clear() { items_.clear(); }
  int32_t Count() const { return static_cast<int32_t>(items_.size()); }
  // An index outside the list raises EStringListError.
  TLibPlainXMLElem* Item(int32_t index) const;
  TLibPlainXMLElem* Add(std::unique_ptr<TLibPlainXMLElem> item);
  // The first declaration; a default one is appended when there is none.
  TLibPlainXMLElemHeader* FindHeader();
  void LoadFromStringStream(TLibStringStream& stream, TLibPlainXML* doc);
  void SaveToStringStream(TLibStringStream& stream, TLibPlainXML* doc);

 private:
  std::vector<std::unique_ptr<TLibPlainXMLElem>> items_;
};

class TLibPlainXML {
 public:
  using ParsedEvent = std::function<void(TLibPlainXML& sender, const std::u16string& name)>;
  using ValueParsedEvent =
      std::function<void(TLibPlainXML& sender, const std::u16string& name, const std::u16string& value)>;
  using ProgressEvent = std::function<void(TLibPlainXML& sender, int64_t position, int64_t total)>;
  using EncodeEvent = std::function<void(TLibPlainXML& sender, std::u16string& value)>;
  using EncodeStreamEvent = std::function<void(TLibPlainXML& sender, plat::TStream& in, plat::TStream& out)>;

  TLibPlainXML();
  virtual ~TLibPlainXML();
  TLibPlainXML(const TLibPlainXML&) = delete;
  TLibPlainXML& operator=(const TLibPlainXML&) = delete;

  // Reading replaces the content. A parse error raises ELibPlainXMLError and
  // leaves what was read before it.
  void LoadFromStream(plat::TStream& stream, TStringStreamEncoding encoding = sseAuto);
  void LoadFromFile(const std::u16string& fileName, TStringStreamEncoding encoding = sseAuto);
  // ANSI text, read with the encoding its mark names.
  void LoadFromString(std::string_view text);
  // sseAuto writes DefaultEncoding.
  void SaveToStream(plat::TStream& stream, TStringStreamEncoding encoding = sseAuto);
  // Through a temporary file beside it: a failed save leaves the old file.
  void SaveToFile(const std::u16string& fileName, TStringStreamEncoding encoding = sseAuto);
  std::string SaveToString();

  const std::u16string& FileName() const { return fileName_; }
  // Stores the name and loads the file.
  void SetFileName(const std::u16string& fileName);

  TLibPlainXMLElemClassic& Root() { return *root_; }
  TLibPlainXMLElemsProlog& Prolog() { return *prolog_; }
  TLibPlainXMLOptions Options() const { return options_; }
  void SetOptions(TLibPlainXMLOptions options) { options_ = options; }
  bool HasOption(TLibPlainXMLOption option) const { return options_ & OptionBit(option); }
  TStringStreamEncoding DefaultEncoding() const { return defaultEncoding_; }
  void SetDefaultEncoding(TStringStreamEncoding encoding) { defaultEncoding_ = encoding; }
  const std::u16string& IndentString() const { return indentString_; }
  void SetIndentString(std::u16string indent) { indentString_ = std::move(indent); }

  // OnEncodeValue runs before the encoder, OnDecodeValue after the decoder.
  virtual void EncodeValue(std::u16string& text);
  virtual void DecodeValue(std::u16string& text);
  void ReportLoadProgress(int64_t position, int64_t total);
  void ReportSaveProgress();
  // Progress of the byte stream being read (only asked for when someone listens).
  void ReportLoadProgress(const TLibStringStream& stream);

  ParsedEvent OnTagParsed;
  ValueParsedEvent OnValueParsed;
  ProgressEvent OnLoadProgress;
  ProgressEvent OnSaveProgress;
  EncodeEvent OnEncodeValue;
  EncodeEvent OnDecodeValue;
  EncodeStreamEvent OnDecodeStream;
  EncodeStreamEvent OnEncodeStream;

 private:
  void LoadFromBytes(plat::TStream& stream, TStringStreamEncoding encoding);
  void SaveToBytes(plat::TStream& stream, TStringStreamEncoding encoding);

  TStringStreamEncoding defaultEncoding_ = sseAnsi;
  std::u16string fileName_;
  TLibPlainXMLOptions options_ =
      OptionBit(sxoAutoIndent) | OptionBit(sxoAutoEncodeValue) | OptionBit(sxoAutoEncodeEntity);
  std::unique_ptr<TLibPlainXMLElemClassic> root_;
  std::unique_ptr<TLibPlainXMLElemsProlog> prolog_;
  int32_t saveTotal_ = 0;
  int32_t saveCurrent_ = 0;
  std::u16string indentString_ = u"  ";
  const plat::TStream* loadingBytes_ = nullptr;
};

}  // namespace storage
