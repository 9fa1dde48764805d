# The skin manager, its options and stored skins, the broadcasts and the list
# of skinned forms (Windows): appends to SKIN_ENGINE_SOURCES and defines its
# own tests.

# Where the manager looks for skins; portable.
qv_library(skin_paths
  SOURCES xSkinPaths.cpp
  LIBS skin_core)

qv_test(skin_paths_test
  SOURCES xSkinPaths_test.cpp
  LIBS skin_paths)

list(APPEND SKIN_ENGINE_SOURCES
  xFormChange_win.cpp
  xGraphicChildren_win.cpp
  xManagerOptions.cpp
  xSkinDecoders_win.cpp
  xSkinDirectory_win.cpp
  xSkinManager.cpp
  xSkinManagerLoad_win.cpp
  xSkinableMenus.cpp
  xStoredSkins.cpp
  xStyleSimply_win.cpp
  xVclUtils_win.cpp)
list(APPEND SKIN_ENGINE_LIBS skin_paths skin_core skin_loader skin_pack skin_png plat_gdi plat_controls)

qv_test(skin_manager_test WINDOWS_ONLY USES_DISPLAY
  SOURCES
    xSkinManager_test.cpp
    xBroadcasts_test.cpp
    xFormChange_test.cpp
  LIBS skin_engine)
