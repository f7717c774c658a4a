# One library per layer, bottom up: platform, mouse, storage, the program's
# core, its tools and commands, the app on top of them; beside them the
# converter; above everything the hosts (what they share, the scripted host,
# the window, the page). Each layer compiles against a view of the source
# tree that holds only its own folders and those of the layers below it, so
# an include of a layer above fails the build; each links only the layers
# below it.
#
# The views are folders of symbolic links under the build tree, one link per
# folder a layer may see, and the stops for the system headers it may not
# include (cmake/fences.cmake).

set(KELMOR_LAYER_ROOT ${CMAKE_BINARY_DIR}/layers)
include(${CMAKE_CURRENT_LIST_DIR}/fences.cmake)

# The folders each layer sees: its own and those below it.
set(KELMOR_SEES_platform platform)
set(KELMOR_SEES_mouse ${KELMOR_SEES_platform} mouse)
set(KELMOR_SEES_storage ${KELMOR_SEES_mouse} storage)
set(KELMOR_SEES_core ${KELMOR_SEES_storage} core)
set(KELMOR_SEES_tools ${KELMOR_SEES_core} tools)
set(KELMOR_SEES_commands ${KELMOR_SEES_core} commands)
set(KELMOR_SEES_app ${KELMOR_SEES_core} tools commands app)
set(KELMOR_SEES_convert ${KELMOR_SEES_storage} convert)
# The hosts write their files (screenshots, replay outputs, recordings)
# through storage's one writer, as the program's pictures are written.
set(KELMOR_SEES_shared ${KELMOR_SEES_storage} hosts/shared)
set(KELMOR_SEES_replay ${KELMOR_SEES_shared} hosts/replay)
set(KELMOR_SEES_timelapse ${KELMOR_SEES_storage} hosts/shared hosts/replay
    hosts/timelapse)
set(KELMOR_SEES_desktop ${KELMOR_SEES_app} hosts/shared hosts/replay
    hosts/timelapse hosts/desktop)
set(KELMOR_SEES_web ${KELMOR_SEES_app} convert hosts/shared hosts/replay
    hosts/web)

# kelmor_layer_view(NAME FOLDER...): the include root of layer NAME, seeing
# FOLDERs (paths below the source root, such as "mouse" or "hosts/shared").
# A folder that does not exist yet is linked all the same, ready for when it
# does.
function(kelmor_layer_view name)
  set(root ${KELMOR_LAYER_ROOT}/${name})
  file(REMOVE_RECURSE ${root})
  foreach(folder ${ARGN})
    get_filename_component(parent ${root}/${folder} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${folder} ${root}/${folder}
         SYMBOLIC)
  endforeach()
  kelmor_fence_view(${name} ${root})
  set(KELMOR_VIEW_${name} ${root} PARENT_SCOPE)
endfunction()

# kelmor_layer_sources(OUT FOLDER...): the .cc files of FOLDERs, without the
# programs' entry points (main.cc, web_main.cc).
function(kelmor_layer_sources out)
  set(globs)
  foreach(folder ${ARGN})
    list(APPEND globs ${CMAKE_SOURCE_DIR}/${folder}/*.cc)
  endforeach()
  file(GLOB sources CONFIGURE_DEPENDS ${globs})
  list(FILTER sources EXCLUDE REGEX "/(web_)?main\\.cc$")
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

# kelmor_layer(NAME SOURCES folders... [FILES files...] LINKS libraries...):
# library kelmor_NAME from the folders' sources (or only the FILES given,
# paths below the source root), compiled against the view KELMOR_SEES_NAME.
function(kelmor_layer name)
  cmake_parse_arguments(PARSE_ARGV 1 layer "" "" "SOURCES;FILES;LINKS")
  if(layer_FILES)
    list(TRANSFORM layer_FILES PREPEND ${CMAKE_SOURCE_DIR}/ OUTPUT_VARIABLE
         sources)
  else()
    kelmor_layer_sources(sources ${layer_SOURCES})
  endif()
  kelmor_layer_view(${name} ${KELMOR_SEES_${name}})
  add_library(kelmor_${name} STATIC ${sources})
  target_include_directories(kelmor_${name} PRIVATE ${KELMOR_VIEW_${name}})
  target_compile_options(kelmor_${name} PRIVATE ${KELMOR_WARNINGS})
  target_link_libraries(kelmor_${name} PUBLIC ${layer_LINKS})
  set(KELMOR_VIEW_${name} ${KELMOR_VIEW_${name}} PARENT_SCOPE)
endfunction()

if(NOT EMSCRIPTEN)
  set(KELMOR_PLATFORM_LINKS PNG::PNG)
endif()
kelmor_layer(platform SOURCES platform platform/view
             LINKS ${KELMOR_PLATFORM_LINKS})
if(EMSCRIPTEN)
  # The page has no libpng: its encoder is the web host's (png_encode.cc).
  get_target_property(platform_sources kelmor_platform SOURCES)
  list(FILTER platform_sources EXCLUDE REGEX "/png_libpng\\.cc$")
  set_target_properties(kelmor_platform PROPERTIES SOURCES
                        "${platform_sources}")
endif()
kelmor_layer(mouse SOURCES mouse LINKS kelmor_platform)
kelmor_layer(storage SOURCES storage LINKS kelmor_mouse)
kelmor_layer(core SOURCES core LINKS kelmor_storage)
kelmor_layer(tools SOURCES tools LINKS kelmor_core)
kelmor_layer(commands SOURCES commands LINKS kelmor_core)
kelmor_layer(app SOURCES app LINKS kelmor_tools kelmor_commands)
kelmor_layer(shared SOURCES hosts/shared LINKS kelmor_storage)
kelmor_layer(replay SOURCES hosts/replay LINKS kelmor_shared)
# The time-lapse GIF writer: giflib, for the desktop's --replay only.
if(NOT EMSCRIPTEN)
  find_package(GIF REQUIRED)
  kelmor_layer(timelapse SOURCES hosts/timelapse
               LINKS kelmor_replay kelmor_storage GIF::GIF)
endif()

# The program and the scripted host, for the tests and the benchmarks, which
# see the whole source tree.
add_library(kelmor_program INTERFACE)
target_include_directories(kelmor_program INTERFACE ${CMAKE_SOURCE_DIR})
target_link_libraries(kelmor_program INTERFACE kelmor_app kelmor_replay)
if(TARGET kelmor_timelapse)
  target_link_libraries(kelmor_program INTERFACE kelmor_timelapse)
endif()

if(NOT EMSCRIPTEN)
  # The page's view, which only the emscripten build compiles against, made
  # here too for tests/e2e/layers.sh.
  kelmor_layer_view(web ${KELMOR_SEES_web})
endif()
