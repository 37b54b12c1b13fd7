# Cross-compiling for 64-bit Windows with Debian's mingw-w64 (the POSIX-threads
# flavour, which std::thread and std::mutex need). ZL_WINDOWS_PREFIX is the
# folder where scripts/build-windows installed the dependencies.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(ZL_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${ZL_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ZL_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${ZL_MINGW}-windres)
set(CMAKE_AR ${ZL_MINGW}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${ZL_MINGW}-gcc-ranlib-posix CACHE FILEPATH "")

if(NOT ZL_WINDOWS_PREFIX AND DEFINED ENV{ZL_WINDOWS_PREFIX})
  set(ZL_WINDOWS_PREFIX $ENV{ZL_WINDOWS_PREFIX})
endif()
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ZL_WINDOWS_PREFIX)
set(CMAKE_FIND_ROOT_PATH /usr/${ZL_MINGW} ${ZL_WINDOWS_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The dependencies are static libraries: pkg-config must name what they need.
set(PKG_CONFIG_EXECUTABLE pkg-config CACHE FILEPATH "")
set(PKG_CONFIG_ARGN --static)
if(ZL_WINDOWS_PREFIX)
  set(ENV{PKG_CONFIG_LIBDIR} ${ZL_WINDOWS_PREFIX}/lib/pkgconfig:${ZL_WINDOWS_PREFIX}/share/pkgconfig)
  set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
endif()
