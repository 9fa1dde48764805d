# skin_core: the skin tables and lookups, general helpers, gradients and the
# colour transforms; portable.
qv_library(skin_core
  SOURCES
    ColorShift.cpp
    SkinTables.cpp
    xGradient.cpp
    zntUtils.cpp
  LIBS plat_gdi plat_classes plat_core)

qv_test(skin_core_test
  SOURCES
    ColorShift_test.cpp
    SkinMath_test.cpp
    SkinTables_test.cpp
    xGradient_test.cpp
    zntUtils_test.cpp
  LIBS skin_core)
