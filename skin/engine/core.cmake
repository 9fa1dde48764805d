# skin_core: the skin tables and lookups, general helpers, gradients and the
# colour transforms; portable.
set(_skin_core_libs plat_gdi plat_classes plat_core)
if(QV_WINDOWS)
  list(APPEND _skin_core_libs msimg32 shell32 user32)
endif()

qv_library(skin_core
  SOURCES
    ColorShift.cpp
    SkinTables.cpp
    xGradient.cpp
    zntPublishedProps.cpp
    zntUtils.cpp
  WIN_SOURCES
    xGradient_win.cpp
    zntUtils_win.cpp
  LIBS ${_skin_core_libs})

qv_test(skin_core_test
  SOURCES
    ColorShift_test.cpp
    SkinMath_test.cpp
    SkinTables_test.cpp
    xGradient_test.cpp
    zntPublishedProps_test.cpp
    zntUtils_test.cpp
  LIBS skin_core)

# Windows bitmaps, file search, icons and system queries.
qv_test(skin_core_win_test WINDOWS_ONLY
  SOURCES
    xGradient_win_test.cpp
    zntUtils_win_test.cpp
  LIBS skin_core)

qv_fuzzer(skin_gradient_fuzz
  SOURCES xGradient_fuzz.cpp
  LIBS skin_core)

qv_benchmark(skin_core_bench
  SOURCES SkinCore_bench.cpp
  LIBS skin_core)
