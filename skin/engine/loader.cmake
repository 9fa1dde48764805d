# skin_loader: a skin's text and images into the tables; portable.
qv_library(skin_loader
  SOURCES
    SkinBmp.cpp
    SkinFileSource.cpp
    SkinImageValue.cpp
    SkinIniSections.cpp
    SkinLoader.cpp
    SkinPngDecoder.cpp
    SkinRecolour.cpp
    SkinSectionsLoader.cpp
  LIBS skin_core skin_png plat_sys plat_gdi plat_core)

qv_test(skin_loader_test
  SOURCES
    SkinBmp_test.cpp
    SkinImageValue_test.cpp
    SkinIniSections_test.cpp
    SkinLoader_test.cpp
    SkinLoaderStored_test.cpp
    SkinPngDecoder_test.cpp
    SkinRecolour_test.cpp
  LIBS skin_loader)

qv_fuzzer(skin_options_fuzz SOURCES SkinOptions_fuzz.cpp LIBS skin_loader)
qv_fuzzer(skin_bmp_fuzz SOURCES SkinBmp_fuzz.cpp LIBS skin_loader)
