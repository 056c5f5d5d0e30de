# The web build: the game compiled with emscripten into gavel.js, gavel.wasm
# and gavel.data, then assembled with our own page into a static site.
#
# Included by web/CMakeLists.txt, configured with emscripten's CMake toolchain
# (scripts/build-web does all of this). Targets:
#   gavel_web_parts  the game and engine sources of cmake/sources.cmake (objects only)
#   gavel            the linked program (needs the whole game)
#   gavel_site       the site in GAVEL_WEB_OUT (default: build/web)
if(NOT EMSCRIPTEN)
  message(FATAL_ERROR "cmake/emscripten.cmake needs emscripten's toolchain file "
    "(-DCMAKE_TOOLCHAIN_FILE=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)")
endif()

if(NOT DEFINED GAVEL_ROOT)
  set(GAVEL_ROOT "${CMAKE_SOURCE_DIR}")
endif()

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
if(NOT CMAKE_BUILD_TYPE)
  set(CMAKE_BUILD_TYPE Release)
endif()

option(GAVEL_WERROR "Treat warnings as errors" OFF)
set(GAVEL_WEB_OUT "${GAVEL_ROOT}/build/web" CACHE PATH "Where gavel_site puts the finished site")
set(GAVEL_FONT "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf" CACHE FILEPATH
  "The UI font, baked into the glyph atlas shipped in gavel.data as /assets/gavel-font.atlas")
set(GAVEL_CLOSURE_COMPILER "${GAVEL_ROOT}/e2e/node_modules/.bin/google-closure-compiler" CACHE FILEPATH
  "Closure Compiler for the release link (npm google-closure-compiler@20220104.0.0; Debian's is too old)")
find_program(GAVEL_NODE NAMES node nodejs REQUIRED)

# emscripten's node tools need Debian's node modules, and the release link
# needs our Closure Compiler; every compile and link runs with both set.
set(GAVEL_EMCC_ENV "${CMAKE_COMMAND}" -E env "NODE_PATH=/usr/share/nodejs"
  "EM_CLOSURE_COMPILER=${GAVEL_CLOSURE_COMPILER}")
set(CMAKE_CXX_COMPILER_LAUNCHER ${GAVEL_EMCC_ENV})

# Headers from Debian packages, staged privately: never all of /usr/include,
# whose glibc headers would shadow emscripten's libc.
set(GAVEL_STAGED_INCLUDE "${CMAKE_BINARY_DIR}/include")
file(MAKE_DIRECTORY "${GAVEL_STAGED_INCLUDE}")
foreach(dir /usr/include/glm /usr/include/stb)
  if(EXISTS "${dir}")
    file(COPY "${dir}" DESTINATION "${GAVEL_STAGED_INCLUDE}")
  endif()
endforeach()
if(NOT EXISTS "${GAVEL_STAGED_INCLUDE}/glm/glm.hpp")
  message(FATAL_ERROR "glm headers missing: install libglm-dev (scripts/install-deps)")
endif()

# The same sources as the native build, with the page's platform parts in
# place of the desktop's (headless EGL is for desktop tools; the page has its
# own context).
include("${CMAKE_CURRENT_LIST_DIR}/sources.cmake")
set(GAVEL_WEB_SOURCES ${GAVEL_ENGINE_SOURCES} ${GAVEL_GAME_SOURCES} ${GAVEL_RENDER_SOURCES}
  ${GAVEL_OPENAL_SOURCES} ${GAVEL_WEB_PLATFORM_SOURCES})

# Release objects are bitcode, optimised for size as one program at the link
# (-flto, then -Oz): about 10 KB less gzipped wasm than -Os per file, and
# -Oz per file another 1 KB.
set(CMAKE_CXX_FLAGS_RELEASE "-Oz -flto -DNDEBUG")
set(CMAKE_CXX_FLAGS_DEBUG "-O1 -g")
# No C++ exceptions: their unwinding code costs about 14 KB of gzipped wasm.
# Nothing in the game throws; what the library would throw (out of memory
# above all) aborts instead, and the page's onAbort shows that the game
# stopped.
set(GAVEL_WEB_COMPILE_OPTIONS -fno-exceptions -Wall -Wextra -Wpedantic)
# libc++'s std::function without a vtable per stored lambda (one table of
# plain function pointers instead): about 7 KB less gzipped wasm, with the
# art's hundred lambdas. Header-only, and every object of the program is
# built with it, so nothing sees two layouts.
set(GAVEL_WEB_DEFINITIONS _LIBCPP_ABI_OPTIMIZED_FUNCTION)
if(GAVEL_WERROR)
  list(APPEND GAVEL_WEB_COMPILE_OPTIONS -Werror)
endif()

add_library(gavel_web_parts OBJECT ${GAVEL_WEB_SOURCES})
target_include_directories(gavel_web_parts PUBLIC "${GAVEL_ROOT}")
target_include_directories(gavel_web_parts SYSTEM PUBLIC "${GAVEL_STAGED_INCLUDE}")
target_compile_options(gavel_web_parts PUBLIC ${GAVEL_WEB_COMPILE_OPTIONS})
target_compile_definitions(gavel_web_parts PUBLIC ${GAVEL_WEB_DEFINITIONS})
# The art's meshes are made while the page starts, before its first frame:
# their makers are built for speed, which halves that time in Chromium for
# about 2 KB of gzipped wasm.
set_source_files_properties("${GAVEL_ROOT}/engine/mesh.cpp" "${GAVEL_ROOT}/scene/art_parts.cpp"
  "${GAVEL_ROOT}/scene/art_kit.cpp" "${GAVEL_ROOT}/scene/art_character.cpp" "${GAVEL_ROOT}/scene/art_room.cpp"
  "${GAVEL_ROOT}/scene/art_heading.cpp" PROPERTIES COMPILE_OPTIONS "$<$<CONFIG:Release>:-O2>")

# The glyph atlas is baked by tools/bake_font built for this machine (the
# page never sees the TrueType file, and the program reads only baked atlases).
find_program(GAVEL_HOST_CXX NAMES c++ g++ clang++ REQUIRED)
set(GAVEL_BAKE_FONT "${CMAKE_BINARY_DIR}/host/bake_font")
add_custom_command(OUTPUT "${GAVEL_BAKE_FONT}"
  COMMAND "${CMAKE_COMMAND}" -E make_directory "${CMAKE_BINARY_DIR}/host"
  COMMAND "${GAVEL_HOST_CXX}" -std=c++20 -O1 "-I${GAVEL_ROOT}" "${GAVEL_ROOT}/tools/bake_font.cpp"
          "${GAVEL_ROOT}/engine/render/font_atlas.cpp" ${GAVEL_ENGINE_SOURCES} -o "${GAVEL_BAKE_FONT}"
  DEPENDS "${GAVEL_ROOT}/tools/bake_font.cpp" "${GAVEL_ROOT}/engine/render/font_atlas.cpp"
          "${GAVEL_ROOT}/engine/render/font_atlas.h" "${GAVEL_ROOT}/scene/ui_glyphs.h" ${GAVEL_ENGINE_SOURCES}
  COMMENT "Building the font baker for this machine"
  VERBATIM)
set(GAVEL_FONT_ATLAS "${CMAKE_BINARY_DIR}/gavel-font.atlas")
add_custom_command(OUTPUT "${GAVEL_FONT_ATLAS}"
  COMMAND "${GAVEL_BAKE_FONT}" "${GAVEL_FONT}" "${GAVEL_FONT_ATLAS}"
  DEPENDS "${GAVEL_BAKE_FONT}" "${GAVEL_FONT}"
  COMMENT "Baking the UI font atlas"
  VERBATIM)
add_custom_target(gavel_font_atlas DEPENDS "${GAVEL_FONT_ATLAS}")
target_compile_definitions(gavel_web_parts PUBLIC GAVEL_BAKED_FONT_ONLY)

set(GAVEL_PRE_JS "${GAVEL_ROOT}/engine/platform/web/storage_pre.js")
add_executable(gavel "${GAVEL_ROOT}/app/web_main.cpp" "${GAVEL_ROOT}/app/web_test_hooks.cpp")
target_link_libraries(gavel PRIVATE gavel_web_parts)
set_target_properties(gavel PROPERTIES
  OUTPUT_NAME gavel SUFFIX ".js"
  CXX_LINKER_LAUNCHER "${GAVEL_EMCC_ENV}"
  LINK_DEPENDS "${GAVEL_PRE_JS};${GAVEL_FONT_ATLAS}")
add_dependencies(gavel gavel_font_atlas)
target_link_options(gavel PRIVATE
  -fno-exceptions
  # Out of memory aborts with "OOM" for the page to show, rather than a
  # null pointer the game would never check.
  -sABORTING_MALLOC=1
  # The only Module properties loader.js and storage_pre.js set: the
  # runtime reads no others, and Closure drops the code for them.
  "-sINCOMING_MODULE_JS_API=[canvas,print,printErr,instantiateWasm,setStatus,onAbort,preRun]"
  # Every browser that runs WebGL and WebAssembly has TextDecoder.
  -sTEXTDECODER=2
  -sMIN_WEBGL_VERSION=1
  -sMAX_WEBGL_VERSION=1
  -sALLOW_MEMORY_GROWTH=1
  -sENVIRONMENT=web
  -lidbfs.js
  -lopenal
  "SHELL:--pre-js ${GAVEL_PRE_JS}"
  "SHELL:--preload-file ${GAVEL_FONT_ATLAS}@/assets/gavel-font.atlas"
  $<$<CONFIG:Release>:-Oz>
  $<$<CONFIG:Release>:-flto>
  "$<$<CONFIG:Release>:SHELL:--closure 1>"
  # A smaller allocator: about 3 KB less gzipped wasm.
  $<$<CONFIG:Release>:-sMALLOC=emmalloc>
  $<$<CONFIG:Debug>:-O1>
  $<$<CONFIG:Debug>:-g>
  $<$<CONFIG:Debug>:-sASSERTIONS=1>)

# emcc optimises the wasm before it shrinks the names of imports and exports
# and drops what Closure found unused; one more pass over the finished file
# takes about 1.5 KB more off the gzipped wasm. The flags are emcc's own.
if(CMAKE_BUILD_TYPE STREQUAL "Release")
  find_program(GAVEL_WASM_OPT wasm-opt REQUIRED)
  add_custom_command(TARGET gavel POST_BUILD
    COMMAND "${GAVEL_WASM_OPT}" -Oz --converge --low-memory-unused --zero-filled-memory --mvp-features
            "$<TARGET_FILE_DIR:gavel>/gavel.wasm" -o "$<TARGET_FILE_DIR:gavel>/gavel.wasm"
    COMMENT "Optimising the finished gavel.wasm once more"
    VERBATIM)
endif()

# The site: our page, manifest, service worker and icons around the program.
file(GLOB GAVEL_SHELL_FILES CONFIGURE_DEPENDS "${GAVEL_ROOT}/web/site/*" "${GAVEL_ROOT}/web/tools/*.js")
add_custom_target(gavel_site ALL
  COMMAND "${GAVEL_NODE}" "${GAVEL_ROOT}/web/tools/assemble-site.js"
          --program "$<TARGET_FILE_DIR:gavel>" --out "${GAVEL_WEB_OUT}"
  DEPENDS gavel ${GAVEL_SHELL_FILES}
  COMMENT "Assembling the site in ${GAVEL_WEB_OUT}"
  VERBATIM)
