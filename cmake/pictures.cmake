# Shipped pictures and manual: generated from the source art in data/.
# kelmor_picgen turns the colour-letter grids of data/art/ into TOOL.ICO and
# DEFAULT0.PAL .. DEFAULTF.PAL beside the executable; KELMOR.DOC is copied.
add_executable(kelmor_picgen
  ${CMAKE_SOURCE_DIR}/data/picgen.cc
  ${CMAKE_SOURCE_DIR}/data/art.cc
  ${CMAKE_SOURCE_DIR}/data/pictures.cc
  ${CMAKE_SOURCE_DIR}/storage/picture_file.cc
  ${CMAKE_SOURCE_DIR}/platform/palette.cc
  ${CMAKE_SOURCE_DIR}/platform/png_writer.cc
  ${CMAKE_SOURCE_DIR}/platform/png_libpng.cc)
target_include_directories(kelmor_picgen PRIVATE ${CMAKE_SOURCE_DIR})
target_compile_options(kelmor_picgen PRIVATE ${KELMOR_WARNINGS})
kelmor_fence(kelmor_picgen)
target_link_libraries(kelmor_picgen PRIVATE PNG::PNG)

set(KELMOR_ART_DIR ${CMAKE_SOURCE_DIR}/data/art)
file(GLOB KELMOR_ART_FILES CONFIGURE_DEPENDS ${KELMOR_ART_DIR}/*.txt)
set(KELMOR_PICTURES ${KELMOR_DATA_OUT}/TOOL.ICO)
foreach(page 0 1 2 3 4 5 6 7 8 9 A B C D E F)
  list(APPEND KELMOR_PICTURES ${KELMOR_DATA_OUT}/DEFAULT${page}.PAL)
endforeach()

add_custom_command(
  OUTPUT ${KELMOR_PICTURES}
  COMMAND kelmor_picgen ${KELMOR_ART_DIR} ${KELMOR_DATA_OUT}
  DEPENDS kelmor_picgen ${KELMOR_ART_FILES}
  COMMENT "Drawing TOOL.ICO and the colour pages from data/art"
  VERBATIM)
add_custom_command(
  OUTPUT ${KELMOR_DATA_OUT}/KELMOR.DOC
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/data/KELMOR.DOC
          ${KELMOR_DATA_OUT}/KELMOR.DOC
  DEPENDS ${CMAKE_SOURCE_DIR}/data/KELMOR.DOC
  VERBATIM)
add_custom_target(kelmor_pictures ALL
  DEPENDS ${KELMOR_PICTURES} ${KELMOR_DATA_OUT}/KELMOR.DOC)

install(FILES ${KELMOR_PICTURES} ${KELMOR_DATA_OUT}/KELMOR.DOC
        DESTINATION ${CMAKE_INSTALL_DATADIR}/kelmor)

# The tests regenerate the pictures and compare them with the built ones;
# the test target is declared later, so this waits for the end of the
# configuration.
function(kelmor_picture_tests)
  if(TARGET kelmor_tests)
    target_compile_definitions(kelmor_tests PRIVATE
      KELMOR_PICGEN="$<TARGET_FILE:kelmor_picgen>")
    add_dependencies(kelmor_tests kelmor_pictures)
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL kelmor_picture_tests)
