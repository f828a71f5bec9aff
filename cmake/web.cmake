# The web page's program, built with Emscripten (emcmake): the game, the
# headless host (for the page's test mode) and the browser host, without SDL.
# Two links of the same objects: gulpniks.js with gulpniks.wasm beside it,
# for a web server, and gulpniks-single.js with the wasm inside, for a page
# opened from a folder (file://), where browsers fetch no .wasm.

# em++ must not see /usr/include (glibc's headers break the build): it gets a
# folder holding only links to the header-only libraries used.
set(GULP_WEB_INCLUDE ${CMAKE_BINARY_DIR}/include)
file(MAKE_DIRECTORY ${GULP_WEB_INCLUDE})
foreach(lib nlohmann stb)
  if(NOT EXISTS ${GULP_WEB_INCLUDE}/${lib})
    file(CREATE_LINK /usr/include/${lib} ${GULP_WEB_INCLUDE}/${lib} SYMBOLIC)
  endif()
endforeach()

include_directories(SYSTEM ${GULP_WEB_INCLUDE})
set(STB_INCLUDE_DIR ${GULP_WEB_INCLUDE}/stb)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)

# -O2 (-Os and -Oz make the program no smaller once compressed). Exceptions
# (the close request is thrown) work together with Asyncify as JavaScript
# exceptions.
set(GULP_WEB_OPT -O2)
add_compile_options(-fexceptions ${GULP_WEB_OPT})

set(GULP_OS posix)
include(cmake/components.cmake)

set(GULP_WEB_LINK
  -fexceptions
  ${GULP_WEB_OPT}
  -sASYNCIFY
  "-sASYNCIFY_IMPORTS=['page_wait','page_yield','page_lock_scores']"
  -sENVIRONMENT=web
  # No file system: the page hands the program its script and keeps its
  # shots, state lines and scores; standard output and error go to the
  # console. src/programs/browser/no_files.cpp makes any fopen fail.
  -sFILESYSTEM=0
  # Only what the page's Module gives (web/js/program.js).
  "-sINCOMING_MODULE_JS_API=['arguments','canvas','print','printErr','preRun','onRuntimeInitialized','instantiateWasm']"
  # The smaller allocator: the program allocates little, and rarely.
  -sMALLOC=emmalloc
  -sALLOW_MEMORY_GROWTH=1
  -sEXIT_RUNTIME=0
  ${GULP_WEB_LINK_OPTIONS})

target_link_options(gulpniks PRIVATE ${GULP_WEB_LINK})
add_executable(gulpniks-single ${GULP_PROGRAM_SOURCES})
target_link_libraries(gulpniks-single PRIVATE ${GULP_PROGRAM_LIBRARIES})
target_compile_options(gulpniks-single PRIVATE ${GULP_STRICT_WARNINGS})
target_link_options(gulpniks-single PRIVATE ${GULP_WEB_LINK} -sSINGLE_FILE=1)
