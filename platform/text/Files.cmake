# Sources of platform/text, relative to platform/.
set(TEXT_SOURCES text/CodePage.cpp text/Format.cpp)
set(TEXT_WIN_SOURCES text/CodePage_win.cpp)
set(TEXT_POSIX_SOURCES text/CodePage_posix.cpp)
set(TEXT_TESTS text/CodePage_test.cpp text/Format_test.cpp)
