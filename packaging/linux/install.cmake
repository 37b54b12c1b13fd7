# The install tree, as desktops expect it: the game in bin/, its data in
# share/zindaloo/, the desktop entry, icons and AppStream metainfo; and the .deb
# and .tar.gz built from it by CPack (scripts/package).
include(GNUInstallDirs)
set(ZL_APP_ID com.zindaloo.game)
set(ZL_DATA_DEST ${CMAKE_INSTALL_DATADIR}/zindaloo)
set(ZL_LINUX ${CMAKE_CURRENT_LIST_DIR})

install(TARGETS zindaloo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT game)
install(DIRECTORY assets/ DESTINATION ${ZL_DATA_DEST}/assets COMPONENT game
  PATTERN "*.lock" EXCLUDE PATTERN "__pycache__" EXCLUDE)
install(FILES config/zindaloo.ini DESTINATION ${ZL_DATA_DEST}/config COMPONENT game)
install(FILES ${ZL_LINUX}/${ZL_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications
  COMPONENT game)
install(FILES ${ZL_LINUX}/${ZL_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo
  COMPONENT game)
install(DIRECTORY ${ZL_LINUX}/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons COMPONENT game)

# fonts.json names fonts by their Debian paths. The .deb depends on the packages
# that hold them; any other install carries copies (assets/fonts/, which the game
# prefers) and each package's copyright file, which holds the licence text.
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
set(ZL_FONT_PACKAGES "")
foreach(file IN LISTS ZL_FONT_FILES)
  execute_process(COMMAND dpkg-query -S ${file} OUTPUT_VARIABLE owner RESULT_VARIABLE rc
    ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(rc EQUAL 0)
    string(REGEX REPLACE ":.*" "" package "${owner}")
    list(APPEND ZL_FONT_PACKAGES ${package})
  endif()
  if(ZL_INSTALL_FONTS)
    if(NOT EXISTS ${file} OR NOT rc EQUAL 0)
      message(FATAL_ERROR "${file} (named in assets/fonts.json) is not installed from a font "
        "package: run scripts/setup, or configure with -DZL_INSTALL_FONTS=OFF")
    endif()
    install(FILES ${file} DESTINATION ${ZL_DATA_DEST}/assets/fonts COMPONENT fonts)
  endif()
endforeach()
list(REMOVE_DUPLICATES ZL_FONT_PACKAGES)
if(ZL_INSTALL_FONTS)
  foreach(package IN LISTS ZL_FONT_PACKAGES)
    install(FILES /usr/share/doc/${package}/copyright DESTINATION ${ZL_DATA_DEST}/assets/fonts
      RENAME ${package}.copyright COMPONENT fonts)
  endforeach()
endif()

set(CPACK_PACKAGE_NAME zindaloo)
set(CPACK_PACKAGE_VENDOR "The Zindaloo developers")
set(CPACK_PACKAGE_CONTACT "The Zindaloo developers <developers@zindaloo.example.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "one-button game: jump the swinging rope")
set(CPACK_PACKAGE_DESCRIPTION "A jumper stands in the middle of the screen while a rope swings \
round it. Click to jump, hold to jump higher; every pass of the rope cleared in the air scores. \
Ten modes, characters and hats to buy with coins, fifty challenges.")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://gamejolt.com/games/zindaloo")
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB TGZ)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
list(JOIN ZL_FONT_PACKAGES ", " CPACK_DEBIAN_PACKAGE_DEPENDS)
# One package per generator from the components: the .deb leaves the fonts to
# the packages it depends on; the archive, for any distribution, carries them.
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_ARCHIVE_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_PROJECT_CONFIG_FILE ${ZL_LINUX}/cpack_generator.cmake)
include(CPack)
