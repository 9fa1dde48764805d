# The PNG picture class (Windows) and the alpha compositing it draws with.

# Straight-alpha compositing onto 24-bit rows; portable.
qv_library(skin_png_blend
  SOURCES PngAlphaBlend.cpp)

qv_test(skin_png_blend_test
  SOURCES PngAlphaBlend_test.cpp
  LIBS skin_png_blend)

list(APPEND SKIN_ENGINE_SOURCES PngGraphic_win.cpp)
list(APPEND SKIN_ENGINE_LIBS skin_png skin_png_blend plat_gdi)

qv_test(skin_png_graphic_test WINDOWS_ONLY USES_DISPLAY
  SOURCES PngGraphic_test.cpp
  LIBS skin_engine)

# The PNG reader's benchmark measures Debian's libpng beside it when the
# library is installed; the product itself never links libpng.
if(TARGET skin_png_bench)
  find_package(PNG QUIET)
  if(PNG_FOUND)
    target_link_libraries(skin_png_bench PRIVATE PNG::PNG)
    target_compile_definitions(skin_png_bench PRIVATE QV_BENCH_WITH_LIBPNG=1)
  endif()
endif()
