# Installing like a Debian program: man pages made from --help, the menu
# entry and its launcher, the icon drawn from the art, and the .deb.
#   cmake --install build --prefix P      cd build && cpack -G DEB

# Man pages: help2man runs each program's --help, so the options never drift.
find_program(HELP2MAN help2man)
if(NOT HELP2MAN)
  message(FATAL_ERROR "help2man not found: install help2man")
endif()
set(KELMOR_MAN_DIR ${CMAKE_BINARY_DIR}/man)
set(KELMOR_MAN_PAGES)
function(kelmor_man_page program name)
  set(page ${KELMOR_MAN_DIR}/${program}.1)
  set(include ${CMAKE_SOURCE_DIR}/packaging/${program}.h2m)
  add_custom_command(
    OUTPUT ${page} ${page}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${KELMOR_MAN_DIR}
    COMMAND ${HELP2MAN} --no-info --no-discard-stderr --section=1
            --version-string=${PROJECT_VERSION} --name=${name}
            --include=${include} --output=${page} $<TARGET_FILE:${program}>
    COMMAND gzip -9nkf ${page}
    DEPENDS ${program} ${include}
    COMMENT "Writing the man page of ${program} from its --help"
    VERBATIM)
  install(FILES ${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  set(KELMOR_MAN_PAGES ${KELMOR_MAN_PAGES} ${page}.gz PARENT_SCOPE)
endfunction()
kelmor_man_page(kelmor "a mouse-driven 256-colour paint program")
if(TARGET kelmor-bsv)
  kelmor_man_page(kelmor-bsv "convert KELMOR picture files to and from PNG")
endif()

# The icon, drawn from the toolbox's art in the sizes of the icon theme.
add_executable(kelmor_icongen ${CMAKE_SOURCE_DIR}/data/icongen.cc
  ${CMAKE_SOURCE_DIR}/data/icon.cc ${CMAKE_SOURCE_DIR}/data/art.cc)
target_compile_options(kelmor_icongen PRIVATE ${KELMOR_WARNINGS})
target_link_libraries(kelmor_icongen PRIVATE kelmor_program)
kelmor_fence(kelmor_icongen)
set(KELMOR_ICON_DIR ${CMAKE_BINARY_DIR}/icons)
set(KELMOR_ICON_SIZES 48 256)
set(KELMOR_ICONS)
foreach(size ${KELMOR_ICON_SIZES})
  list(APPEND KELMOR_ICONS ${KELMOR_ICON_DIR}/kelmor-${size}.png)
  install(FILES ${KELMOR_ICON_DIR}/kelmor-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME kelmor.png)
endforeach()
add_custom_command(
  OUTPUT ${KELMOR_ICONS}
  COMMAND kelmor_icongen ${KELMOR_ART_DIR} ${KELMOR_ICON_DIR}
          ${KELMOR_ICON_SIZES}
  DEPENDS kelmor_icongen ${KELMOR_ART_FILES}
  COMMENT "Drawing the icon from data/art"
  VERBATIM)
add_custom_target(kelmor_install_files ALL
  DEPENDS ${KELMOR_MAN_PAGES} ${KELMOR_ICONS})

# The menu entry and the launcher it runs name installed paths, so they are
# written when installing, under the prefix of that installation (staged in
# a directory of that installation's own, as installs may run side by side).
set(KELMOR_PACKAGING ${CMAKE_SOURCE_DIR}/packaging)
install(CODE "
  set(KELMOR_BINARY \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/kelmor\")
  set(KELMOR_START
      \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBEXECDIR}/kelmor/kelmor-start\")
  string(MD5 key \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}\")
  set(staged \"${CMAKE_BINARY_DIR}/installing/\${key}\")
  configure_file(\"${KELMOR_PACKAGING}/kelmor-start.in\"
                 \"\${staged}/kelmor-start\" @ONLY)
  configure_file(\"${KELMOR_PACKAGING}/kelmor.desktop.in\"
                 \"\${staged}/kelmor.desktop\" @ONLY)
  file(INSTALL \"\${staged}/kelmor-start\"
       DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBEXECDIR}/kelmor\"
       FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
                        GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  file(INSTALL \"\${staged}/kelmor.desktop\"
       DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/applications\")
")

# The .deb: its runtime dependencies come from dpkg-shlibdeps (dpkg-dev).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kelmor)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "KELMOR developers <kelmor@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "mouse-driven 256-colour paint program")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "KELMOR is a small paint program with 256 colours on a 320 x 200 screen:
a toolbox of shape tools, fill, airbrush and eraser, a pencil, sixteen pages
of colour swatches, one undo picture, and pictures saved as raw memory-image
files (.BSV). kelmor-bsv converts those pictures to and from PNG.")
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
include(CPack)
