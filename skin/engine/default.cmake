# The program's own skin "SteelBlue (внутренний)". skingen builds it from
# its description in default/ and writes default/SteelBlue.skz and
# default/StoredSkins.bin, which are checked in (the console embeds the blob);
# skin_default_test fails when they are not what the description makes now.
# Regenerate with: cmake --build build/native --target skin_default_files
if(QV_WINDOWS)
  return()
endif()

qv_library(skin_default_gen
  SOURCES
    default/SkinArt.cpp
    default/SteelBlueArt.cpp
    default/SteelBlueSkin.cpp
    default/SkinMockup.cpp
  LIBS skin_pack plat_gdi plat_core)

add_executable(skingen default/skingen_main.cpp)
target_compile_options(skingen PRIVATE ${QV_WARNINGS})
target_link_libraries(skingen PRIVATE skin_default_gen)

add_custom_target(skin_default_files
  COMMAND skingen ${CMAKE_CURRENT_SOURCE_DIR}/default
  DEPENDS skingen
  COMMENT "Writing the program's own skin")

qv_test(skin_default_test SOURCES default/SteelBlueSkin_test.cpp LIBS skin_default_gen)
target_compile_definitions(skin_default_test PRIVATE QV_DEFAULT_SKIN_DIR="${CMAKE_CURRENT_SOURCE_DIR}/default")
