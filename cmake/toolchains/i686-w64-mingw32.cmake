# Cross-build for 32-bit Windows with MinGW-w64 (Debian's g++-mingw-w64-i686-posix), the program's
# own platform. The test programs run under Wine, which CTest starts for every test executable.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(mingw_prefix i686-w64-mingw32)
set(CMAKE_C_COMPILER ${mingw_prefix}-gcc-posix)
set(CMAKE_CXX_COMPILER ${mingw_prefix}-g++-posix)
set(CMAKE_RC_COMPILER ${mingw_prefix}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${mingw_prefix})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Windows 7 is the oldest system whose calls the backend uses (LCMapStringEx, FindFirstFileExW
# with FindExInfoBasic); the headers then declare them.
add_compile_definitions(_WIN32_WINNT=0x0601 WINVER=0x0601 UNICODE _UNICODE)

# Double arithmetic in SSE2 registers, as on every 64-bit system: with the x87 unit's 80-bit
# intermediates, quotients such as 57 / 100 * 100 come out a hair above 56 instead of below 57, and
# the meter's whole percentages would differ from the other systems'.
set(CMAKE_C_FLAGS_INIT "-msse2 -mfpmath=sse")
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse")

# Static runtime: the executables need no MinGW DLLs beside them, under Wine or on Windows.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

find_program(FILECASE_WINE wine)
if(FILECASE_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${FILECASE_WINE})
endif()
