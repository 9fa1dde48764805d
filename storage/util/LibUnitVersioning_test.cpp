// Tests of the unit-version registry.
#include "storage/util/LibUnitVersioning.h"

#include <gtest/gtest.h>

namespace storage {
namespace {

// kModuleRegistration ran before any test, so this module's entry holds all 25 records in
// LibraryUnitVersions order.
TEST(LibUnitVersioning, TheLibraryUnitsAreRegisteredUnderThisModule) {
  TUnitVersioning* registry = CurrentUnitVersioning();
  ASSERT_NE(registry, nullptr);
  const TUnitVersioningModule* mine = nullptr;
  for (int i = 0; i < registry->ModuleCount(); ++i)
    if (registry->Modules(i).Instance() == ThisModuleInstance()) mine = &registry->Modules(i);
  ASSERT_NE(mine, nullptr);
  ASSERT_EQ(mine->Count(), 25);
  EXPECT_EQ(mine->Items(0).Info()->Revision, u"$Revision: 2488 $");
  // Index 11 is LibWin32, the first unit in the windows folder.
  EXPECT_EQ(mine->Items(11).Info()->LogPath, u"LIB\\source\\windows");
  EXPECT_EQ(mine->Items(24).Info()->SourceLocation.substr(0, 6), u"$URL: ");
}

// The same pointer added twice under instance 7 is kept once, instance 8 gets its own entry, and
// removing the unknown instance 99 changes nothing.
TEST(LibUnitVersioning, ARecordRegisteredTwiceIsKeptOnce) {
  TUnitVersioning registry;
  const TUnitVersionInfo record{u"$URL: x $", u"$Revision: 1 $", u"", u"", u"", nullptr};
  registry.AddUnitVersion(7, &record);
  registry.AddUnitVersion(7, &record);
  registry.AddUnitVersion(8, &record);
  ASSERT_EQ(registry.ModuleCount(), 2);
  EXPECT_EQ(registry.Modules(0).Count(), 1);
  registry.RemoveModule(7);
  ASSERT_EQ(registry.ModuleCount(), 1);
  EXPECT_EQ(registry.Modules(0).Instance(), 8u);
  registry.RemoveModule(99);
  EXPECT_EQ(registry.ModuleCount(), 1);
}

}  // namespace
}  // namespace storage
