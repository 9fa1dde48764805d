# Sources of platform/io, relative to platform/.
set(IO_SOURCES io/Stream.cpp)
set(IO_WIN_SOURCES io/Stream_win.cpp)
set(IO_POSIX_SOURCES io/Stream_posix.cpp)
set(IO_TESTS io/Stream_test.cpp)
