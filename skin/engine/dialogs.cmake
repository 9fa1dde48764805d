# See CMakeLists.txt for what this fragment holds.

# The alpha image list's stored items: writing and bounded reading (portable).
qv_library(skin_imagelist_data
  SOURCES zAlphaImageListData.cpp
  LIBS plat_core)

qv_test(skin_imagelist_data_test
  SOURCES zAlphaImageListData_test.cpp
  LIBS skin_imagelist_data)

qv_fuzzer(skin_imagelist_data_fuzz
  SOURCES zAlphaImageListData_fuzz.cpp
  LIBS skin_imagelist_data)

# The alpha image list itself: system image lists, icons and state cells.
list(APPEND SKIN_ENGINE_SOURCES zAlphaImageList_win.cpp)
list(APPEND SKIN_ENGINE_LIBS skin_imagelist_data)

qv_test(skin_engine_alphalist_test WINDOWS_ONLY USES_DISPLAY
  SOURCES zAlphaImageList_test.cpp
  LIBS skin_engine)
