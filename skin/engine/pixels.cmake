# See CMakeLists.txt for what this fragment holds.
# skin_pixels: the painting core's scan-line views, blends and mixes, the
# colour transforms and window regions; portable, with the bitmap, region
# and layered-window parts for Windows.
qv_library(skin_pixels
  SOURCES
    zAlphaGraphics.cpp
    zColorTransforms.cpp
    zFastPixels.cpp
  LIBS skin_core)

qv_test(skin_pixels_test
  SOURCES
    zAlphaGraphics_test.cpp
    zColorTransforms_test.cpp
    zFastPixels_test.cpp
  LIBS skin_pixels)
