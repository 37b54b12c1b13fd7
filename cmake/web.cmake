# The game for browsers, with Emscripten. ZL_WEB_PREFIX holds the libraries
# scripts/build-web built for the web from Debian's source packages;
# ZL_WEB_ASSETS the assets as packed for the page (compressed sounds).
set(ZL_WEB_PREFIX "" CACHE PATH "web libraries (include/, lib/)")
set(ZL_WEB_ASSETS "${CMAKE_SOURCE_DIR}/assets" CACHE PATH "assets folder to pack")
set(ZL_WEB_FONTS "" CACHE STRING "font files to pack, at their own paths")
if(NOT ZL_WEB_PREFIX)
  message(FATAL_ERROR "ZL_WEB_PREFIX is not set: build with scripts/build-web")
endif()

# Size before speed: every first visit downloads the program. (The flags are
# read at the end of the directory, so they hold for every target in it.)
set(CMAKE_C_FLAGS_RELEASE "-Oz -flto -DNDEBUG")
set(CMAKE_CXX_FLAGS_RELEASE "-Oz -flto -DNDEBUG")

target_include_directories(zindaloo_core SYSTEM PUBLIC "${ZL_WEB_PREFIX}/include")
target_include_directories(zindaloo_sdl SYSTEM PUBLIC "${ZL_WEB_PREFIX}/include/SDL2")

set_target_properties(zindaloo PROPERTIES SUFFIX ".html")
set(L "${ZL_WEB_PREFIX}/lib")
target_link_libraries(zindaloo PRIVATE
  "${L}/libSDL2_mixer.a" "${L}/libSDL2_image.a" "${L}/libSDL2_ttf.a" "${L}/libfreetype.a"
  "${L}/libSDL2.a" "${L}/libcrypto.a")

# The packed file system: assets and config at the root (beside the program,
# where the game looks first), fonts at the paths fonts.json names.
# (SHELL: keeps CMake from folding the repeated --preload-file away.)
# The fonts come from ZL_WEB_FONT_DIR (the build's subsets, at their paths
# under it) when it is set, else from their own paths.
set(ZL_WEB_FONT_DIR "" CACHE PATH "folder holding the fonts to pack, at their paths")
set(ZL_PACK "SHELL:--preload-file ${ZL_WEB_ASSETS}@/assets"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/config/zindaloo.ini@/config/zindaloo.ini")
foreach(font IN LISTS ZL_WEB_FONTS)
  list(APPEND ZL_PACK "SHELL:--preload-file ${ZL_WEB_FONT_DIR}${font}@${font}")
endforeach()
set(W "${CMAKE_SOURCE_DIR}/src/platform/web")
file(WRITE "${CMAKE_BINARY_DIR}/sdl_js_funcs.json" "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")
target_link_options(zindaloo PRIVATE
  -Oz -flto -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864 -sENVIRONMENT=web -sFETCH=1
  -sMAX_WEBGL_VERSION=2 -sMINIFY_HTML=0
  # SDL's renderer asks for no WebGL extension: enabling them all at start-up
  # costs a long task for nothing.
  -sGL_SUPPORT_AUTOMATIC_ENABLE_EXTENSIONS=0 -sEXPORTED_RUNTIME_METHODS=ccall -sEXPORTED_FUNCTIONS=_main,_malloc,_free -lidbfs.js
  # What SDL's audio for browsers calls from its JavaScript (in a file: the
  # shell would take the $ names for variables).
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/sdl_js_funcs.json"
  --shell-file "${W}/index.html" --pre-js "${W}/page.js" ${ZL_PACK})
set_property(TARGET zindaloo APPEND PROPERTY LINK_DEPENDS "${W}/index.html" "${W}/page.js")
