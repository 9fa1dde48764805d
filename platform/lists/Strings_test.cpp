// Tests of what every TStrings shares: comma and delimited text, the whole
// text, name-value lines, update brackets, assignment, streams and files.
#include "platform/lists/Strings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "platform/io/Stream.h"
#include "platform/lists/StringList.h"
#include "platform/text/CodePage.h"

namespace plat {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

Lines LinesOf(const TStrings& strings) {
  Lines out;
  for (int i = 0; i < strings.Count(); ++i) out.push_back(strings.Strings(i));
  return out;
}

// Clears first, so Fill replaces the whole contents; each line goes through Add, so a sorted list
// would order them.
void Fill(TStrings& strings, const Lines& lines) {
  strings.Clear();
  for (const auto& line : lines) strings.Add(line);
}

// Each case checks the written text, then reads it back into a list that starts with "old", so
// SetCommaText must replace the lines. One empty line must write as "\"\"", to tell it from the
// empty list's "". Cyrillic ANSI bytes are not blanks and stay unquoted.
TEST(Strings, CommaTextQuotesWhatWouldNotReadBackAndRoundTrips) {
  const struct {
    Lines lines;
    std::string text;
  } cases[] = {
      {{}, ""},
      {{""}, "\"\""},
      {{"a", "b"}, "a,b"},
      {{"a b"}, "\"a b\""},
      {{"a,b", "c"}, "\"a,b\",c"},
      {{"say \"hi\""}, "\"say \"\"hi\"\"\""},
      {{"\"", "x"}, "\"\"\"\",x"},
      {{"tab\there", "nl\r\nx"}, "\"tab\there\",\"nl\r\nx\""},
      {{"", "x"}, ",x"},
      {{"x", ""}, "x,"},
      {{"", ""}, ","},
      {{"a", "", "b"}, "a,,b"},
      {{"semi;colon", "it's"}, "semi;colon,it's"},
      {{Ansi("Привет"), Ansi("Привет мир")}, Ansi("Привет,\"Привет мир\"")},
  };
  for (const auto& c : cases) {
    TStringList list;
    Fill(list, c.lines);
    EXPECT_EQ(list.CommaText(), c.text);
    TStringList back;
    back.Add("old");
    back.SetCommaText(c.text);
    EXPECT_EQ(LinesOf(back), c.lines) << c.text;
  }
}

// Outside quotes, blanks separate items just as commas do. A closing quote also ends an item, so
// "\"a\"b" gives a and b. An unclosed quote runs to the end, with its doubled quote still read as
// one.
TEST(Strings, CommaTextReadingSplitsAtBlanksAndCommasOutsideQuotes) {
  const struct {
    std::string text;
    Lines lines;
  } cases[] = {
      {"", {}},
      {"   ", {}},
      {"  a  ", {"a"}},
      {"a b,  c", {"a", "b", "c"}},
      {"a , b", {"a", "b"}},
      {"\"a\"b,c", {"a", "b", "c"}},
      {"\"x, y\"  ,z", {"x, y", "z"}},
      {"\"unclosed, \"\"quote", {"unclosed, \"quote"}},
      {"a,\t,b", {"a", "", "b"}},
      {"yes,Y", {"yes", "Y"}},
  };
  for (const auto& c : cases) {
    TStringList list;
    list.SetCommaText(c.text);
    EXPECT_EQ(LinesOf(list), c.lines) << c.text;
  }
}

// With ';' as the delimiter, "c,d" needs no quotes, and "it's" has its apostrophe doubled because
// that is the quote.
TEST(Strings, DelimitedTextUsesTheListsDelimiterAndQuote) {
  TStringList list;
  list.SetDelimiter(';');
  list.SetQuoteChar('\'');
  Fill(list, {"a;b", "it's", "c,d", "e f"});
  EXPECT_EQ(list.DelimitedText(), "'a;b';'it''s';c,d;'e f'");
  // CommaText keeps to its own delimiter and quote.
  EXPECT_EQ(list.CommaText(), "a;b,it's,\"c,d\",\"e f\"");
  TStringList back;
  back.SetDelimiter(';');
  back.SetQuoteChar('\'');
  back.SetDelimitedText(list.DelimitedText());
  // Equals compares lines only, so the round trip must give back the same four strings.
  EXPECT_TRUE(back.Equals(list));
}

// "a\r\r\nb\r" is a CR break, then a CR LF break, then a final CR that adds no line. The embedded
// NUL shows that lines are split by length and not at the first zero byte.
TEST(Strings, TextSplitsAtEveryKindOfLineEnd) {
  const struct {
    std::string text;
    Lines lines;
  } cases[] = {
      {"", {}},
      {"x", {"x"}},
      {"a\r\nb\nc\rd", {"a", "b", "c", "d"}},
      {"a\r\n", {"a"}},
      {"a\n\n", {"a", ""}},
      {"\r\n", {""}},
      {"a\n\rb", {"a", "", "b"}},
      {"a\r\r\nb\r", {"a", "", "b"}},
      {std::string("nul\0inside", 10), {std::string("nul\0inside", 10)}},
  };
  for (const auto& c : cases) {
    TStringList list;
    list.SetText(c.text);
    EXPECT_EQ(LinesOf(list), c.lines) << c.text;
  }
  TStringList list;
  Fill(list, {"a", "", "b"});
  EXPECT_EQ(list.Text(), "a\r\n\r\nb\r\n");
  list.Clear();
  EXPECT_EQ(list.Text(), "");
}

TEST(Strings, ValuesGetSetAndRemoveNameValueLines) {
  TStringList list;
  // "=nameless" has the empty name, so Values("") finds it. "Height=20=x" splits at its first '=',
  // and "Empty=" has a name with an empty value.
  Fill(list, {"Width=10", "plain", "Empty=", "=nameless", "Height=20=x"});
  EXPECT_EQ(list.Values("width"), "10");  // names compare without case
  EXPECT_EQ(list.Values("Height"), "20=x");
  EXPECT_EQ(list.Values("Empty"), "");
  EXPECT_EQ(list.Values("plain"), "");  // a line without '=' has no name
  EXPECT_EQ(list.Values(""), "nameless");
  EXPECT_EQ(list.Names(1), "");
  EXPECT_EQ(list.Names(4), "Height");
  EXPECT_EQ(list.ValueFromIndex(1), "");
  EXPECT_EQ(list.IndexOfName("EMPTY"), 2);

  list.SetValues("Width", "11");  // replaced in place
  list.SetValues("Depth", "5");   // appended
  list.SetValues("Empty", "");    // removed
  list.SetValues("Missing", "");  // nothing to remove
  EXPECT_EQ(LinesOf(list), (Lines{"Width=11", "plain", "=nameless", "Height=20=x", "Depth=5"}));

  // After the switch to ':', the '=' lines no longer have names, so "Width" finds nothing.
  list.SetNameValueSeparator(':');
  list.SetValues("Key", "v");
  EXPECT_EQ(list.Strings(5), "Key:v");
  EXPECT_EQ(list.Values("Width"), "");
  EXPECT_EQ(list.Values("key"), "v");
}

// Each event records Count: OnChanging sees the count before the change and OnChange the count
// after it. A bare Add brackets itself, giving "changing 0", "change 1".
TEST(Strings, ChangeEventsFireOnlyAtTheOutermostBracket) {
  TStringList list;
  std::vector<std::string> events;
  list.SetOnChanging([&](TStringList& sender) { events.push_back("changing " + std::to_string(sender.Count())); });
  list.SetOnChange([&](TStringList& sender) { events.push_back("change " + std::to_string(sender.Count())); });

  list.Add("a");
  EXPECT_EQ(events, (Lines{"changing 0", "change 1"}));
  events.clear();

  list.BeginUpdate();
  list.Add("b");
  list.BeginUpdate();
  list.Add("c");
  list.Delete(0);
  list.EndUpdate();
  // The outer BeginUpdate fired "changing" at count 1. The inner bracket and its edits add nothing
  // until the outermost EndUpdate reports count 2: b and c, with a deleted.
  EXPECT_EQ(events, (Lines{"changing 1"}));  // inner close: nothing yet
  list.EndUpdate();
  EXPECT_EQ(events, (Lines{"changing 1", "change 2"}));
  events.clear();

  list.SetText("x\ny\nz");  // brackets itself
  list.SetCommaText("p,q");
  list.EndUpdate();  // unmatched: ignored
  list.SetObjects(0, &list);
  // SetText turns 2 lines into 3 and SetCommaText turns 3 into 2. The unmatched EndUpdate adds
  // nothing, and setting an object counts as a change even though the count stays 2.
  EXPECT_EQ(events, (Lines{"changing 2", "change 3", "changing 3", "change 2", "changing 2", "change 2"}));
  events.clear();

  list.Clear();
  list.Clear();  // already empty: no change
  list.BeginUpdate();
  list.EndUpdate();  // an empty bracket still reports
  EXPECT_EQ(events, (Lines{"changing 2", "change 0", "changing 0", "change 0"}));
}

TEST(Strings, AssignAddStringsAndEquals) {
  int one = 1, two = 2;
  TStringList source;
  source.AddObject("one", &one);
  source.AddObject("two", &two);
  source.SetNameValueSeparator(':');

  TStringList copy;
  copy.Add("stale");
  copy.Assign(&source);
  EXPECT_TRUE(copy.Equals(source));
  EXPECT_EQ(copy.Objects(1), &two);
  EXPECT_EQ(copy.NameValueSeparator(), ':');

  copy.AddStrings(copy);  // doubles once
  EXPECT_EQ(LinesOf(copy), (Lines{"one", "two", "one", "two"}));
  EXPECT_EQ(copy.Objects(2), &one);
  EXPECT_EQ(copy.IndexOfObject(&two), 1);
  EXPECT_FALSE(copy.Equals(source));

  TStringList upper;
  Fill(upper, {"ONE", "TWO"});
  EXPECT_FALSE(upper.Equals(source));  // exact comparison

  TPersistent other;
  try {
    copy.Assign(&other);
    FAIL() << "assigned from a non-list";
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), "Cannot assign a TPersistent to a TStringList");
  }
}

// A TStrings that implements only the primitives, as a control's item list
// does; everything else comes from the base.
class MinimalStrings : public TStrings {
 public:
  // Parallel vectors that each override keeps the same length, with a null object for every
  // inserted line.
  Lines lines;
  std::vector<void*> objects;
  int Count() const override { return static_cast<int>(lines.size()); }
  void Insert(int index, const std::string& s) override {
    lines.insert(lines.begin() + index, s);
    objects.insert(objects.begin() + index, nullptr);
  }
  void Delete(int index) override {
    lines.erase(lines.begin() + index);
    objects.erase(objects.begin() + index);
  }
  void Clear() override {
    lines.clear();
    objects.clear();
  }

 protected:
  // at() is the only bounds check here, so a bad index throws std::out_of_range instead of
  // EStringListError.
  std::string Get(int index) const override { return lines.at(index); }
  void* GetObject(int index) const override { return objects.at(index); }
  void PutObject(int index, void* object) override { objects.at(index) = object; }
};

// Exchange, Move and SetValues run on the base's versions, built from Delete, InsertObject and
// PutObject. The object set on "a" follows it to 2 and back to 0. SetValues finds "Key" without
// case but writes the caller's spelling, "KEY=w".
TEST(Strings, TheBaseBuildsEverythingOnThePrimitives) {
  int x = 0;
  MinimalStrings strings;
  strings.SetCommaText("a,Key=v,c");
  strings.SetObjects(0, &x);
  strings.Exchange(0, 2);
  EXPECT_EQ(strings.lines, (Lines{"c", "Key=v", "a"}));
  EXPECT_EQ(strings.Objects(2), &x);
  strings.Move(2, 0);
  EXPECT_EQ(strings.lines, (Lines{"a", "c", "Key=v"}));
  EXPECT_EQ(strings.Objects(0), &x);
  strings.SetValues("KEY", "w");
  EXPECT_EQ(strings.lines, (Lines{"a", "c", "KEY=w"}));
  EXPECT_EQ(strings.IndexOf("C"), 1);  // the base compares without case
  EXPECT_EQ(strings.Text(), "a\r\nc\r\nKEY=w\r\n");
}

class StringsFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Each test gets its own directory, made from the test name and a random number.
    dir_ = fs::temp_directory_path() /
           (std::string("qv-lists-") + info->name() + "-" + std::to_string(std::random_device{}()));
    fs::create_directories(dir_);
  }
  void TearDown() override {
    // remove_all takes an error_code, so a failed cleanup does not throw from TearDown.
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }
  std::string Path(const std::string& name) const { return dir_.string() + "/" + name; }

  fs::path dir_;
};

TEST_F(StringsFileTest, SaveAndLoadRoundTripAnsiText) {
  TStringList list;
  Fill(list, {Ansi("Имя=Значение"), "", "plain"});
  const std::string path = Path("list.txt");
  list.SaveToFile(path);
  {
    TFileStream raw(path, FileMode::OpenRead);
    std::string bytes(static_cast<size_t>(raw.Size()), '\0');
    raw.ReadBuffer(bytes.data(), bytes.size());
    // The saved bytes are the ANSI text with CR LF after every line, the last included.
    EXPECT_EQ(bytes, Ansi("Имя=Значение\r\n\r\nplain\r\n"));
  }
  TStringList back;
  back.LoadFromFile(path);
  EXPECT_TRUE(back.Equals(list));
  EXPECT_EQ(back.Values(Ansi("ИМЯ")), Ansi("Значение"));

  // The missing file makes the open raise EFOpenError before any line is touched.
  EXPECT_THROW(back.LoadFromFile(Path("missing.txt")), EFOpenError);
  EXPECT_EQ(back.Count(), 3);  // a failed load leaves the lines
}

TEST(Strings, LoadFromStreamReadsFromThePositionOn) {
  TStringStream stream("skip|one\r\ntwo");
  // Position 5 skips "skip|". The input's last line has no break, and SaveToStream still writes CR
  // LF after it.
  stream.SetPosition(5);
  TStringList list;
  list.LoadFromStream(stream);
  EXPECT_EQ(LinesOf(list), (Lines{"one", "two"}));
  TStringStream out;
  list.SaveToStream(out);
  EXPECT_EQ(out.DataString(), "one\r\ntwo\r\n");
}

}  // namespace
}  // namespace plat
