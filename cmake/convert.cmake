# kelmor-bsv: the converter between picture files and PNG, over the same
# storage and platform code as the program.
kelmor_layer(convert SOURCES convert LINKS kelmor_storage)
target_compile_definitions(kelmor_convert PRIVATE
  KELMOR_VERSION="${PROJECT_VERSION}")

add_executable(kelmor-bsv ${CMAKE_SOURCE_DIR}/convert/main.cc)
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
