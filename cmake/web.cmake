# The page: the web host over the same layer libraries as the window, built
# with emscripten (emcmake, by scripts/build-web.sh). The glyph table and the
# shipped pictures come from a native build of the generators
# (KELMOR_NATIVE_BUILD); the page goes to KELMOR_SITE.
if(NOT KELMOR_NATIVE_BUILD OR NOT KELMOR_SITE)
  message(FATAL_ERROR "KELMOR_NATIVE_BUILD and KELMOR_SITE must be given")
endif()
target_sources(kelmor_platform PRIVATE
               ${KELMOR_NATIVE_BUILD}/font/font_table.cc)

# The converter's plain rules (no libpng) for pictures in
# and out of the toolbar.
kelmor_layer(convert FILES convert/color_space.cc convert/display_colors.cc
             convert/picture_build.cc
             convert/picture_verdict.cc LINKS kelmor_storage)
kelmor_layer(web SOURCES hosts/web
             LINKS kelmor_app kelmor_replay kelmor_convert)

set(data_files TOOL.ICO KELMOR.DOC)
foreach(page 0 1 2 3 4 5 6 7 8 9 A B C D E F)
  list(APPEND data_files DEFAULT${page}.PAL)
endforeach()
set(preload)
foreach(file ${data_files})
  list(APPEND preload "SHELL:--preload-file ${KELMOR_NATIVE_BUILD}/${file}@/data/${file}")
endforeach()

add_executable(kelmor ${CMAKE_SOURCE_DIR}/hosts/web/web_main.cc)
set_target_properties(kelmor PROPERTIES
  SUFFIX .js
  RUNTIME_OUTPUT_DIRECTORY ${KELMOR_SITE})
target_include_directories(kelmor PRIVATE ${KELMOR_VIEW_web})
target_compile_options(kelmor PRIVATE ${KELMOR_WARNINGS})
target_link_libraries(kelmor PRIVATE kelmor_web)
set(glue ${CMAKE_SOURCE_DIR}/hosts/web/glue.js)
set_property(TARGET kelmor APPEND PROPERTY LINK_DEPENDS ${glue})
# Asyncify lets the program's own polling loop give the browser its turn;
# the imports listed are the page calls that sleep.
target_link_options(kelmor PRIVATE
  -fexceptions -Os -flto
  -sASYNCIFY=1
  -sASYNCIFY_STACK_SIZE=65536
  "-sASYNCIFY_IMPORTS=['kelmor_sleep','kelmor_wait_frame','kelmor_wait_input','kelmor_fetch_text','kelmor_decode_png','wasi_snapshot_preview1.fd_close','wasi_snapshot_preview1.fd_sync','__syscall_rename']"
  -sALLOW_MEMORY_GROWTH=1
  -sENVIRONMENT=web
  -sFORCE_FILESYSTEM=1
  -sEXIT_RUNTIME=0
  -sMODULARIZE=0
  "-sEXPORTED_RUNTIME_METHODS=['FS','ccall','UTF8ToString']"
  "-sEXPORTED_FUNCTIONS=['_main','_malloc','_free']"
  -lidbfs.js
  --js-library ${glue}
  ${preload})
