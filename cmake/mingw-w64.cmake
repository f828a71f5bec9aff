# Cross-compiling for 64-bit Windows with Debian's MinGW-w64 (the posix
# thread model, which has std::thread): cmake -DCMAKE_TOOLCHAIN_FILE=this.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(GULP_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${GULP_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${GULP_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${GULP_MINGW}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${GULP_MINGW})
# Programs of the build machine, libraries and headers of the target's own.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# A program that needs only Windows' own DLLs: the C and C++ runtimes and
# the thread library linked in.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
