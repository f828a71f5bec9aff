# The program's components, one library each, and the program itself: the
# one list of sources that the native, the Windows and the web builds share.
# A component is the .cpp files of its folders under src/, and what it links
# is what its code may call: the game reaches only the platform's interface,
# a host or a store that interface and the system layer, and only a program
# puts the game, the hosts and the stores together.
#
# GULP_OS names the system layer's folder, src/os/<GULP_OS>/ (posix,
# windows), and with it the desktop host's checks of the window system,
# src/hosts/desktop/<GULP_OS>/. The web build is posix as Emscripten's C
# library is, with the page (src/os/browser/) for the rest.

# gulp_component(NAME FOLDER... [LINK library...] [PRIVATE library...]): the
# library NAME of the .cpp files in the FOLDERs (under src/). A static
# library, or in the web build an object library: the page's program takes
# every object whole, as the page calls functions that no C++ code calls.
if(EMSCRIPTEN)
  set(GULP_COMPONENT_KIND OBJECT)
else()
  set(GULP_COMPONENT_KIND STATIC)
endif()
function(gulp_component name)
  cmake_parse_arguments(arg "" "" "LINK;PRIVATE" ${ARGN})
  set(kind ${GULP_COMPONENT_KIND})
  set(globs)
  foreach(folder ${arg_UNPARSED_ARGUMENTS})
    list(APPEND globs ${PROJECT_SOURCE_DIR}/src/${folder}/*.cpp)
  endforeach()
  file(GLOB sources CONFIGURE_DEPENDS ${globs})
  if(NOT sources)
    message(FATAL_ERROR "${name}: no sources in ${arg_UNPARSED_ARGUMENTS}")
  endif()
  add_library(${name} ${kind} ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_compile_options(${name} PRIVATE ${GULP_STRICT_WARNINGS})
  target_link_libraries(${name} PUBLIC ${arg_LINK} PRIVATE ${arg_PRIVATE})
endfunction()

# What the game sees of the PC, and the calls that reach the host and the
# score store in use.
gulp_component(gulp_platform platform platform/pc)
# The game: the shell, its screens and everything they draw and keep.
gulp_component(gulp_game shell game puzzle enemies gfx input halloffame
  LINK gulp_platform PRIVATE nlohmann_json::nlohmann_json)

# The system layer: whole writes, the data folder, the requests to close.
gulp_component(gulp_os os/${GULP_OS} LINK gulp_platform)

# The hosts. A frame as a PNG, for the screenshots of every host.
gulp_component(gulp_png_shot hosts/png)
target_include_directories(gulp_png_shot SYSTEM PRIVATE ${STB_INCLUDE_DIR})
# The rules that make keys of a host's input: held taps, a pad's buttons
# and stick, the page's touch buttons (plain C++; the desktop and the page).
gulp_component(gulp_input_rules hosts/input_rules LINK gulp_platform)
# The script language, its player, the recorder and the replay.
gulp_component(gulp_script hosts/script LINK gulp_platform)
gulp_component(gulp_headless_host hosts/headless LINK gulp_script PRIVATE gulp_png_shot gulp_os)
# No display, no clock: the unit tests, the soak and the fuzz targets.
gulp_component(gulp_null_host hosts/null LINK gulp_platform)

# The score stores.
gulp_component(gulp_memory_store stores/memory LINK gulp_platform)

# What both programs share: the command line and the run of the game.
gulp_component(gulp_program programs LINK gulp_game gulp_platform)
target_compile_definitions(gulp_program PRIVATE GULP_VERSION="${PROJECT_VERSION}")

if(EMSCRIPTEN)
  # The page's calls (JavaScript functions), and the host and the store on
  # them.
  gulp_component(gulp_page os/browser)
  gulp_component(gulp_browser_host hosts/browser
    LINK gulp_headless_host gulp_input_rules PRIVATE gulp_png_shot gulp_page)
  gulp_component(gulp_browser_store stores/browser LINK gulp_platform PRIVATE gulp_page)
  gulp_component(gulp_browser_program programs/browser
    LINK gulp_program gulp_browser_host gulp_browser_store gulp_memory_store PRIVATE gulp_page)
  # The page's program is every object of these (web.cmake links it).
  set(GULP_PROGRAM_LIBRARIES gulp_browser_program gulp_program gulp_game gulp_platform gulp_script
    gulp_headless_host gulp_input_rules gulp_png_shot gulp_os gulp_browser_host gulp_browser_store
    gulp_memory_store gulp_page)
  set(GULP_PROGRAM_OBJECTS)
  foreach(lib ${GULP_PROGRAM_LIBRARIES})
    list(APPEND GULP_PROGRAM_OBJECTS $<TARGET_OBJECTS:${lib}>)
  endforeach()
else()
  gulp_component(gulp_desktop_host hosts/desktop hosts/desktop/${GULP_OS}
    LINK gulp_platform gulp_input_rules SDL2::${GULP_SDL2}
    PRIVATE gulp_png_shot ${GULP_DESKTOP_SYSTEM_LIBRARIES})
  # The score file: one save procedure over this system's file-system layer.
  gulp_component(gulp_score_save stores LINK gulp_platform)
  gulp_component(gulp_${GULP_OS}_store stores/${GULP_OS} LINK gulp_score_save PRIVATE gulp_os)
  set(GULP_PROGRAM_LIBRARIES gulp_program gulp_game gulp_script gulp_headless_host gulp_desktop_host
    gulp_${GULP_OS}_store gulp_os)
  file(GLOB GULP_PROGRAM_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/programs/native/*.cpp)
endif()

# The native program: the command line, then a host with the game on it.
if(NOT EMSCRIPTEN)
  add_executable(gulpniks ${GULP_PROGRAM_SOURCES})
  target_link_libraries(gulpniks PRIVATE ${GULP_PROGRAM_LIBRARIES})
  target_compile_options(gulpniks PRIVATE ${GULP_STRICT_WARNINGS})
endif()

# Everything but the desktop host and the program: what the tests, the
# tools and the benchmarks build on.
add_library(gulp_core INTERFACE)
target_link_libraries(gulp_core INTERFACE gulp_game gulp_script gulp_headless_host
  gulp_memory_store gulp_png_shot gulp_os nlohmann_json::nlohmann_json)
if(NOT EMSCRIPTEN)
  target_link_libraries(gulp_core INTERFACE gulp_${GULP_OS}_store)
endif()
