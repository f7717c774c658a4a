# Glyph table: built from Debian console fonts (console-data) at build time.
# The code page 865 8 x 8 font is the code page 437 repertoire but for three
# glyphs; it has no Unicode table of its own, so console-data's code page 437
# table is used, corrected by data/cp865.sfm for the three that differ. Those
# three (cent, yen, right guillemet) come from the code page 850 8 x 8 font
# through console-data's code page 850 table.
set(KELMOR_FONT /usr/share/consolefonts/cp865-8x8.psf.gz)
set(KELMOR_FONT_TABLES /usr/share/consoletrans/cp437.sfm.gz
    ${CMAKE_SOURCE_DIR}/data/cp865.sfm)
set(KELMOR_FALLBACK_FONT /usr/share/consolefonts/cp850-8x8.psf.gz)
set(KELMOR_FALLBACK_TABLES /usr/share/consoletrans/cp850.sfm.gz)
set(KELMOR_FONT_FILES ${KELMOR_FONT} ${KELMOR_FONT_TABLES}
    ${KELMOR_FALLBACK_FONT} ${KELMOR_FALLBACK_TABLES})

foreach(input ${KELMOR_FONT_FILES})
  if(NOT EXISTS ${input})
    message(FATAL_ERROR "${input} is missing: install console-data")
  endif()
endforeach()

add_executable(kelmor_fontgen data/fontgen.cc platform/cp437.cc)
target_include_directories(kelmor_fontgen PRIVATE ${CMAKE_SOURCE_DIR})
target_compile_options(kelmor_fontgen PRIVATE ${KELMOR_WARNINGS})
kelmor_fence(kelmor_fontgen)

# Compressed inputs are unpacked into the build tree first; the fallback
# font and its tables follow --also.
set(font_dir ${CMAKE_BINARY_DIR}/font)
set(font_inputs)
set(font_unpack)
foreach(input ${KELMOR_FONT_FILES})
  if(input STREQUAL KELMOR_FALLBACK_FONT)
    list(APPEND font_inputs --also)
  endif()
  get_filename_component(name ${input} NAME)
  if(name MATCHES "\\.gz$")
    string(REGEX REPLACE "\\.gz$" "" name ${name})
    list(APPEND font_unpack COMMAND gzip -dc ${input} > ${font_dir}/${name})
    list(APPEND font_inputs ${font_dir}/${name})
  else()
    list(APPEND font_inputs ${input})
  endif()
endforeach()

set(font_table ${font_dir}/font_table.cc)
add_custom_command(
  OUTPUT ${font_table}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${font_dir}
  ${font_unpack}
  COMMAND kelmor_fontgen ${font_table} ${font_inputs}
  DEPENDS kelmor_fontgen ${KELMOR_FONT_FILES}
  COMMENT "Converting the console fonts into the glyph table"
  VERBATIM)
target_sources(kelmor_platform PRIVATE ${font_table})
