# The skin manager, its options and stored skins, the broadcasts and the list
# of skinned forms (Windows): appends to SKIN_ENGINE_SOURCES and defines its
# own tests.

# What the manager does without windows: where it looks for skins, loading
# each source into fresh tables, the stored skins; portable.
qv_library(skin_manager_load
  SOURCES
    xSkinManagerLoad.cpp
    xSkinPaths.cpp
    xStoredSkins.cpp
  LIBS skin_loader skin_pack skin_png skin_core plat_classes)

qv_test(skin_manager_load_test
  SOURCES xSkinPaths_test.cpp
  LIBS skin_manager_load)

# Loading the program's own stored skin, plain and with a hue shift.
qv_benchmark(skin_load_bench
  SOURCES SkinLoad_bench.cpp
  LIBS skin_manager_load)
if(TARGET skin_load_bench)
  target_compile_definitions(skin_load_bench PRIVATE
    QV_STORED_SKINS_BLOB="${CMAKE_CURRENT_SOURCE_DIR}/default/StoredSkins.bin")
endif()

# The sizes of skinned menu items and popup menus; portable.
qv_library(skin_menu_metrics
  SOURCES MenuItemMetrics.cpp
  LIBS skin_core)

qv_test(skin_menu_metrics_test
  SOURCES MenuItemMetrics_test.cpp
  LIBS skin_menu_metrics)

list(APPEND SKIN_ENGINE_SOURCES
  xFormChange_win.cpp
  xGraphicChildren_win.cpp
  xManagerOptions.cpp
  xSkinDecoders_win.cpp
  xSkinDirectory_win.cpp
  xSkinManager.cpp
  xSkinableMenus.cpp
  xSkinableMenusPaint.cpp
  xStyleSimply_win.cpp
  xVclUtils_win.cpp)
list(APPEND SKIN_ENGINE_LIBS skin_manager_load skin_menu_metrics plat_gdi plat_controls)

qv_test(skin_manager_test WINDOWS_ONLY USES_DISPLAY
  SOURCES
    xSkinManager_test.cpp
    xBroadcasts_test.cpp
    xFormChange_test.cpp
  LIBS skin_engine)
