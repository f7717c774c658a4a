# kelmor-bsv: the converter between picture files and PNG, over the same
# storage and platform code as the program, mapping colours with
# libimagequant.
find_path(IMAGEQUANT_INCLUDE_DIR libimagequant.h)
find_library(IMAGEQUANT_LIBRARY imagequant)
if(NOT IMAGEQUANT_INCLUDE_DIR OR NOT IMAGEQUANT_LIBRARY)
  message(FATAL_ERROR "libimagequant not found: install libimagequant-dev "
                      "(or configure with -DKELMOR_CONVERTER=OFF)")
endif()
add_library(kelmor_imagequant UNKNOWN IMPORTED)
set_target_properties(kelmor_imagequant PROPERTIES
  IMPORTED_LOCATION ${IMAGEQUANT_LIBRARY}
  INTERFACE_INCLUDE_DIRECTORIES ${IMAGEQUANT_INCLUDE_DIR})

kelmor_layer(convert SOURCES convert LINKS kelmor_storage kelmor_imagequant)

add_executable(kelmor-bsv ${CMAKE_SOURCE_DIR}/convert/main.cc)
target_include_directories(kelmor-bsv PRIVATE ${KELMOR_VIEW_convert})
target_include_directories(kelmor-bsv PRIVATE ${KELMOR_VIEW_convert})
target_compile_options(kelmor-bsv PRIVATE ${KELMOR_WARNINGS})
target_link_libraries(kelmor-bsv PRIVATE kelmor_convert)
install(TARGETS kelmor-bsv RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The unit tests of convert/ link the converter; the test target is declared
# later, so this waits for the end of the configuration.
function(kelmor_convert_tests)
  if(TARGET kelmor_tests)
    target_link_libraries(kelmor_tests PRIVATE kelmor_convert)
    target_compile_definitions(kelmor_tests PRIVATE
      KELMOR_BSV_BINARY="$<TARGET_FILE:kelmor-bsv>")
    add_dependencies(kelmor_tests kelmor-bsv)
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL kelmor_convert_tests)
