# The web page's program, built with Emscripten (emcmake): the game, the
# headless host (for the page's test mode) and the browser host, without SDL
# (but with the desktop host's plain C++ input rules).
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

file(GLOB GULP_WEB_SOURCES CONFIGURE_DEPENDS
  src/shell/*.cpp src/game/*.cpp src/puzzle/*.cpp src/enemies/*.cpp
  src/gfx/*.cpp src/input/*.cpp src/halloffame/*.cpp
  src/platform/*.cpp src/platform/pc/*.cpp src/platform/headless/*.cpp src/platform/browser/*.cpp
  # The desktop's input rules, which the page's input follows too.
  src/platform/desktop/tap_hold.cpp src/platform/desktop/pad_keys.cpp)

# -O2 (-Os and -Oz make the program no smaller once compressed).
set(GULP_WEB_OPT -O2)

# Exceptions (the close request is thrown) work together with Asyncify as
# JavaScript exceptions.
add_library(gulp_web OBJECT ${GULP_WEB_SOURCES})
target_compile_options(gulp_web PRIVATE -fexceptions ${GULP_WEB_OPT} ${GULP_STRICT_WARNINGS})
target_include_directories(gulp_web PRIVATE src)
target_include_directories(gulp_web SYSTEM PRIVATE ${GULP_WEB_INCLUDE} ${GULP_WEB_INCLUDE}/stb)
target_compile_definitions(gulp_web PRIVATE GULP_VERSION="${PROJECT_VERSION}")

set(GULP_WEB_LINK
  -fexceptions
  ${GULP_WEB_OPT}
  -sASYNCIFY
  "-sASYNCIFY_IMPORTS=['page_wait','page_yield','page_lock_scores']"
  -sENVIRONMENT=web
  # No file system: the page hands the program its script and keeps its
  # shots, state lines and scores; standard output and error go to the
  # console. src/platform/browser/no_files.cpp makes any fopen fail.
  -sFILESYSTEM=0
  # Only what the page's Module gives (web/js/program.js), and
  # noExitRuntime: without it newer Emscriptens (3.1.69) count the return
  # of main, when it first sleeps, as the program's end.
  "-sINCOMING_MODULE_JS_API=['arguments','canvas','print','printErr','preRun','onRuntimeInitialized','instantiateWasm','noExitRuntime']"
  # The smaller allocator: the program allocates little, and rarely.
  -sMALLOC=emmalloc
  -sALLOW_MEMORY_GROWTH=1
  -sEXIT_RUNTIME=0
  ${GULP_WEB_LINK_OPTIONS})

add_executable(gulpniks $<TARGET_OBJECTS:gulp_web>)
target_link_options(gulpniks PRIVATE ${GULP_WEB_LINK})
add_executable(gulpniks-single $<TARGET_OBJECTS:gulp_web>)
target_link_options(gulpniks-single PRIVATE ${GULP_WEB_LINK} -sSINGLE_FILE=1)
