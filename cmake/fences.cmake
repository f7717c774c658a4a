# The system headers that one host alone includes: SDL's only hosts/desktop/,
# emscripten's only hosts/web/. Ahead of the system's include folders, every
# other file compiles against a stop header of the same name for each of
# theirs (<SDL.h>, <SDL2/SDL.h>, "SDL_video.h", <SDL/SDL.h>, <emscripten.h>,
# <emscripten/html5.h> ...), which fails the build with the rule. A layer's
# view holds the stops for what the layer may not include; the tests, the
# benchmarks, the fuzz targets and the generators, which see the whole tree,
# compile against the stop folders (kelmor_fence).

set(KELMOR_SDL_LAYERS desktop)
set(KELMOR_EMSCRIPTEN_LAYERS web)
set(KELMOR_STOPS_sdl ${KELMOR_LAYER_ROOT}/stops/sdl)
set(KELMOR_STOPS_emscripten ${KELMOR_LAYER_ROOT}/stops/emscripten)

# kelmor_write_stops(FOLDER RULE HEADER...): a stop header in FOLDER for
# each HEADER (a path as an #include names it).
function(kelmor_write_stops folder rule)
  file(REMOVE_RECURSE ${folder})
  foreach(header ${ARGN})
    file(WRITE ${folder}/${header}
         "// Stops <${header}>: ${rule}.\n"
         "#error \"<${header}>: ${rule} (DEVELOPERS.md, Layers)\"\n")
  endforeach()
endfunction()

# Every name of the installed SDL headers, bare and under SDL2/ and SDL/.
find_path(KELMOR_SDL_HEADERS SDL.h PATH_SUFFIXES SDL2 SDL)
set(names SDL.h)
if(KELMOR_SDL_HEADERS)
  file(GLOB found RELATIVE ${KELMOR_SDL_HEADERS} ${KELMOR_SDL_HEADERS}/*.h)
  list(APPEND names ${found})
  list(REMOVE_DUPLICATES names)
endif()
set(headers ${names})
foreach(prefix SDL2 SDL)
  list(TRANSFORM names PREPEND ${prefix}/ OUTPUT_VARIABLE prefixed)
  list(APPEND headers ${prefixed})
endforeach()
kelmor_write_stops(${KELMOR_STOPS_sdl} "only hosts/desktop/ includes SDL"
                   ${headers})

# Emscripten's headers: those of the compiler at hand, and the usual ones.
set(headers emscripten.h emscripten/emscripten.h emscripten/html5.h)
if(EMSCRIPTEN)
  set(system ${EMSCRIPTEN_ROOT_PATH}/system/include)
  file(GLOB_RECURSE found RELATIVE ${system} ${system}/emscripten/*.h)
  list(APPEND headers ${found})
  list(REMOVE_DUPLICATES headers)
endif()
kelmor_write_stops(${KELMOR_STOPS_emscripten}
                   "only hosts/web/ includes emscripten" ${headers})

# kelmor_stops(OUT LAYER): the stop folders for what LAYER may not include.
function(kelmor_stops out layer)
  set(stops)
  if(NOT layer IN_LIST KELMOR_SDL_LAYERS)
    list(APPEND stops ${KELMOR_STOPS_sdl})
  endif()
  if(NOT layer IN_LIST KELMOR_EMSCRIPTEN_LAYERS)
    list(APPEND stops ${KELMOR_STOPS_emscripten})
  endif()
  set(${out} ${stops} PARENT_SCOPE)
endfunction()

# kelmor_fence_view(LAYER ROOT): links LAYER's stops into its view ROOT.
function(kelmor_fence_view layer root)
  kelmor_stops(stops ${layer})
  foreach(folder ${stops})
    file(GLOB entries RELATIVE ${folder} ${folder}/*)
    foreach(entry ${entries})
      file(CREATE_LINK ${folder}/${entry} ${root}/${entry} SYMBOLIC)
    endforeach()
  endforeach()
endfunction()

# kelmor_fence(TARGET [LAYER]): TARGET, which sees the whole tree, compiles
# against the stops of LAYER (of a layer that may include neither when none
# is given).
function(kelmor_fence target)
  kelmor_stops(stops "${ARGN}")
  target_include_directories(${target} BEFORE PRIVATE ${stops})
endfunction()

# kelmor_fence_sources(LAYER FILE...): the same for source files of a target
# ("" for LAYER: neither).
function(kelmor_fence_sources layer)
  kelmor_stops(stops "${layer}")
  set_property(SOURCE ${ARGN} APPEND PROPERTY INCLUDE_DIRECTORIES ${stops})
endfunction()
