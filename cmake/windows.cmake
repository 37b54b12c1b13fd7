# The Windows executable: a windowed program (no console window when started from
# Explorer), its icon, version information and manifest, and the compiler's own
# runtime linked in so that it needs no DLL beside it.
enable_language(RC)
# Windows' four-part version from the project's three.
set(ZL_VERSION ${PROJECT_VERSION})
set(ZL_VERSION_DOTS ${PROJECT_VERSION}.0)
string(REPLACE "." "," ZL_VERSION_COMMAS "${ZL_VERSION_DOTS}")
# The icon from the desktop icon's renderings (tools/art/icon.py draws them).
find_program(ZL_ICOTOOL icotool REQUIRED)
set(ZL_ICON_DIR ${CMAKE_SOURCE_DIR}/packaging/linux/icons/hicolor)
set(ZL_ICON_PNGS)
foreach(n 16 24 32 48 64 128)
  list(APPEND ZL_ICON_PNGS ${ZL_ICON_DIR}/${n}x${n}/apps/com.zindaloo.game.png)
endforeach()
set(ZL_ICON ${CMAKE_BINARY_DIR}/zindaloo.ico)
# The 256-pixel one stays PNG inside the icon, as Windows expects.
add_custom_command(OUTPUT ${ZL_ICON}
  COMMAND ${ZL_ICOTOOL} -c -o ${ZL_ICON} ${ZL_ICON_PNGS} -r ${ZL_ICON_DIR}/256x256/apps/com.zindaloo.game.png
  DEPENDS ${ZL_ICON_PNGS} ${ZL_ICON_DIR}/256x256/apps/com.zindaloo.game.png VERBATIM)
add_custom_target(zindaloo_icon DEPENDS ${ZL_ICON})
add_dependencies(zindaloo zindaloo_icon)
set(ZL_MANIFEST ${CMAKE_BINARY_DIR}/zindaloo.manifest)
configure_file(src/platform/windows/zindaloo.manifest.in ${ZL_MANIFEST} @ONLY)
configure_file(src/platform/windows/zindaloo.rc.in ${CMAKE_BINARY_DIR}/zindaloo.rc @ONLY)
set_source_files_properties(${CMAKE_BINARY_DIR}/zindaloo.rc PROPERTIES OBJECT_DEPENDS
  "${ZL_ICON};${ZL_MANIFEST}")
target_sources(zindaloo PRIVATE ${CMAKE_BINARY_DIR}/zindaloo.rc)
target_link_options(zindaloo PRIVATE -mwindows -static)

# The installer, beside the zip: scripts/build-windows stages the package in
# package/zindaloo/ (the stripped executable, the data, the fonts and every
# licence), and CPack's NSIS generator (Debian's nsis) wraps that folder with a
# Start-menu entry and an uninstaller. The uninstaller removes what it
# installed and nothing else: the save in %APPDATA% stays.
install(DIRECTORY ${CMAKE_BINARY_DIR}/package/zindaloo/ DESTINATION . COMPONENT game)
set(CPACK_GENERATOR NSIS64)
set(CPACK_PACKAGE_NAME Zindaloo)
set(CPACK_PACKAGE_VENDOR "The Zindaloo developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "One-button game: jump the swinging rope")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://gamejolt.com/games/zindaloo")
set(CPACK_PACKAGE_FILE_NAME zindaloo-${PROJECT_VERSION}-windows-x64-setup)
set(CPACK_PACKAGE_INSTALL_DIRECTORY Zindaloo)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Zindaloo)
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGE_EXECUTABLES zindaloo Zindaloo)
set(CPACK_NSIS_EXECUTABLES_DIRECTORY .)
set(CPACK_NSIS_PACKAGE_NAME Zindaloo)
set(CPACK_NSIS_DISPLAY_NAME Zindaloo)
set(CPACK_NSIS_INSTALLED_ICON_NAME zindaloo.exe)
set(CPACK_NSIS_MUI_ICON ${ZL_ICON})
set(CPACK_NSIS_MUI_UNIICON ${ZL_ICON})
# Our own pictures (tools/art/icon.py draws them from the icon).
set(CPACK_NSIS_MUI_WELCOMEFINISHPAGE_BITMAP ${CMAKE_SOURCE_DIR}/packaging/windows/installer-side.bmp)
set(CPACK_NSIS_MUI_UNWELCOMEFINISHPAGE_BITMAP ${CMAKE_SOURCE_DIR}/packaging/windows/installer-side.bmp)
set(CPACK_NSIS_MUI_HEADERIMAGE ${CMAKE_SOURCE_DIR}/packaging/windows/installer-header.bmp)
set(CPACK_NSIS_URL_INFO_ABOUT ${CPACK_PACKAGE_HOMEPAGE_URL})
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
set(CPACK_NSIS_MANIFEST_DPI_AWARE ON)
# A 64-bit installer for a 64-bit game: it needs no 32-bit layer (WoW64).
set(CPACK_NSIS_DEFINES "Target amd64-unicode")
set(CPACK_NSIS_COMPRESSOR "/SOLID lzma")
include(CPack)
