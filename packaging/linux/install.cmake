# The install tree, as desktops expect it: the game in bin/, its data in a
# folder of its own (ZL_INSTALL_DATA_DIR, share/games/zindaloo/), the desktop
# entry, icons, AppStream metainfo and the manual page; and the .tar.gz built
# from it by CPack (scripts/package). The .deb is built by debian/.
set(ZL_APP_ID com.zindaloo.game)
set(ZL_LINUX ${CMAKE_CURRENT_LIST_DIR})

install(TARGETS zindaloo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT game)
install(DIRECTORY assets/ DESTINATION ${ZL_INSTALL_DATA_DIR}/assets COMPONENT game
  PATTERN "*.lock" EXCLUDE PATTERN "__pycache__" EXCLUDE)
install(FILES config/zindaloo.ini DESTINATION ${ZL_INSTALL_DATA_DIR}/config COMPONENT game)
install(FILES ${ZL_LINUX}/${ZL_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications
  COMPONENT game)
configure_file(${ZL_LINUX}/${ZL_APP_ID}.metainfo.xml.in ${CMAKE_BINARY_DIR}/${ZL_APP_ID}.metainfo.xml
  @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/${ZL_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo
  COMPONENT game)
install(DIRECTORY ${ZL_LINUX}/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons COMPONENT game)

# The manual page, from --help and --version, so that it never falls behind them.
find_program(ZL_HELP2MAN help2man)
if(ZL_HELP2MAN AND NOT CMAKE_CROSSCOMPILING)
  set(ZL_MANPAGE ${CMAKE_BINARY_DIR}/zindaloo.6)
  add_custom_command(OUTPUT ${ZL_MANPAGE}
    COMMAND ${ZL_HELP2MAN} --no-info --section=6 --source=Zindaloo
      "--name=one-button game: jump the swinging rope" --include=${ZL_LINUX}/zindaloo.h2m
      --output=${ZL_MANPAGE} $<TARGET_FILE:zindaloo>
    DEPENDS zindaloo ${ZL_LINUX}/zindaloo.h2m VERBATIM)
  add_custom_target(zindaloo_manpage ALL DEPENDS ${ZL_MANPAGE})
  install(FILES ${ZL_MANPAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6 COMPONENT game)
endif()

# Our licence beside the install; the .tar.gz carries it at its top with a README.
configure_file(${ZL_LINUX}/README.txt.in ${CMAKE_BINARY_DIR}/README.txt @ONLY)
install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT doc)
install(FILES LICENSE ${CMAKE_BINARY_DIR}/README.txt DESTINATION . COMPONENT archive EXCLUDE_FROM_ALL)

# fonts.json names fonts by their Debian paths. Without ZL_INSTALL_FONTS the
# game uses those (the .deb depends on the font packages); otherwise the install
# carries copies (assets/fonts/, which the game prefers) with their licences.
# Elsewhere fontconfig finds the same files wherever the system keeps them.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/fonts.json)
file(READ ${CMAKE_SOURCE_DIR}/assets/fonts.json ZL_FONTS_JSON)
string(JSON ZL_FONT_COUNT LENGTH "${ZL_FONTS_JSON}")
math(EXPR ZL_FONT_LAST "${ZL_FONT_COUNT} - 1")
set(ZL_FONT_FILES "")
foreach(i RANGE ${ZL_FONT_LAST})
  string(JSON name MEMBER "${ZL_FONTS_JSON}" ${i})
  string(JSON file GET "${ZL_FONTS_JSON}" ${name} file)
  list(APPEND ZL_FONT_FILES ${file})
endforeach()
list(REMOVE_DUPLICATES ZL_FONT_FILES)
if(ZL_INSTALL_FONTS)
  find_program(ZL_FC_LIST fc-list)
  if(ZL_FC_LIST)
    execute_process(COMMAND ${ZL_FC_LIST} --format "%{file}\\n" OUTPUT_VARIABLE ZL_SYSTEM_FONTS
      ERROR_QUIET)
    string(REPLACE "\n" ";" ZL_SYSTEM_FONTS "${ZL_SYSTEM_FONTS}")
  endif()
  foreach(file IN LISTS ZL_FONT_FILES)
    cmake_path(GET file FILENAME font)
    # "LeagueSpartan-Black.otf": the family LeagueSpartan, whose licence is ours to carry.
    string(REGEX REPLACE "-.*" "" family "${font}")
    set(found "")
    if(EXISTS ${file})
      set(found ${file})
    else()
      foreach(f IN LISTS ZL_SYSTEM_FONTS)
        cmake_path(GET f FILENAME n)
        if(n STREQUAL font)
          set(found ${f})
          break()
        endif()
      endforeach()
    endif()
    if(NOT found)
      message(FATAL_ERROR "The font ${font} (the ${family} family, named in assets/fonts.json) "
        "is not installed: install the ${family} font from your system's packages (on Debian, "
        "scripts/setup does), or configure with -DZL_INSTALL_FONTS=OFF to use ${file} at run time")
    endif()
    set(licence ${CMAKE_SOURCE_DIR}/packaging/fonts/${family}-OFL.txt)
    if(NOT EXISTS ${licence})
      message(FATAL_ERROR "No licence for the font ${font}: packaging/fonts/${family}-OFL.txt "
        "must hold its copyright notice and licence, which every copy carries")
    endif()
    message(STATUS "Font ${font}: ${found}")
    install(FILES ${found} DESTINATION ${ZL_INSTALL_DATA_DIR}/assets/fonts COMPONENT fonts)
    install(FILES ${licence} DESTINATION ${ZL_INSTALL_DATA_DIR}/assets/fonts COMPONENT fonts)
  endforeach()
endif()

set(CPACK_PACKAGE_NAME zindaloo)
set(CPACK_PACKAGE_VENDOR "The Zindaloo developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "one-button game: jump the swinging rope")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://gamejolt.com/games/zindaloo")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR TGZ)
set(CPACK_PACKAGE_FILE_NAME zindaloo-${PROJECT_VERSION}-linux-${CMAKE_SYSTEM_PROCESSOR})
# The archive, for any distribution, carries the fonts and the README.
set(CPACK_ARCHIVE_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_COMPONENTS_ALL game fonts archive)
set(CPACK_COMPONENT_INCLUDE_TOPLEVEL_DIRECTORY ON)
# The source package: what git tracks, without any build's output.
set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_PACKAGE_FILE_NAME zindaloo-${PROJECT_VERSION}-source)
set(CPACK_SOURCE_IGNORE_FILES
  "/\\\\.git/" "/\\\\.git$" "/build/" "/build-[^/]*/" "/dist/" "/obj-[^/]*/" "/node_modules/"
  "/__pycache__/" "\\\\.lock$" "/debian/zindaloo/" "/debian/zindaloo-dbgsym/" "/debian/\\\\.debhelper/"
  "/debian/files$" "/debian/[^/]*\\\\.substvars$" "/debian/[^/]*\\\\.log$" "/debian/debhelper-build-stamp$")
include(CPack)
