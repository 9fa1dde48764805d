// Tests of the path predicates and joins.
#include "storage/util/LibFileUtils.h"

#include <gtest/gtest.h>

namespace storage {
namespace {

// Each row states the expected result of both predicates. "\\.\C:\x" is absolute through the
// device prefix but is not UNC. "\\?\UNCx" fails for lacking "\" after "UNC", and "1:\x" fails for
// lacking a letter.
TEST(LibFileUtils, AbsoluteAndUncTable) {
  struct Case {
    std::u16string_view path;
    bool absolute, unc;
  };
  const Case cases[] = {
      {u"C:\\x", true, false},          {u"C:\\", true, false},
      {u"\\\\server\\share", true, true}, {u"\\\\.\\C:\\x", true, false},
      {u"C:x", false, false},           {u"C:", false, false},
      {u"Quorvenda.ini", false, false}, {u"", false, false},
      {u"\\\\?\\UNC\\server\\share", true, true}, {u"\\\\srv-1\\c$", true, true},
      {u"\\\\bad name\\share", false, false},      {u"\\\\server\\sh:are", false, false},
      {u"\\\\server", false, false},    {u"\\\\server\\", true, true},
      {u"\\\\?\\UNCx", false, false},   {u"1:\\x", false, false},
  };
  for (const auto& c : cases) {
    // The path is narrowed unit by unit into the failure message, so a failing row names its path.
    // Every path here is ASCII.
    EXPECT_EQ(IsAbsolutePath(c.path), c.absolute) << std::string(c.path.begin(), c.path.end());
    EXPECT_EQ(IsUncPath(c.path), c.unc) << std::string(c.path.begin(), c.path.end());
  }
}

TEST(LibFileUtils, SeparatorsAndExtensions) {
  EXPECT_EQ(PathWithSeparator(u""), u"\\");
  EXPECT_EQ(PathWithSeparator(u"C:\\temp"), u"C:\\temp\\");
  EXPECT_EQ(PathWithSeparator(u"C:\\temp\\"), u"C:\\temp\\");
  EXPECT_EQ(PathWithoutSeparator(u"C:\\temp\\"), u"C:\\temp");
  EXPECT_EQ(PathWithoutSeparator(u"C:\\temp"), u"C:\\temp");
  struct Case {
    std::u16string_view path, ext, expected;
  };
  // The rows cover a matching extension kept whatever its case, a trailing dot dropped, and a
  // folder's dot ignored. They also cover an empty path or extension returned unchanged, and a
  // different extension appended after the existing one.
  const Case cases[] = {
      {u"Position", u"xml", u"Position.xml"},    {u"Position.XML", u".xml", u"Position.XML"},
      {u"data.", u"xml", u"data.xml"},           {u"", u"xml", u""},
      {u"a.b\\Position", u"xml", u"a.b\\Position.xml"}, {u"x.txt", u"", u"x.txt"},
      {u"x.txt", u".xml", u"x.txt.xml"},
  };
  for (const auto& c : cases) EXPECT_EQ(PathWithExtension(c.path, c.ext), c.expected);
  EXPECT_TRUE(IsDiskDevicePath(u"\\\\.\\PhysicalDrive0"));
  // Only the "\\.\" prefix marks a device path; "\\?\" does not.
  EXPECT_FALSE(IsDiskDevicePath(u"\\\\?\\C:\\"));
}

}  // namespace
}  // namespace storage
