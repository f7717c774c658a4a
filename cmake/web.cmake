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

# The manual is not the program's: the page's help reads it beside the site.
set(data_files TOOL.ICO)
foreach(page 0 1 2 3 4 5 6 7 8 9 A B C D E F)
  list(APPEND data_files DEFAULT${page}.PAL)
endforeach()
# They are packed without their trailing zero bytes, most of each picture
# file, and every colour page but the first as its exclusive or with the
# first (cmake/pack_picture.py): what is left of them lies close together
# and is mostly alike, which the compressors make little of. web_main.cc
# has them made whole again (glue.js, kelmor_unpack_pictures).
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(pack ${CMAKE_SOURCE_DIR}/cmake/pack_picture.py)
set(first_page ${KELMOR_NATIVE_BUILD}/DEFAULT0.PAL)
set(preload)
set(packed_files)
foreach(file ${data_files})
  set(packed ${CMAKE_BINARY_DIR}/packed/${file})
  set(against)
  if(file MATCHES "^DEFAULT[1-9A-F]\\.PAL$")
    set(against ${first_page})
  endif()
  add_custom_command(OUTPUT ${packed}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packed
    COMMAND ${Python3_EXECUTABLE} ${pack} ${KELMOR_NATIVE_BUILD}/${file}
            ${packed} ${against}
    DEPENDS ${KELMOR_NATIVE_BUILD}/${file} ${first_page} ${pack}
    VERBATIM)
  list(APPEND packed_files ${packed})
  list(APPEND preload "SHELL:--preload-file ${packed}@/data/${file}")
endforeach()
add_custom_target(kelmor_packed_pictures DEPENDS ${packed_files})

add_executable(kelmor ${CMAKE_SOURCE_DIR}/hosts/web/web_main.cc)
set_target_properties(kelmor PROPERTIES
  SUFFIX .js
  RUNTIME_OUTPUT_DIRECTORY ${KELMOR_SITE})
target_include_directories(kelmor PRIVATE ${KELMOR_VIEW_web})
target_compile_options(kelmor PRIVATE ${KELMOR_WARNINGS})
target_link_libraries(kelmor PRIVATE kelmor_web)
# The standard library as emscripten builds it without exceptions comes
# before its own: its functions then never throw (a failure inside it, such
# as memory running out, aborts the page, where nothing would have caught
# it), so calls into it need no landing for an exception to pass, and
# Asyncify takes none of them for a sleep. The program's own failures are
# exceptions as before.
set(libcxx_noexcept
    ${EMSCRIPTEN_SYSROOT}/lib/wasm32-emscripten/lto/libc++-noexcept.a)
if(NOT EXISTS ${libcxx_noexcept})
  execute_process(COMMAND embuilder build libc++-noexcept --lto)
endif()
if(NOT EXISTS ${libcxx_noexcept})
  message(FATAL_ERROR "no ${libcxx_noexcept}: embuilder build libc++-noexcept --lto")
endif()
target_link_libraries(kelmor PRIVATE ${libcxx_noexcept})
set(glue ${CMAKE_SOURCE_DIR}/hosts/web/glue.js)
list(TRANSFORM data_files PREPEND ${KELMOR_NATIVE_BUILD}/ OUTPUT_VARIABLE shipped)
# page.js too: what of the runtime it uses is kept (scripts/build-web.sh).
set_property(TARGET kelmor APPEND PROPERTY LINK_DEPENDS ${glue} ${shipped}
             ${CMAKE_SOURCE_DIR}/hosts/web/site/page.js
             ${CMAKE_SOURCE_DIR}/scripts/trim-runtime.js)
add_dependencies(kelmor kelmor_packed_pictures)
# Asyncify lets the program's own polling loop give the browser its turn;
# the imports listed are the page calls that sleep. Every call made where an
# exception may pass (emscripten's invoke_*) and every indirect call looks to
# Asyncify as if it could sleep, so it would instrument nearly everything:
# the functions below never sleep, nor is anything they call left to sleep
# (their files are read, or written outside the stored directory, whose
# syncs return at once), and are left as they are. Every name must match a
# function of the link (scripts/build-web.sh fails when one does not).
set(kelmor_never_sleep
  std::__2::basic_string* std::__2::vector*
  std::__2::__vector_base* std::__2::__split_buffer* std::__2::deque*
  std::__2::__deque_base* std::__2::__fs::* std::__2::__variant_detail::*
  std::__2::allocator* std::__2::shared_ptr*
  std::__2::error_category* std::__2::to_chars*
  std::__2::__tree* __cxxabiv1::* __dynamic_cast std::terminate*
  # the allocator (no new-handler is set): called nearly everywhere, so
  # each call would be taken for a sleep
  "operator new*" std::__2::__libcpp_allocate*
  # directories are only read, and closing them returns at once
  opendir closedir kelmor::storage::PosixFileStore::ListDirectory*
  printf_core fmt_fp pop_arg vsnprintf snprintf fiprintf __vfprintf_internal
  __fwritex fflush fread
  kelmor::convert::* kelmor::shared::* kelmor::replay::*
  kelmor::platform::Display::* kelmor::platform::view::*
  kelmor::platform::*Png* kelmor::platform::Encode*
  kelmor::platform::TakeLineItem* kelmor::platform::Failure::*
  kelmor::platform::*Digits* kelmor::platform::*Filler*
  kelmor::platform::*RunQueue* kelmor::platform::*StoredZlib*
  kelmor::storage::*PictureReader* kelmor::storage::*FollowLinks*
  kelmor::storage::*ExistingMode* kelmor::storage::*RefuseDeviceName*
  kelmor::storage::*PlatformSpelling* kelmor::storage::*SplitParts*
  kelmor::storage::Pictures::LoadPicture* kelmor::storage::Pictures::DrawBlock*
  kelmor::storage::RaiseFileFailure* kelmor::storage::FileStore::ReportFailure*
  kelmor::storage::JoinPath* kelmor::storage::*CurrentCaller*
  kelmor::storage::*ResolveDirectories*
  kelmor::storage::*RandomName*
  kelmor::platform::FormatShortNumber* kelmor::platform::RoundHalfEven*
  kelmor::platform::ShownName* kelmor::platform::*Clip*
  kelmor::platform::*Ellipse* kelmor::platform::TakeUtf8*
  kelmor::platform::*Cp437* kelmor::platform::Quoted*
  kelmor::platform::HasUnsafeCharacters* kelmor::platform::KeyCodeForName*
  kelmor::storage::EncodePicture* kelmor::storage::DecodePicture*
  kelmor::storage::UpperCaseName* kelmor::storage::ParentDirectory*
  kelmor::storage::CopyImageBlock* kelmor::storage::LocatePicture*
  kelmor::core::PageFileName* kelmor::commands::PicturePath*
  kelmor::web::CanvasView::* kelmor::web::TouchGesture::*
  kelmor::web::KeyCodeForDomKey* kelmor::web::ForBrowserDecode*
  kelmor::web::FromBrowserPixels* kelmor::web::*Chunks* kelmor::web::*Damaged*
  kelmor::web::*ReadHeader* kelmor::web::ReadWholeFile*
  kelmor::web::PageRequests::Keys* kelmor::web::PageRequests::Offer*
  # the time-lapse's scratch directory and the recording are outside the
  # stored directory
  kelmor::web::*FreshScratchDirectory* kelmor::web::MakeWebHost*
  *WebHost::~WebHost*
  # the page's event handlers run in the browser's turn
  *WebHost::PushKey* *WebHost::WebHost* *WebHost::Touch*
  *WebHost::Move* *WebHost::Button* *WebHost::KeysWanted* *WebHost::Input*
  kelmor_on_*)
# emscripten optimises the wasm once after Asyncify; optimising it again
# until it shrinks no more takes off a little more.
find_program(WASM_OPT wasm-opt REQUIRED)
add_custom_command(TARGET kelmor POST_BUILD
  COMMAND ${WASM_OPT} -Oz --converge ${KELMOR_SITE}/kelmor.wasm
          -o ${KELMOR_SITE}/kelmor.wasm
  VERBATIM)
list(TRANSFORM kelmor_never_sleep REPLACE "(.+)" "'\\1'")
list(JOIN kelmor_never_sleep "," kelmor_never_sleep)
target_link_options(kelmor PRIVATE
  -fexceptions -Oz -flto
  -sMALLOC=emmalloc
  -sTEXTDECODER=2
  -sDYNAMIC_EXECUTION=0
  -sASYNCIFY=1
  -sASYNCIFY_STACK_SIZE=65536
  "-sASYNCIFY_IMPORTS=['kelmor_sleep','kelmor_wait_frame','kelmor_wait_input','kelmor_fetch_text','kelmor_decode_png','wasi_snapshot_preview1.fd_close','wasi_snapshot_preview1.fd_sync','__syscall_rename']"
  "-sASYNCIFY_REMOVE=[${kelmor_never_sleep}]"
  -sALLOW_MEMORY_GROWTH=1
  -sENVIRONMENT=web
  # 64-bit values cross to the page as BigInts, without split-up wrappers.
  -sWASM_BIGINT=1
  # What page.js gives the runtime; the rest of Module is the page's own.
  "-sINCOMING_MODULE_JS_API=['arguments','canvas','preRun','print','printErr']"
  -sFORCE_FILESYSTEM=1
  -sEXIT_RUNTIME=0
  -sMODULARIZE=0
  "-sEXPORTED_RUNTIME_METHODS=['FS','UTF8ToString']"
  "-sEXPORTED_FUNCTIONS=['_main','_malloc','_free']"
  -lidbfs.js
  --js-library ${glue}
  ${preload})
