# Cross-building quorvet.exe for 64-bit Windows with Debian's MinGW-w64
# (packages g++-mingw-w64-x86-64-posix and mingw-w64-x86-64-dev):
#
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake
#
# The "posix" compiler variant is the one whose C++ library has std::thread
# and std::mutex. Everything is linked statically, so quorvet.exe needs no
# DLL beyond KERNEL32 and msvcrt, which every Windows has.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(QUORVET_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${QUORVET_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${QUORVET_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${QUORVET_MINGW_TRIPLE}-windres)

# Headers and libraries come from the MinGW tree only; programs (cmake's own
# helpers) from the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${QUORVET_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# Lets cmake and ctest run the test programs on Linux.
find_program(QUORVET_WINE NAMES wine wine64)
if(QUORVET_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${QUORVET_WINE})
endif()
