# For a cross build (the web, Windows), whose compiler must not see the build
# machine's /usr/include: a folder holding only links to the header-only
# libraries the program uses (nlohmann-json, stb), on every target's include
# path, and the targets and variables the native build gets from their
# packages.
set(GULP_HEADER_LINKS ${CMAKE_BINARY_DIR}/include)
file(MAKE_DIRECTORY ${GULP_HEADER_LINKS})
foreach(lib nlohmann stb)
  if(NOT EXISTS ${GULP_HEADER_LINKS}/${lib})
    file(CREATE_LINK /usr/include/${lib} ${GULP_HEADER_LINKS}/${lib} SYMBOLIC)
  endif()
endforeach()
include_directories(SYSTEM ${GULP_HEADER_LINKS})
set(STB_INCLUDE_DIR ${GULP_HEADER_LINKS}/stb)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
