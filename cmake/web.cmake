# The web page's program, built with Emscripten (emcmake): the game, the
# headless host (for the page's test mode) and the browser host, without SDL
# but with the input rules the desktop host follows too.
# Two links of the same libraries: gulpniks.js with gulpniks.wasm beside it,
# for a web server, and gulpniks-single.js with the wasm inside, for a page
# opened from a folder (file://), where browsers fetch no .wasm.

# em++ must not see /usr/include (glibc's headers break the build).
include(cmake/header_links.cmake)

# -Oz: the smallest program (an eighth smaller than -O2, a little once
# compressed), which the browser also compiles soonest; a frame's work is
# small enough for code made small rather than fast. Exceptions (the close
# request is thrown) work together with Asyncify as JavaScript exceptions.
set(GULP_WEB_OPT -Oz)
add_compile_options(-fexceptions ${GULP_WEB_OPT})

set(GULP_OS posix)
include(cmake/components.cmake)

# The imports through which the program sleeps (page.cpp): Asyncify
# instruments only the functions that can reach one of them.
set(GULP_SLEEPS page_wait,page_yield,page_lock_scores)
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

# Which functions can sleep is read from the program's own call graph
# (cmake/asyncify_sleepers.py): gulpniks-calls is the program linked the
# same way with names and only main instrumented, whose call graph is the
# program's; gulpniks-calls-shifted the same with one function more at the
# start of its table (cmake/table_shift.cpp), which tells the slots of
# functions apart from numbers; ours.txt names the functions of the
# program's own objects.
add_executable(gulpniks-calls ${GULP_PROGRAM_OBJECTS})
target_link_options(gulpniks-calls PRIVATE ${GULP_WEB_LINK} "-sASYNCIFY_ONLY=['main']"
  --profiling-funcs)
add_executable(gulpniks-calls-shifted cmake/table_shift.cpp ${GULP_PROGRAM_OBJECTS})
target_link_options(gulpniks-calls-shifted PRIVATE ${GULP_WEB_LINK} "-sASYNCIFY_ONLY=['main']"
  --profiling-funcs)
find_package(Python3 REQUIRED COMPONENTS Interpreter)
find_program(GULP_EMNM NAMES emnm llvm-nm REQUIRED)
set(GULP_SLEEPERS_PY ${PROJECT_SOURCE_DIR}/cmake/asyncify_sleepers.py)
set(GULP_CALLS_WASM $<TARGET_FILE_DIR:gulpniks-calls>/gulpniks-calls.wasm)
set(GULP_SHIFTED_WASM $<TARGET_FILE_DIR:gulpniks-calls-shifted>/gulpniks-calls-shifted.wasm)
add_custom_command(OUTPUT ours.txt
  COMMAND ${GULP_EMNM} --defined-only -C ${GULP_PROGRAM_OBJECTS}
    | sed -n "s/^[0-9a-f]* [Tt] //p" | sort -u > ours.txt
  DEPENDS ${GULP_PROGRAM_LIBRARIES} ${GULP_PROGRAM_OBJECTS}
  COMMAND_EXPAND_LISTS VERBATIM)
# gulp_sleepers(LIST [ARGS...]): the list of functions that can sleep, in
# the file LIST; ARGS go to the script.
function(gulp_sleepers list)
  add_custom_command(OUTPUT ${list}
    COMMAND Python3::Interpreter ${GULP_SLEEPERS_PY} list ${GULP_CALLS_WASM} ${list}
      --imports ${GULP_SLEEPS} --ours ours.txt --shifted ${GULP_SHIFTED_WASM} ${ARGN}
    DEPENDS gulpniks-calls gulpniks-calls-shifted ${GULP_SLEEPERS_PY} ours.txt VERBATIM)
endfunction()
gulp_sleepers(sleepers.txt)
add_custom_target(gulp_sleepers DEPENDS sleepers.txt)

# gulp_web_program(TARGET LIST [link options...]): the program, of every
# object of its components, Asyncify limited to the functions in LIST. Its build fails when a function that
# can reach a sleep is not instrumented (it was linked with names, which
# are taken out again afterwards).
function(gulp_web_program target list)
  add_executable(${target} ${GULP_PROGRAM_OBJECTS})
  target_link_options(${target} PRIVATE ${GULP_WEB_LINK} -sASYNCIFY_ONLY=@${CMAKE_BINARY_DIR}/${list}
    ${ARGN})
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${CMAKE_BINARY_DIR}/${list})
  add_dependencies(${target} gulp_sleepers)
endfunction()
gulp_web_program(gulpniks sleepers.txt --profiling-funcs)
add_custom_command(TARGET gulpniks POST_BUILD
  COMMAND Python3::Interpreter ${GULP_SLEEPERS_PY} check gulpniks.wasm --imports ${GULP_SLEEPS}
    --ours ours.txt --names ${GULP_CALLS_WASM} --shifted ${GULP_SHIFTED_WASM}
  COMMAND wasm-opt gulpniks.wasm --strip-debug --strip-producers -o gulpniks.wasm
  VERBATIM)
# The same objects and list as gulpniks, so the same program, the wasm inside.
gulp_web_program(gulpniks-single sleepers.txt -sSINGLE_FILE=1)

# The proof that the check holds: a program whose list lacks the functions
# that wait directly (page_wait's callers) must fail to build
# (tests/web/build.test.js builds it).
gulp_sleepers(sleepers-missing.txt --drop-callers-of page_wait)
add_custom_target(gulp_sleepers_missing DEPENDS sleepers-missing.txt)
add_executable(gulpniks-missing-sleeper EXCLUDE_FROM_ALL ${GULP_PROGRAM_OBJECTS})
target_link_options(gulpniks-missing-sleeper PRIVATE ${GULP_WEB_LINK}
  -sASYNCIFY_ONLY=@${CMAKE_BINARY_DIR}/sleepers-missing.txt --profiling-funcs)
add_dependencies(gulpniks-missing-sleeper gulp_sleepers_missing)
add_custom_command(TARGET gulpniks-missing-sleeper POST_BUILD
  COMMAND Python3::Interpreter ${GULP_SLEEPERS_PY} check gulpniks-missing-sleeper.wasm
    --imports ${GULP_SLEEPS} --ours ours.txt --names ${GULP_CALLS_WASM}
    --shifted ${GULP_SHIFTED_WASM}
  VERBATIM)
