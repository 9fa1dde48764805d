// File dialog texts: filters as the system wants them and the names a
// multiple selection returns.
#include "platform/win/FileDialogs.h"

#include <gtest/gtest.h>

namespace plat {
namespace {

using namespace std::string_literals;

TEST(FileDialogs, FilterBarsBecomeZerosWithAClosingPair) {
  struct Case {
    std::u16string filter;
    std::u16string expected;
  };
  // The s suffix keeps the embedded zeros in the expected strings. Every result ends in two zeros:
  // one closes the last pattern and one closes the list. The empty filter gives only those two.
  const Case cases[] = {
      {u"Text|*.txt|All|*.*", u"Text\0*.txt\0All\0*.*\0\0"s},
      {u"Quorvenda db (*.dba)|*.dba", u"Quorvenda db (*.dba)\0*.dba\0\0"s},
      {u"All files (*.*)|*.*", u"All files (*.*)\0*.*\0\0"s},
      {u"Журнал|*.dbl;*.xml", u"Журнал\0*.dbl;*.xml\0\0"s},
      {u"", u"\0\0"s},
  };
  for (const Case& c : cases) EXPECT_EQ(BuildFilterString(c.filter), c.expected);
}

TEST(FileDialogs, SelectedNamesAreFullPaths) {
  struct Case {
    std::u16string buffer;
    std::vector<std::u16string> expected;
  };
  // The cases cover a single full path, a folder joined to each name with a backslash, a root
  // folder that already ends in one, a buffer with no closing zero, and an empty list.
  const Case cases[] = {
      {u"C:\\data\\Arrears.dba\0\0"s, {u"C:\\data\\Arrears.dba"}},
      {u"C:\\data\0a.dba\0b.dba\0\0"s, {u"C:\\data\\a.dba", u"C:\\data\\b.dba"}},
      {u"C:\\\0a.dba\0b.dba\0\0"s, {u"C:\\a.dba", u"C:\\b.dba"}},
      {u"Z:\\tmp\\журнал.dbl"s, {u"Z:\\tmp\\журнал.dbl"}},
      {u"\0\0"s, {}},
      {u""s, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(SplitSelectedFiles(c.buffer), c.expected);
}

}  // namespace
}  // namespace plat
