# See CMakeLists.txt for what this fragment holds.
# skin_pixels: the painting core's scan-line views, blends and mixes, the
# colour transforms and window regions; portable, with the bitmap, region
# and layered-window parts for Windows.
qv_library(skin_pixels
  SOURCES
    zAlphaGraphics.cpp
    zColorTransforms.cpp
    zFastPixels.cpp
    zRegions.cpp
  WIN_SOURCES
    zAlphaGraphics_win.cpp
    zRegions_win.cpp
  LIBS skin_core)

qv_test(skin_pixels_test
  SOURCES
    zAlphaGraphics_test.cpp
    zColorTransforms_test.cpp
    zFastPixels_test.cpp
    zRegions_test.cpp
  LIBS skin_pixels)

# Bitmaps, regions of real windows and the layered-window entry.
qv_test(skin_pixels_win_test WINDOWS_ONLY USES_DISPLAY
  SOURCES
    zAlphaGraphics_win_test.cpp
    zRegions_win_test.cpp
  LIBS skin_pixels)

# The glow windows of skin_engine go through the layered-window entry here;
# skin_engine is made after this fragment, hence the deferred link.
if(QV_WINDOWS)
  cmake_language(DEFER CALL target_link_libraries skin_engine PUBLIC skin_pixels)
endif()

qv_benchmark(skin_pixels_bench
  SOURCES zAlphaGraphics_bench.cpp
  LIBS skin_pixels)
