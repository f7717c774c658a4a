# Desktop host: the only code that links SDL2.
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

if(TARGET SDL2::SDL2)
  file(GLOB KELMOR_SDL_SOURCES CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/platform/sdl/*.cc)
  add_library(kelmor_sdl STATIC ${KELMOR_SDL_SOURCES})
  # Sees the platform layer, the replay format and its own folder; links
  # what is below it.
  kelmor_layer_view(sdl platform platform/view platform/script platform/replay
                    platform/sdl)
  target_include_directories(kelmor_sdl PRIVATE ${KELMOR_VIEW_sdl})
  target_compile_options(kelmor_sdl PRIVATE ${KELMOR_WARNINGS})
  target_link_libraries(kelmor_sdl PUBLIC SDL2::SDL2 kelmor_script)

  # The benchmarks that drive a window link the desktop host too; their
  # targets exist once bench/ has been read.
  function(kelmor_link_sdl_benchmarks)
    if(TARGET present_bench)
      target_link_libraries(present_bench PRIVATE kelmor_sdl)
    endif()
  endfunction()
  cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR}
                 CALL kelmor_link_sdl_benchmarks)
else()
  message(WARNING "SDL2 not found: building without the desktop window")
endif()
