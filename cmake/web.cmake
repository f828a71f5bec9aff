#The web page's program, built with Emscripten (emcmake): the game, the
#headless host(for the page's test mode) and the browser host, without SDL.

#em++ must not see / usr / include(glibc's headers break the build): it gets a
#folder holding only links to the header - only libraries used.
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
  src/platform/*.cpp src/platform/pc/*.cpp src/platform/headless/*.cpp src/platform/browser/*.cpp)

# Exceptions (the close request is thrown) work together with Asyncify as
# JavaScript exceptions.
add_compile_options(-fexceptions)
add_executable(gulpniks ${GULP_WEB_SOURCES})
target_include_directories(gulpniks PRIVATE src)
target_include_directories(gulpniks SYSTEM PRIVATE ${GULP_WEB_INCLUDE} ${GULP_WEB_INCLUDE}/stb)
target_compile_options(gulpniks PRIVATE ${GULP_STRICT_WARNINGS})
target_compile_definitions(gulpniks PRIVATE GULP_VERSION="${PROJECT_VERSION}")
target_link_options(gulpniks PRIVATE
  -fexceptions
  -sASYNCIFY
  "-sASYNCIFY_IMPORTS=['page_wait','page_yield']"
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1
  -sEXIT_RUNTIME=0
  # The wasm inside the script, so that the page also plays opened from a
  # folder (file://), where browsers fetch no .wasm.
  -sSINGLE_FILE=1
  ${GULP_WEB_LINK_OPTIONS})
