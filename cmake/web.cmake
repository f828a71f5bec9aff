# The web page's program, built with Emscripten (emcmake): the game, the
# headless host (for the page's test mode) and the browser host, without SDL
# but with the input rules the desktop host follows too.
# Two links of the same libraries: gulpniks.js with gulpniks.wasm beside it,
# for a web server, and gulpniks-single.js with the wasm inside, for a page
# opened from a folder (file://), where browsers fetch no .wasm.

# em++ must not see /usr/include (glibc's headers break the build).
include(cmake/header_links.cmake)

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
  # Only what the page's Module gives (web/js/program.js), and
  # noExitRuntime: without it newer Emscriptens (3.1.69) count the return
  # of main, when it first sleeps, as the program's end.
  "-sINCOMING_MODULE_JS_API=['arguments','canvas','print','printErr','preRun','onRuntimeInitialized','instantiateWasm','noExitRuntime']"
  # The smaller allocator: the program allocates little, and rarely.
  -sMALLOC=emmalloc
  -sALLOW_MEMORY_GROWTH=1
  -sEXIT_RUNTIME=0
  ${GULP_WEB_LINK_OPTIONS})

# gulp_web_program(TARGET [link options...]): the page's program, of every
# object of its components.
function(gulp_web_program target)
  add_executable(${target} ${GULP_PROGRAM_OBJECTS})
  target_link_options(${target} PRIVATE ${GULP_WEB_LINK} ${ARGN})
endfunction()
gulp_web_program(gulpniks)
gulp_web_program(gulpniks-single -sSINGLE_FILE=1)
