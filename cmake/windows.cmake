# The Windows program, cross-built with MinGW-w64 (scripts/windows.sh): the
# game, the headless and the desktop host on SDL2's Windows backend, and the
# Windows score store, data folder and console in place of the POSIX ones.

# The cross compiler must not see the build machine's /usr/include.
include(cmake/header_links.cmake)

find_package(SDL2 REQUIRED CONFIG)

# Windows 7's API and up; the wide (UTF-16) calls by default.
add_compile_definitions(_WIN32_WINNT=0x0601 WIN32_LEAN_AND_MEAN NOMINMAX UNICODE _UNICODE)

# The system layer, the desktop host's checks and the score store of
# Windows (src/os/windows/, src/hosts/desktop/windows/, src/stores/windows/).
set(GULP_OS windows)
set(GULP_SDL2 SDL2-static)
set(GULP_DESKTOP_SYSTEM_LIBRARIES)
include(cmake/components.cmake)
# The known folders (the data folder) and COM's memory.
target_link_libraries(gulp_os PUBLIC shell32 ole32)

# The icon drawn from the creature's sprite, for the program's resources:
# the drawing tool is a Windows program too, run under Wine.
add_executable(gulp_icon tools/icon.cpp)
target_link_libraries(gulp_icon PRIVATE gulp_core)
target_include_directories(gulp_icon PRIVATE ${STB_INCLUDE_DIR})

# A Windows GUI program: double-clicked it shows only its window (no
# console). From a command prompt it prints into the console it was started
# from, or into the redirected files it was given (src/os/windows/
# console.cpp). Without the symbols: the zip is what a school downloads.
target_link_options(gulpniks PRIVATE -mwindows $<$<CONFIG:Release>:-s>)

if(GULP_TESTS)
  enable_testing()
  add_subdirectory(tests)
endif()

# The Windows program under Wine as one command, for the end-to-end tests
# of the native build (GULP_E2E_BIN) and the scripts of tests/windows/.
file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/gulpniks-wine
  CONTENT "#!/bin/sh\nexec '${CMAKE_CURRENT_SOURCE_DIR}/tests/windows/wine.sh' '$<TARGET_FILE:gulpniks>' \"$@\"\n"
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# The icon, version information and manifest, linked into the program.
set(GULP_ICO ${CMAKE_BINARY_DIR}/gulpniks.ico)
add_custom_command(OUTPUT ${GULP_ICO}
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/tests/windows/wine.sh $<TARGET_FILE:gulp_icon>
          ico ${GULP_ICO} 16 24 32 48 64 128 256
  DEPENDS gulp_icon VERBATIM)
set(GULP_VERSION_QUAD ${PROJECT_VERSION}.0)
string(REPLACE "." "," GULP_VERSION_COMMAS ${GULP_VERSION_QUAD})
set(GULP_MANIFEST ${CMAKE_BINARY_DIR}/gulpniks.manifest)
configure_file(packaging/windows/gulpniks.manifest ${GULP_MANIFEST} @ONLY)
configure_file(packaging/windows/gulpniks.rc.in ${CMAKE_BINARY_DIR}/gulpniks.rc @ONLY)
target_sources(gulpniks PRIVATE ${CMAKE_BINARY_DIR}/gulpniks.rc)
set_source_files_properties(${CMAKE_BINARY_DIR}/gulpniks.rc PROPERTIES
  OBJECT_DEPENDS "${GULP_ICO};${GULP_MANIFEST}")

# The zip a school downloads: the program, a README for teachers and the
# licence, with Windows' line ends.
set(GULP_ZIP_NAME gulpniks-${PROJECT_VERSION}-windows-x64)
set(GULP_ZIP_DIR ${CMAKE_BINARY_DIR}/${GULP_ZIP_NAME})
configure_file(packaging/windows/README.txt ${GULP_ZIP_DIR}/README.txt @ONLY NEWLINE_STYLE WIN32)
# Nothing in the licence is configured (it holds no @): only its line ends change.
configure_file(LICENSE ${GULP_ZIP_DIR}/LICENSE.txt @ONLY NEWLINE_STYLE WIN32)
# The licences of what the program has compiled in: SDL2 (its own licence
# file, beside its CMake package) and the headers the package's copyright
# file names.
file(READ ${SDL2_DIR}/../../../share/licenses/SDL2/LICENSE.txt GULP_SDL2_LICENSE)
file(READ packaging/copyright GULP_COPYRIGHT)
string(CONCAT GULP_THIRD_PARTY
  "The program gulpniks.exe holds code of these projects besides its own.\n\n"
  "SDL2 (Simple DirectMedia Layer), built from Debian's source package:\n\n"
  "${GULP_SDL2_LICENSE}\n\n"
  "The rest, as the Debian package's copyright file gives it:\n\n"
  "${GULP_COPYRIGHT}")
string(REPLACE "\r\n" "\n" GULP_THIRD_PARTY "${GULP_THIRD_PARTY}")
string(REPLACE "\n" "\r\n" GULP_THIRD_PARTY "${GULP_THIRD_PARTY}")
file(WRITE ${GULP_ZIP_DIR}/THIRD-PARTY.txt "${GULP_THIRD_PARTY}")
add_custom_target(gulp_zip ALL
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:gulpniks> ${GULP_ZIP_DIR}/gulpniks.exe
  COMMAND ${CMAKE_COMMAND} -E rm -f ${GULP_ZIP_NAME}.zip
  COMMAND ${CMAKE_COMMAND} -E tar cf ${GULP_ZIP_NAME}.zip --format=zip ${GULP_ZIP_NAME}
  DEPENDS gulpniks WORKING_DIRECTORY ${CMAKE_BINARY_DIR} VERBATIM)

# The yardstick for the Windows program's start and idle under Wine
# (bench/wine_start.sh): the bare SDL program, built with the same compiler
# and SDL, a GUI program like the game, with its own main.
add_executable(bare_sdl EXCLUDE_FROM_ALL bench/bare_sdl.cpp)
target_compile_definitions(bare_sdl PRIVATE SDL_MAIN_HANDLED)
target_link_libraries(bare_sdl PRIVATE SDL2::SDL2-static)
target_link_options(bare_sdl PRIVATE -mwindows -s)
