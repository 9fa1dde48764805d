# Sources of platform/core, relative to platform/.
set(CORE_SOURCES
  core/Assert.cpp
  core/DateTime.cpp
  core/ExceptionGuard.cpp
  core/FormatSettings.cpp
  core/Numbers.cpp
  core/Variant.cpp)
set(CORE_WIN_SOURCES core/FormatSettings_win.cpp)
set(CORE_POSIX_SOURCES core/FormatSettings_posix.cpp)
set(CORE_TESTS
  core/Assert_test.cpp
  core/DateTime_test.cpp
  core/ExceptionGuard_test.cpp
  core/FormatSettings_test.cpp
  core/Numbers_test.cpp
  core/Variant_test.cpp)
