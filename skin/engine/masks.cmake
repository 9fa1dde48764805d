# See CMakeLists.txt for what this fragment holds.
# skin_masks: nine-part masks, glyphs and the copies with transparency they
# are made of, section backgrounds, texture fills and whole section faces,
# on plain pixel rows (portable).
qv_library(skin_masks
  SOURCES
    MaskCopy.cpp
    MaskGlyphs.cpp
    MaskRegion.cpp
    MaskSliceLayout.cpp
    MaskSlices.cpp
    SectionBackground.cpp
    SectionItems.cpp
    SectionTextures.cpp
  LIBS skin_pixels skin_core)

qv_test(skin_masks_test
  SOURCES
    MaskCopy_test.cpp
    MaskGlyphs_test.cpp
    MaskRegion_test.cpp
    MaskSliceLayout_test.cpp
    MaskSlices_test.cpp
    SectionFaces_test.cpp
  LIBS skin_masks)

# The glow picture (skindata.cmake, defined after this fragment) lays its
# nine parts out through the same layout as the masks.
cmake_language(DEFER CALL target_link_libraries skin_glow PUBLIC skin_masks)

# The painters on the platform's bitmaps and DCs belong to skin_engine,
# which is defined after this fragment.
if(QV_WINDOWS)
  cmake_language(DEFER CALL target_sources skin_engine PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/xMaskData_win.cpp
    ${CMAKE_CURRENT_LIST_DIR}/xSectionItems_win.cpp
    ${CMAKE_CURRENT_LIST_DIR}/xSkinFrames_win.cpp)
  cmake_language(DEFER CALL target_link_libraries skin_engine PUBLIC skin_masks)
endif()

qv_test(skin_masks_win_test WINDOWS_ONLY
  SOURCES xMaskData_win_test.cpp xSectionItems_win_test.cpp
  LIBS skin_engine)
