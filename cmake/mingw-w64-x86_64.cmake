# Cross-compiles for 64-bit Windows with Debian's MinGW-w64 (posix thread model).
# Libraries built for Windows (SDL2, GoogleTest, {fmt}, zlib, libpng) are found below
# NIVOLT_WINDOWS_DEPS, a prefix that scripts/setup-windows fills.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(NIVOLT_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${NIVOLT_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${NIVOLT_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${NIVOLT_MINGW_TRIPLE}-windres)

# The toolchain file is read again for every try-compile; pass the prefix on.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES NIVOLT_WINDOWS_DEPS)
if(NOT NIVOLT_WINDOWS_DEPS AND DEFINED ENV{NIVOLT_WINDOWS_DEPS})
  set(NIVOLT_WINDOWS_DEPS "$ENV{NIVOLT_WINDOWS_DEPS}")
endif()

set(CMAKE_FIND_ROOT_PATH /usr/${NIVOLT_MINGW_TRIPLE})
if(NIVOLT_WINDOWS_DEPS)
  list(PREPEND CMAKE_FIND_ROOT_PATH ${NIVOLT_WINDOWS_DEPS})
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Tests and other built programs run under Wine on the build machine.
find_program(NIVOLT_WINE wine)
if(NIVOLT_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${NIVOLT_WINE})
endif()
