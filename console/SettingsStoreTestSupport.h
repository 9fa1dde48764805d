// Test fixture for the settings storage over a settings sandbox.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "console/SettingsSandbox_win.h"

namespace console::test {

class SettingsStoreFixture : public ::testing::Test {
 protected:
  SettingsSandbox sandbox_;
  const std::string dir_ = sandbox_.Dir();
};

}  // namespace console::test
