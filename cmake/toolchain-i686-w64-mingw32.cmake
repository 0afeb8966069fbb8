# Cross-build for 32-bit Windows with MinGW-w64 (posix thread model).
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-i686-w64-mingw32.cmake
# Optional cache entries:
#   TREL_WINDOWS_DEPS  prefix holding the cross-built GoogleTest and a
#                      boost-include/ folder with only a `boost` link to
#                      the system's Boost headers (mk/windows.mk makes both)
#   TREL_WINE_RUNNER   the program that runs a Windows program here
#                      (scripts/wine-run, which wraps wine)
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(TREL_MINGW_TRIPLE i686-w64-mingw32)
# The posix thread model: std::thread and std::mutex need it.
find_program(CMAKE_C_COMPILER NAMES ${TREL_MINGW_TRIPLE}-gcc-posix ${TREL_MINGW_TRIPLE}-gcc REQUIRED)
find_program(CMAKE_CXX_COMPILER NAMES ${TREL_MINGW_TRIPLE}-g++-posix ${TREL_MINGW_TRIPLE}-g++ REQUIRED)
find_program(CMAKE_RC_COMPILER NAMES ${TREL_MINGW_TRIPLE}-windres)
find_program(CMAKE_AR NAMES ${TREL_MINGW_TRIPLE}-gcc-ar-posix ${TREL_MINGW_TRIPLE}-ar)
find_program(CMAKE_RANLIB NAMES ${TREL_MINGW_TRIPLE}-gcc-ranlib-posix ${TREL_MINGW_TRIPLE}-ranlib)
find_program(TREL_MINGW_OBJDUMP NAMES ${TREL_MINGW_TRIPLE}-objdump)
find_program(TREL_MINGW_NM NAMES ${TREL_MINGW_TRIPLE}-nm)

# Never the build machine's own headers or libraries; only the cross
# sysroot and the prefix of what we cross-built ourselves.
set(CMAKE_FIND_ROOT_PATH /usr/${TREL_MINGW_TRIPLE})
if(TREL_WINDOWS_DEPS)
    list(APPEND CMAKE_FIND_ROOT_PATH ${TREL_WINDOWS_DEPS})
    list(APPEND CMAKE_PREFIX_PATH ${TREL_WINDOWS_DEPS})
    # Boost is used header-only; the folder holds nothing but the link.
    if(EXISTS ${TREL_WINDOWS_DEPS}/boost-include/boost/version.hpp)
        set(Boost_INCLUDE_DIR ${TREL_WINDOWS_DEPS}/boost-include CACHE PATH "Boost headers for the cross build")
        set(Boost_NO_BOOST_CMAKE ON CACHE BOOL "")
        set(Boost_NO_SYSTEM_PATHS ON CACHE BOOL "")
        # On the build machine Boost is a system header that every file
        # sees without asking; the same here.
        set(CMAKE_CXX_STANDARD_INCLUDE_DIRECTORIES ${TREL_WINDOWS_DEPS}/boost-include)
    endif()
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The programs and tests run under Wine, test discovery included.
if(TREL_WINE_RUNNER)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${TREL_WINE_RUNNER})
else()
    find_program(TREL_WINE NAMES wine)
    if(TREL_WINE)
        set(CMAKE_CROSSCOMPILING_EMULATOR ${TREL_WINE})
    endif()
endif()

# Windows finds a program's DLLs next to it: every program and DLL of the
# build goes into one folder, where the compiler's runtime DLLs
# (libstdc++, libgcc, winpthread) are copied too. The runtime stays shared
# so that an exception may pass from one of our DLLs into another.
if(NOT CMAKE_RUNTIME_OUTPUT_DIRECTORY)
    set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
endif()

set(CMAKE_USER_MAKE_RULES_OVERRIDE ${CMAKE_CURRENT_LIST_DIR}/windows-rules.cmake)
