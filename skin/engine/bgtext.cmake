# The background exchange between controls, skinned text and bound labels:
# appends to SKIN_ENGINE_SOURCES and defines its own tests.

list(APPEND SKIN_ENGINE_SOURCES
  xBgExchange_win.cpp)

qv_test(bgtext_test WINDOWS_ONLY USES_DISPLAY
  SOURCES
    xBgExchange_test.cpp
    SkinDataFixture_test.cpp
  LIBS skin_engine)
