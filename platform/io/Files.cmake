# Sources of platform/io, relative to platform/.
set(IO_SOURCES
  io/ReadOnlyStream.cpp
  io/Stream.cpp)
set(IO_WIN_SOURCES
  io/GlobalMemoryStream_win.cpp
  io/HandleStream_win.cpp
  io/ResourceStream_win.cpp
  io/StreamAdapter_win.cpp
  io/Stream_win.cpp)
set(IO_POSIX_SOURCES io/Stream_posix.cpp)
set(IO_TESTS
  io/ReadOnlyStream_test.cpp
  io/Stream_test.cpp)
# The Windows-only streams' tests, with the resources they read.
if(QV_WINDOWS)
  list(APPEND IO_TESTS
    io/GlobalMemoryStream_test.cpp
    io/HandleStream_test.cpp
    io/ResourceStream_test.cpp
    io/ResourceStream_test.rc
    io/StreamAdapter_test.cpp)
endif()
