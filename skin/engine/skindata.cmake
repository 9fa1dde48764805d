# The skin command message and the per-control skin data (Windows): appends
# to SKIN_ENGINE_SOURCES and defines its own tests.

# The glow picture and placement, worked out without windows (portable).
# The glow picture lays its nine parts out as the masks do.
qv_library(skin_glow
  SOURCES zGlowImage.cpp
  LIBS skin_masks skin_core)

list(APPEND SKIN_ENGINE_SOURCES
  SkinCommands.cpp
  SkinAnswers_win.cpp
  SkinKinds.cpp
  xCommonData.cpp
  CommonSkinWndProc_win.cpp
  SkinCacheCopy_win.cpp
  zGlow_win.cpp)
list(APPEND SKIN_ENGINE_LIBS skin_glow skin_core plat_controls)

qv_test(skin_glow_image_test
  SOURCES zGlowImage_test.cpp
  LIBS skin_glow)

qv_test(skindata_test WINDOWS_ONLY USES_DISPLAY
  SOURCES SkinCommands_test.cpp xCommonData_test.cpp zGlow_test.cpp
          SkinDataFixture_test.cpp
  LIBS skin_engine)
