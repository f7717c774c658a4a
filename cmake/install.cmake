# Installing like a Debian program: man pages made from --help and the
# script format's page, the menu entry and its launcher, the icon drawn from
# the art, the MIME type and thumbnailer of the pictures, the AppStream
# metainfo, the licence and changelog, and the .deb.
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
# The input script format has a page of its own, written by hand.
configure_file(${CMAKE_SOURCE_DIR}/packaging/kelmor-script.5.in
  ${KELMOR_MAN_DIR}/kelmor-script.5 @ONLY)
add_custom_command(
  OUTPUT ${KELMOR_MAN_DIR}/kelmor-script.5.gz
  COMMAND gzip -9nkf ${KELMOR_MAN_DIR}/kelmor-script.5
  DEPENDS ${KELMOR_MAN_DIR}/kelmor-script.5
  VERBATIM)
install(FILES ${KELMOR_MAN_DIR}/kelmor-script.5.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man5)
list(APPEND KELMOR_MAN_PAGES ${KELMOR_MAN_DIR}/kelmor-script.5.gz)
if(TARGET kelmor-bsv)
  kelmor_man_page(kelmor-bsv "convert KELMOR picture files to and from PNG")
endif()

# The icon, drawn from the toolbox's art in the sizes of the icon theme, and
# the same picture for the window (icon_argb.inc, compiled into the desktop
# host).
add_executable(kelmor_icongen ${CMAKE_SOURCE_DIR}/data/icongen.cc
  ${CMAKE_SOURCE_DIR}/data/icon.cc ${CMAKE_SOURCE_DIR}/data/art.cc)
target_compile_options(kelmor_icongen PRIVATE ${KELMOR_WARNINGS})
target_link_libraries(kelmor_icongen PRIVATE kelmor_program)
kelmor_fence(kelmor_icongen)
set(KELMOR_ICON_DIR ${CMAKE_BINARY_DIR}/icons)
set(KELMOR_ICON_SIZES 16 24 32 48 64 128 256)
set(KELMOR_WINDOW_ICON_SIZE 32)
set(KELMOR_ICONS ${KELMOR_ICON_DIR}/icon_argb.inc)
foreach(size ${KELMOR_ICON_SIZES})
  list(APPEND KELMOR_ICONS ${KELMOR_ICON_DIR}/kelmor-${size}.png)
  install(FILES ${KELMOR_ICON_DIR}/kelmor-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME kelmor.png)
endforeach()
add_custom_command(
  OUTPUT ${KELMOR_ICONS}
  COMMAND kelmor_icongen ${KELMOR_ART_DIR} ${KELMOR_ICON_DIR}
          --argb ${KELMOR_WINDOW_ICON_SIZE} ${KELMOR_ICON_SIZES}
  DEPENDS kelmor_icongen ${KELMOR_ART_FILES}
  COMMENT "Drawing the icon from data/art"
  VERBATIM)
if(TARGET kelmor_desktop)
  target_sources(kelmor_desktop PRIVATE ${KELMOR_ICON_DIR}/icon_argb.inc)
  set_source_files_properties(${KELMOR_ICON_DIR}/icon_argb.inc PROPERTIES
    HEADER_FILE_ONLY ON)
  target_include_directories(kelmor_desktop PRIVATE ${KELMOR_ICON_DIR})
  target_compile_definitions(kelmor_desktop PRIVATE
    KELMOR_WINDOW_ICON_SIZE=${KELMOR_WINDOW_ICON_SIZE})
endif()

# The documents: the licence as a Debian copyright file, the changelog, the
# README and the manual (the manual also stays in share/kelmor).
set(KELMOR_CHANGELOG ${CMAKE_BINARY_DIR}/doc/changelog.gz)
add_custom_command(
  OUTPUT ${KELMOR_CHANGELOG}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/doc
  COMMAND gzip -9nc ${CMAKE_SOURCE_DIR}/packaging/changelog > ${KELMOR_CHANGELOG}
  DEPENDS ${CMAKE_SOURCE_DIR}/packaging/changelog)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright ${KELMOR_CHANGELOG}
        ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/data/KELMOR.DOC
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${CMAKE_SOURCE_DIR}/packaging/lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME kelmor)

# The desktop: the pictures' MIME type, their thumbnailer, and what
# software centres show.
install(FILES ${CMAKE_SOURCE_DIR}/packaging/kelmor-mime.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME kelmor.xml)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/kelmor.thumbnailer
        DESTINATION ${CMAKE_INSTALL_DATADIR}/thumbnailers)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/kelmor.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo
        RENAME org.kelmor.kelmor.metainfo.xml)

add_custom_target(kelmor_install_files ALL
  DEPENDS ${KELMOR_MAN_PAGES} ${KELMOR_ICONS} ${KELMOR_CHANGELOG})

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

# A stripped installation (`cmake --install --strip`, the .deb) keeps each
# program's debug information split off in the build tree
# (debug/PROGRAM.debug, for gdb's symbol-file) and drops the sections that
# distributions drop (.comment, .note).
foreach(program kelmor kelmor-bsv)
  if(NOT TARGET ${program})
    continue()
  endif()
  install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
      set(installed
          \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${program}\")
      file(MAKE_DIRECTORY \"${CMAKE_BINARY_DIR}/debug\")
      execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --only-keep-debug
        \"$<TARGET_FILE:${program}>\" \"${CMAKE_BINARY_DIR}/debug/${program}.debug\"
        COMMAND_ERROR_IS_FATAL ANY)
      execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
        --remove-section=.note \"\${installed}\" COMMAND_ERROR_IS_FATAL ANY)
    endif()
  ")
endforeach()

# The .deb: its runtime dependencies come from dpkg-shlibdeps (dpkg-dev);
# scripts/build-deb.sh builds it with Debian's compiler flags.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kelmor)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
# No mailing address exists yet: example.org stands in for one.
set(CPACK_PACKAGE_CONTACT "KELMOR developers <kelmor@example.org>")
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
