// The operations every TStrings gets from its primitives: name-value lines,
// text and delimited text, update brackets, assignment, streams and files.
#include "platform/lists/Strings.h"

#include "platform/io/Stream.h"
#include "platform/lists/AnsiCompare.h"

namespace plat {
namespace {

// Any byte at or below space counts as blank: space, tab, CR, LF and the other control characters.
// The unsigned cast keeps bytes of 128 and above, such as Cyrillic ANSI letters, from turning
// negative and passing as blank.
bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

}  // namespace

// This base version always inserts at Count, so the line goes last and the old Count is its index.
int TStrings::Add(const std::string& s) {
  const int index = Count();
  Insert(index, s);
  return index;
}

int TStrings::AddObject(const std::string& s, void* object) {
  const int index = Add(s);
  // The object is stored only at a non-negative index, one that names a line.
  if (index >= 0) PutObject(index, object);
  return index;
}

void TStrings::InsertObject(int index, const std::string& s, void* object) {
  Insert(index, s);
  PutObject(index, object);
}

// The base replaces a line by deleting it and inserting the new text at the same index, carrying
// the old object over. A subclass that has only the primitives still supports SetStrings this way.
void TStrings::Put(int index, const std::string& s) {
  void* object = GetObject(index);
  Delete(index);
  InsertObject(index, s, object);
}

void TStrings::Exchange(int index1, int index2) {
  // The guard folds the four writes into one bracket. The first line and its object are copied
  // before Put overwrites them.
  UpdateGuard update(*this);
  const std::string s1 = Get(index1);
  void* object1 = GetObject(index1);
  Put(index1, Get(index2));
  PutObject(index1, GetObject(index2));
  Put(index2, s1);
  PutObject(index2, object1);
}

// newIndex counts in the list after the Delete; on five lines, Move(0, 4) puts the item last.
// Moving an item onto itself returns at once and opens no bracket.
void TStrings::Move(int curIndex, int newIndex) {
  if (curIndex == newIndex) return;
  UpdateGuard update(*this);
  const std::string s = Get(curIndex);
  void* object = GetObject(curIndex);
  Delete(curIndex);
  InsertObject(newIndex, s, object);
}

// A linear scan through the virtual CompareStrings, so a subclass that changes comparison also
// changes what IndexOf matches.
int TStrings::IndexOf(const std::string& s) const {
  const int n = Count();
  for (int i = 0; i < n; ++i) {
    if (CompareStrings(Get(i), s) == 0) return i;
  }
  return -1;
}

int TStrings::IndexOfName(const std::string& name) const {
  const int n = Count();
  for (int i = 0; i < n; ++i) {
    const std::string line = Get(i);
    // Only the first separator splits the line, so "Height=20=x" has the name "Height", and a line
    // that starts with the separator has the name "".
    const size_t sep = line.find(nameValueSeparator_);
    if (sep != std::string::npos &&
        CompareStrings(std::string_view(line).substr(0, sep), name) == 0) {
      return i;
    }
  }
  return -1;
}

int TStrings::IndexOfObject(const void* object) const {
  const int n = Count();
  for (int i = 0; i < n; ++i) {
    if (GetObject(i) == object) return i;
  }
  return -1;
}

void TStrings::AddStrings(const TStrings& strings) {
  UpdateGuard update(*this);
  // Counted first: adding a list to itself doubles it once.
  const int n = strings.Count();
  for (int i = 0; i < n; ++i) AddObject(strings.Get(i), strings.GetObject(i));
}

void TStrings::Assign(const TPersistent* source) {
  // A source that is not a TStrings goes to TPersistent::Assign, which raises EConvertError in the
  // tests.
  const auto* strings = dynamic_cast<const TStrings*>(source);
  if (!strings) {
    TPersistent::Assign(source);
    return;
  }
  // Assigning a list to itself returns before the Clear, which would otherwise empty the source
  // before the copy.
  if (strings == this) return;
  UpdateGuard update(*this);
  Clear();
  // The separators are copied along with the lines; the update count is not.
  nameValueSeparator_ = strings->nameValueSeparator_;
  delimiter_ = strings->delimiter_;
  quoteChar_ = strings->quoteChar_;
  AddStrings(*strings);
}

bool TStrings::Equals(const TStrings& other) const {
  const int n = Count();
  if (n != other.Count()) return false;
  for (int i = 0; i < n; ++i) {
    // Compared with !=, so case counts here, unlike IndexOf.
    if (Get(i) != other.Get(i)) return false;
  }
  return true;
}

std::string TStrings::Names(int index) const {
  const std::string line = Get(index);
  const size_t sep = line.find(nameValueSeparator_);
  return sep == std::string::npos ? std::string() : line.substr(0, sep);
}

std::string TStrings::ValueFromIndex(int index) const {
  const std::string line = Get(index);
  const size_t sep = line.find(nameValueSeparator_);
  return sep == std::string::npos ? std::string() : line.substr(sep + 1);
}

std::string TStrings::Values(const std::string& name) const {
  const int index = IndexOfName(name);
  return index < 0 ? std::string() : ValueFromIndex(index);
}

// An empty value deletes the named line. A found line is replaced through Put, which keeps its
// position and object; the new line takes the spelling of `name`.
void TStrings::SetValues(const std::string& name, const std::string& value) {
  const int index = IndexOfName(name);
  if (value.empty()) {
    if (index >= 0) Delete(index);
    return;
  }
  std::string line = name;
  line += nameValueSeparator_;
  line += value;
  if (index >= 0) {
    Put(index, line);
  } else {
    Add(line);
  }
}

// Every line, the last included, gets CR LF, so an empty list gives "" and one empty line gives
// "\r\n".
std::string TStrings::Text() const {
  std::string text;
  const int n = Count();
  for (int i = 0; i < n; ++i) {
    text += Get(i);
    text += "\r\n";
  }
  return text;
}

void TStrings::SetText(std::string_view text) {
  UpdateGuard update(*this);
  Clear();
  size_t pos = 0;
  // The loop ends as soon as pos reaches the end, so a final break adds no empty line, while
  // "a\n\n" still yields "a" and "".
  while (pos < text.size()) {
    const size_t end = text.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) {
      Add(std::string(text.substr(pos)));
      break;
    }
    Add(std::string(text.substr(pos, end - pos)));
    // CR followed by LF is one break and skips two bytes. LF followed by CR is two breaks, so
    // "a\n\rb" gives a, "", b.
    pos = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
  }
}

std::string TStrings::DelimitedWith(char delimiter, char quote) const {
  const int n = Count();
  // A lone empty line must still read back as one line.
  if (n == 1 && Get(0).empty()) return std::string{quote, quote};
  std::string text;
  for (int i = 0; i < n; ++i) {
    if (i > 0) text += delimiter;
    const std::string s = Get(i);
    // A line needs quotes if it holds any blank or control byte, the delimiter or the quote;
    // written bare, the reader would split it or take it for a quoted item.
    bool needsQuotes = false;
    for (const char c : s) {
      if (IsBlank(c) || c == delimiter || c == quote) {
        needsQuotes = true;
        break;
      }
    }
    if (!needsQuotes) {
      text += s;
      continue;
    }
    text += quote;
    for (const char c : s) {
      // Each quote inside is doubled, so say "hi" is written as "say ""hi""".
      if (c == quote) text += quote;
      text += c;
    }
    text += quote;
  }
  return text;
}

void TStrings::SetDelimitedWith(std::string_view text, char delimiter, char quote) {
  UpdateGuard update(*this);
  Clear();
  const size_t n = text.size();
  // Leading blanks are skipped, so text that is all blanks yields no lines.
  size_t p = 0;
  while (p < n && IsBlank(text[p])) ++p;
  while (p < n) {
    std::string item;
    if (text[p] == quote) {
      // A doubled quote stands for one; an unclosed quote runs to the end.
      ++p;
      while (p < n) {
        if (text[p] == quote) {
          if (p + 1 < n && text[p + 1] == quote) {
            item += quote;
            p += 2;
            continue;
          }
          ++p;
          break;
        }
        item += text[p++];
      }
    } else {
      const size_t start = p;
      while (p < n && !IsBlank(text[p]) && text[p] != delimiter) ++p;
      item.assign(text.substr(start, p - start));
    }
    // Each pass adds exactly one item. Blanks after it are skipped, then at most one delimiter and
    // the blanks after that; in "a,\t,b" the tab is skipped, and the second comma starts an empty
    // item.
    Add(item);
    while (p < n && IsBlank(text[p])) ++p;
    if (p < n && text[p] == delimiter) {
      // A delimiter at the very end stands before one more, empty, item.
      if (p + 1 == n) Add(std::string());
      ++p;
      while (p < n && IsBlank(text[p])) ++p;
    }
  }
}

std::string TStrings::DelimitedText() const { return DelimitedWith(delimiter_, quoteChar_); }

void TStrings::SetDelimitedText(std::string_view text) {
  SetDelimitedWith(text, delimiter_, quoteChar_);
}

// CommaText and SetCommaText pass ',' and '"' directly and never read delimiter_ or quoteChar_.
std::string TStrings::CommaText() const { return DelimitedWith(',', '"'); }

void TStrings::SetCommaText(std::string_view text) { SetDelimitedWith(text, ',', '"'); }

void TStrings::BeginUpdate() {
  // Only the step from 0 to 1 reports, so nested brackets call SetUpdateState(true) once.
  if (updateCount_ == 0) SetUpdateState(true);
  ++updateCount_;
}

void TStrings::EndUpdate() {
  // An EndUpdate without its BeginUpdate is ignored rather than leaving the
  // count below zero, where no later bracket would ever close.
  if (updateCount_ == 0) return;
  if (--updateCount_ == 0) SetUpdateState(false);
}

void TStrings::LoadFromStream(TStream& stream) {
  // Reads from the current position to the end; a position at or past the end gives empty text and
  // an empty list.
  const int64_t remaining = stream.Size() - stream.Position();
  std::string text(remaining > 0 ? static_cast<size_t>(remaining) : 0, '\0');
  // The bytes are read before SetText, so a failed read leaves the old lines in place.
  if (!text.empty()) stream.ReadBuffer(text.data(), text.size());
  SetText(text);
}

void TStrings::SaveToStream(TStream& stream) const {
  const std::string text = Text();
  // Empty text writes nothing at all.
  if (!text.empty()) stream.WriteBuffer(text.data(), text.size());
}

void TStrings::LoadFromFile(const std::string& fileName) {
  // If opening the file throws, LoadFromStream is never reached and the lines stay as they were.
  TFileStream stream(fileName, FileMode::OpenRead, FileShare::DenyWrite);
  LoadFromStream(stream);
}

void TStrings::SaveToFile(const std::string& fileName) const {
  WriteFileAtomically(fileName, [this](TStream& stream) { SaveToStream(stream); });
}

int TStrings::CompareStrings(std::string_view a, std::string_view b) const {
  // The base compares through CompareAnsiText; the tests show it ignoring the case of both Latin
  // and Cyrillic letters.
  return CompareAnsiText(a, b);
}

}  // namespace plat
