# skin_png: the PNG reader; portable.
qv_library(skin_png
  SOURCES
    PngChunkReader.cpp
    PngColorManager.cpp
    PngFilters.cpp
    PngLZ77Decoder.cpp
    PngPicture.cpp
    zPNG.cpp
  LIBS plat_gdi plat_core qv::zlib)

qv_test(skin_png_test
  SOURCES
    PngColorManager_test.cpp
    PngFilters_test.cpp
    zPNG_test.cpp
  LIBS skin_png)

qv_fuzzer(skin_png_fuzz
  SOURCES zPNG_fuzz.cpp
  LIBS skin_png)

qv_benchmark(skin_png_bench
  SOURCES zPNG_bench.cpp
  LIBS skin_png)
