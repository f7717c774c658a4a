# The desktop host: the window (the only code that links SDL2) and the
# program's entry, which also runs the scripted host for --replay.
find_package(SDL2 CONFIG QUIET)
if(NOT TARGET SDL2::SDL2)
  find_package(PkgConfig QUIET)
  if(PkgConfig_FOUND)
    pkg_check_modules(SDL2 QUIET IMPORTED_TARGET sdl2)
    if(TARGET PkgConfig::SDL2)
      add_library(SDL2::SDL2 ALIAS PkgConfig::SDL2)
    endif()
  endif()
endif()

kelmor_layer_view(desktop ${KELMOR_SEES_desktop})
add_executable(kelmor ${CMAKE_SOURCE_DIR}/hosts/desktop/main.cc)
target_include_directories(kelmor PRIVATE ${KELMOR_VIEW_desktop})
target_compile_options(kelmor PRIVATE ${KELMOR_WARNINGS})
target_link_libraries(kelmor PRIVATE kelmor_app kelmor_replay kelmor_timelapse)
target_compile_definitions(kelmor PRIVATE KELMOR_VERSION="${PROJECT_VERSION}")
install(TARGETS kelmor RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

if(TARGET SDL2::SDL2)
  # Xlib for the frames' parts put through the X connection (x_pusher.cc).
  find_package(X11 REQUIRED)
  kelmor_layer(desktop SOURCES hosts/desktop
               LINKS SDL2::SDL2 X11::X11 kelmor_app kelmor_replay
                     kelmor_timelapse)
  target_link_libraries(kelmor PRIVATE kelmor_desktop)
  target_compile_definitions(kelmor PRIVATE KELMOR_HAVE_DESKTOP=1)

  # The benchmarks that drive a window link the desktop host too; their
  # targets exist once bench/ has been read.
  function(kelmor_link_desktop_benchmarks)
    if(TARGET present_bench)
      target_link_libraries(present_bench PRIVATE kelmor_desktop)
    endif()
  endfunction()
  cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR}
                 CALL kelmor_link_desktop_benchmarks)
else()
  message(WARNING "SDL2 not found: building without the desktop window")
endif()
