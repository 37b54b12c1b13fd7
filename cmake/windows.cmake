# The Windows executable: a windowed program (no console window when started from
# Explorer), its icon, version information and manifest, and the compiler's own
# runtime linked in so that it needs no DLL beside it.
enable_language(RC)
if(PROJECT_VERSION)
  set(ZL_VERSION ${PROJECT_VERSION})
else()
  set(ZL_VERSION 1.0.0)
endif()
string(REPLACE "." "," ZL_VERSION_COMMAS "${ZL_VERSION}.0")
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
set(ZL_MANIFEST ${CMAKE_SOURCE_DIR}/src/platform/windows/zindaloo.manifest)
configure_file(src/platform/windows/zindaloo.rc.in ${CMAKE_BINARY_DIR}/zindaloo.rc @ONLY)
set_source_files_properties(${CMAKE_BINARY_DIR}/zindaloo.rc PROPERTIES OBJECT_DEPENDS
  "${ZL_ICON};${ZL_MANIFEST}")
target_sources(zindaloo PRIVATE ${CMAKE_BINARY_DIR}/zindaloo.rc)
target_link_options(zindaloo PRIVATE -mwindows -static)
