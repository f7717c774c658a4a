# One library per layer, bottom up: platform, the script host, mouse,
# storage, app (with tools and commands). Each layer compiles against a view
# of the source tree that holds only its own folders and those of the layers
# below it, so an include of a layer above fails the build; each links only
# the layers below it.
#
# The views are folders of symbolic links under the build tree. The top level
# of platform/ holds the platform layer's own files and, below them, the
# folders of other layers (platform/script, platform/sdl, ...), so a view
# links platform's headers one by one and only the subfolders it may see.

set(KELMOR_LAYER_ROOT ${CMAKE_BINARY_DIR}/layers)
file(GLOB KELMOR_PLATFORM_HEADERS CONFIGURE_DEPENDS
  RELATIVE ${CMAKE_SOURCE_DIR}/platform ${CMAKE_SOURCE_DIR}/platform/*.h)

# kelmor_layer_view(NAME FOLDER...): the include root of layer NAME, seeing
# FOLDERs: "platform" for the top level of platform/, "platform/X" for one of
# its subfolders, or a top-level folder such as "mouse". A folder that does
# not exist yet is linked all the same, ready for when it does.
function(kelmor_layer_view name)
  set(root ${KELMOR_LAYER_ROOT}/${name})
  file(REMOVE_RECURSE ${root})
  file(MAKE_DIRECTORY ${root}/platform)
  foreach(folder ${ARGN})
    if(folder STREQUAL "platform")
      foreach(header ${KELMOR_PLATFORM_HEADERS})
        file(CREATE_LINK ${CMAKE_SOURCE_DIR}/platform/${header}
             ${root}/platform/${header} SYMBOLIC)
      endforeach()
    else()
      file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${folder} ${root}/${folder}
           SYMBOLIC)
    endif()
  endforeach()
  set(KELMOR_VIEW_${name} ${root} PARENT_SCOPE)
endfunction()

# kelmor_layer(NAME SOURCES globs... SEES folders... LINKS libraries...)
function(kelmor_layer name)
  cmake_parse_arguments(PARSE_ARGV 1 layer "" "" "SOURCES;SEES;LINKS")
  file(GLOB sources CONFIGURE_DEPENDS ${layer_SOURCES})
  list(REMOVE_ITEM sources ${CMAKE_SOURCE_DIR}/app/main.cc)
  kelmor_layer_view(${name} ${layer_SEES})
  add_library(kelmor_${name} STATIC ${sources})
  target_include_directories(kelmor_${name} PRIVATE ${KELMOR_VIEW_${name}})
  target_compile_options(kelmor_${name} PRIVATE ${KELMOR_WARNINGS})
  target_link_libraries(kelmor_${name} PUBLIC ${layer_LINKS})
endfunction()

set(src ${CMAKE_SOURCE_DIR})
kelmor_layer(platform
  SOURCES ${src}/platform/*.cc ${src}/platform/view/*.cc
  SEES platform platform/view
  LINKS PNG::PNG)
kelmor_layer(script
  SOURCES ${src}/platform/script/*.cc ${src}/platform/replay/*.cc
  SEES platform platform/view platform/script platform/replay
  LINKS kelmor_platform)
kelmor_layer(mouse
  SOURCES ${src}/mouse/*.cc
  SEES platform platform/view mouse
  LINKS kelmor_platform)
kelmor_layer(storage
  SOURCES ${src}/storage/*.cc
  SEES platform platform/view mouse storage
  LINKS kelmor_mouse)
kelmor_layer(app
  SOURCES ${src}/app/*.cc ${src}/tools/*.cc ${src}/commands/*.cc
  SEES platform platform/view mouse storage app tools commands
  LINKS kelmor_storage)
unset(src)

# Everything but the windowed hosts, for the program, the tests and the
# benchmarks, which see the whole source tree.
add_library(kelmor_core INTERFACE)
target_include_directories(kelmor_core INTERFACE ${CMAKE_SOURCE_DIR})
target_link_libraries(kelmor_core INTERFACE kelmor_app kelmor_script)
