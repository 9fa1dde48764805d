// TStrings: the abstract list of ANSI strings, each with an object pointer,
// and everything built on its few primitives: name-value lines, the whole
// text, comma and delimited text, update brackets, streams and files.
#pragma once

#include <string>
#include <string_view>

#include "platform/classes/Persistent.h"
#include "platform/core/Exceptions.h"

namespace plat {

class TStream;

QV_DECLARE_EXCEPTION(EStringListError, Exception);

class TStrings : public TPersistent {
 public:
  // Holds an update bracket (BeginUpdate ... EndUpdate) for its lifetime.
  class UpdateGuard {
   public:
    explicit UpdateGuard(TStrings& strings) : strings_(strings) { strings_.BeginUpdate(); }
    UpdateGuard(const UpdateGuard&) = delete;
    UpdateGuard& operator=(const UpdateGuard&) = delete;
    ~UpdateGuard() { strings_.EndUpdate(); }

   private:
    TStrings& strings_;
  };

  TStrings() = default;
  const char* ClassName() const override { return "TStrings"; }

  virtual int Count() const = 0;
  std::string Strings(int index) const { return Get(index); }
  void SetStrings(int index, const std::string& s) { Put(index, s); }
  // Each line's object: any pointer the owner cares to keep there (the list
  // never frees it).
  void* Objects(int index) const { return GetObject(index); }
  void SetObjects(int index, void* object) { PutObject(index, object); }

  // Returns the new line's index (a sorted list decides where it goes).
  virtual int Add(const std::string& s);
  virtual int AddObject(const std::string& s, void* object);
  virtual void Insert(int index, const std::string& s) = 0;
  virtual void InsertObject(int index, const std::string& s, void* object);
  virtual void Delete(int index) = 0;
  virtual void Clear() = 0;
  virtual void Exchange(int index1, int index2);
  virtual void Move(int curIndex, int newIndex);
  // The first line equal to `s` by CompareStrings, or -1.
  virtual int IndexOf(const std::string& s) const;
  // The first line whose name (the text before the first separator) equals
  // `name` by CompareStrings; lines without a separator have no name.
  virtual int IndexOfName(const std::string& name) const;
  int IndexOfObject(const void* object) const;

  void AddStrings(const TStrings& strings);
  // Takes the lines, objects and separators of another TStrings.
  void Assign(const TPersistent* source) override;
  // Same count and the same lines, compared exactly; objects do not count.
  bool Equals(const TStrings& other) const;

  char NameValueSeparator() const { return nameValueSeparator_; }
  void SetNameValueSeparator(char separator) { nameValueSeparator_ = separator; }
  // "" for a line without the separator.
  std::string Names(int index) const;
  // The text after the first separator; "" for a line without one.
  std::string ValueFromIndex(int index) const;
  // "" when no line has that name.
  std::string Values(const std::string& name) const;
  // Replaces the line of that name, or adds one; "" deletes the line.
  void SetValues(const std::string& name, const std::string& value);

  // Every line followed by CR LF.
  std::string Text() const;
  // Splits at CR LF, LF or CR; a final line break adds no empty line.
  void SetText(std::string_view text);

  char Delimiter() const { return delimiter_; }
  void SetDelimiter(char delimiter) { delimiter_ = delimiter; }
  char QuoteChar() const { return quoteChar_; }
  void SetQuoteChar(char quoteChar) { quoteChar_ = quoteChar; }
  // Lines joined by Delimiter; a line holding blanks, control characters,
  // the delimiter or the quote is quoted, its quotes doubled. Reading splits
  // at the delimiter and at blanks outside quotes.
  std::string DelimitedText() const;
  void SetDelimitedText(std::string_view text);
  // DelimitedText with ',' and '"', whatever Delimiter and QuoteChar say.
  std::string CommaText() const;
  void SetCommaText(std::string_view text);

  // Brackets nest; only the outermost one tells the list (SetUpdateState).
  void BeginUpdate();
  void EndUpdate();

  // The rest of the stream, as ANSI text, replaces the lines.
  virtual void LoadFromStream(TStream& stream);
  void SaveToStream(TStream& stream) const;
  void LoadFromFile(const std::string& fileName);
  // Through a temporary file, so that a failed save leaves the old file.
  void SaveToFile(const std::string& fileName) const;

 protected:
  virtual std::string Get(int index) const = 0;
  virtual void* GetObject(int index) const { return nullptr; }
  virtual void Put(int index, const std::string& s);
  virtual void PutObject(int index, void* object) {}
  // true when the outermost bracket opens, false when it closes.
  virtual void SetUpdateState(bool updating) {}
  int UpdateCount() const { return updateCount_; }
  // Case-insensitive by the system's rules here; <0, 0 or >0.
  virtual int CompareStrings(std::string_view a, std::string_view b) const;

 private:
  std::string DelimitedWith(char delimiter, char quote) const;
  void SetDelimitedWith(std::string_view text, char delimiter, char quote);

  int updateCount_ = 0;
  char nameValueSeparator_ = '=';
  char delimiter_ = ',';
  char quoteChar_ = '"';
};

}  // namespace plat
