# tree_support: the text buffers, the blending kernels, the tree's error and
# small routines (portable), with blending between DCs, the text drawing
# stand-in and the accessibility registry for Windows.
qv_library(tree_support
  SOURCES
    AlphaBlend.cpp
    TextBuffers.cpp
    TreeError.cpp
    TreeRoutines.cpp
  WIN_SOURCES
    AccessibilityFactory_win.cpp
    AlphaBlend_win.cpp
    TreeText_win.cpp
  LIBS plat_gdi plat_lists plat_core)
if(QV_WINDOWS)
  target_link_libraries(tree_support PUBLIC plat_com oleacc)
endif()

qv_test(tree_support_test
  SOURCES
    AlphaBlend_test.cpp
    TextBuffers_test.cpp
    TreeRoutines_test.cpp
  LIBS tree_support)
if(QV_WINDOWS)
  target_sources(tree_support_test PRIVATE
    AccessibilityFactory_win_test.cpp
    AlphaBlend_win_test.cpp
    TreeText_win_test.cpp)
endif()
