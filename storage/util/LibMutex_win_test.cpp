// Tests of the named mutex.
#include "storage/util/LibMutex.h"

#include <gtest/gtest.h>

#include "storage/util/LibErrors.h"
#include "storage/util/LibMime.h"

namespace storage {
namespace {

TEST(LibMutex, ASecondMutexOfTheNameFindsItExisted) {
  // Named as the storage names its mutexes: base 64 of the storage's name.
  const std::string name = Base64TextOf("TStCustomAppStorage.Synchronize:Position.xml");
  const std::u16string wide(name.begin(), name.end());
  TLibMutex first(nullptr, false, wide);
  EXPECT_FALSE(first.Existed());
  TLibMutex second(nullptr, false, wide);
  EXPECT_TRUE(second.Existed());
  EXPECT_EQ(second.WaitUpTo(1000), woSignaled);
  EXPECT_TRUE(second.ReleaseOwnership());
  EXPECT_FALSE(second.ReleaseOwnership());  // not owned any more
}

TEST(LibMutex, CreationFailureCarriesTheSystemError) {
  // A name with a backslash outside the known name spaces cannot be made.
  try {
    TLibMutex bad(nullptr, false, u"NoSuchSpace\\x");
    FAIL() << "no error";
  } catch (const ELibMutexError& e) {
    const std::string message = e.what();
    EXPECT_EQ(message.rfind("Failed to create mutex\r\nWin32: ", 0), 0u) << message;
    EXPECT_NE(e.LastError(), 0u);
    EXPECT_NE(message.find(" (" + std::to_string(e.LastError()) + ")"), std::string::npos);
  }
}

}  // namespace
}  // namespace storage
