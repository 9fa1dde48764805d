# skin_pack: packed skin files and the packer; portable.
qv_library(skin_pack
  SOURCES
    ZLibStreams.cpp
    zSkinPack.cpp
    StoredSkinsBlob.cpp
  LIBS qv::zlib plat_classes plat_core)

qv_test(skin_pack_test
  SOURCES
    ZLibStreams_test.cpp
    zSkinPack_test.cpp
    StoredSkinsBlob_test.cpp
  LIBS skin_pack qv::zlib)

qv_fuzzer(skin_pack_fuzz SOURCES zSkinPack_fuzz.cpp LIBS skin_pack)

# The packing tool: packs a folder or listed files into a ".skz", lists or
# unpacks one. A build-host program, so the native build only.
if(NOT QV_WINDOWS)
  add_executable(skinpack skinpack_main.cpp)
  target_compile_options(skinpack PRIVATE ${QV_WARNINGS})
  target_link_libraries(skinpack PRIVATE skin_pack)
endif()

if(NOT QV_WINDOWS)
  add_test(NAME native.skinpack.roundtrip
           COMMAND ${CMAKE_COMMAND} -DSKINPACK=$<TARGET_FILE:skinpack>
                   -DINPUT=${CMAKE_CURRENT_SOURCE_DIR}/fuzz-seeds/skin_pack_fuzz/valid.skz
                   -DDAMAGED=${CMAKE_CURRENT_SOURCE_DIR}/fuzz-seeds/skin_pack_fuzz/truncated.skz
                   -DWORK=${CMAKE_CURRENT_BINARY_DIR}/skinpack-roundtrip
                   -P ${CMAKE_CURRENT_SOURCE_DIR}/skinpack_roundtrip.cmake)
endif()
