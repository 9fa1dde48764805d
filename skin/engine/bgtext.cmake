# The background exchange between controls, skinned text and bound labels:
# appends to SKIN_ENGINE_SOURCES and defines its own tests.

# Cutting text to a width (portable: the width comes from the caller).
qv_library(skin_text
  SOURCES SkinTextShorten.cpp)

qv_test(skin_text_test
  SOURCES SkinTextShorten_test.cpp
  LIBS skin_text)

list(APPEND SKIN_ENGINE_SOURCES
  xBgExchange_win.cpp
  xBoundLabel_win.cpp
  xSkinText_win.cpp)
list(APPEND SKIN_ENGINE_LIBS skin_text skin_pixels)

qv_test(bgtext_test WINDOWS_ONLY USES_DISPLAY
  SOURCES
    xBgExchange_test.cpp
    xBoundLabel_test.cpp
    xSkinText_test.cpp
    SkinDataFixture_test.cpp
  LIBS skin_engine)
