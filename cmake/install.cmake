# What `cmake --install` puts under the prefix, and the .deb CPack makes of it:
# the program, the desktop menu's entry, icons drawn from the creature's
# sprite, the software centres' entry, a man page, the README, the changelog
# and the copyright file.
include(GNUInstallDirs)

# Who signs the package and its changelog.
set(GULP_MAINTAINER
  "Seed c5fa93c0 maintainers <maintainers@users.noreply.c-seed-c5fa93c0.example>"
  CACHE STRING "The Debian package's maintainer")

# The icons, at the sizes of the desktop's icon theme, made at build time.
add_executable(gulp_icon tools/icon.cpp)
target_link_libraries(gulp_icon PRIVATE gulp_core)
target_include_directories(gulp_icon PRIVATE ${STB_INCLUDE_DIR})
set(GULP_ICON_SIZES 16 22 24 32 48 64 128 256)
set(icon_dir ${CMAKE_CURRENT_BINARY_DIR}/icons)
set(icon_args)
set(icon_files)
foreach(size ${GULP_ICON_SIZES})
  list(APPEND icon_args ${size} ${icon_dir}/gulpniks-${size}.png)
  list(APPEND icon_files ${icon_dir}/gulpniks-${size}.png)
endforeach()
add_custom_command(OUTPUT ${icon_files}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${icon_dir}
  COMMAND gulp_icon desktop ${icon_args}
  DEPENDS gulp_icon VERBATIM)

# The man page, with this version and where the README goes, compressed as
# Debian keeps man pages (gzip -n: the same bytes on every build).
configure_file(packaging/gulpniks.6 ${CMAKE_CURRENT_BINARY_DIR}/gulpniks.6 @ONLY)
set(man_gz ${CMAKE_CURRENT_BINARY_DIR}/gulpniks.6.gz)
add_custom_command(OUTPUT ${man_gz}
  COMMAND sh -c "gzip -9n < gulpniks.6 > gulpniks.6.gz"
  DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/gulpniks.6
  WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR} VERBATIM)

# The changelog, its entries signed by the package's maintainer; a native
# package keeps it as changelog.gz.
configure_file(packaging/changelog ${CMAKE_CURRENT_BINARY_DIR}/changelog @ONLY)
set(changelog_gz ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz)
add_custom_command(OUTPUT ${changelog_gz}
  COMMAND sh -c "gzip -9n < changelog > changelog.gz"
  DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/changelog
  WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR} VERBATIM)

# The software centres' entry (AppStream metainfo): this version, released on
# the day of the changelog's latest entry. Its homepage and screenshot need
# web addresses, which go in once the project has them; the screenshot, a
# board drawn by the game itself at a 4:3 screen's shape, is made here as
# gulpniks-screenshot.png, to be published at GULP_SCREENSHOT_URL.
set(GULP_RELEASE_DATE 2026-12-25)
set(GULP_HOMEPAGE "" CACHE STRING "The project's homepage (AppStream)")
set(GULP_SCREENSHOT_URL "" CACHE STRING "Where gulpniks-screenshot.png is published (AppStream)")
set(GULP_SCREENSHOT_SIZE 1280 960)
set(GULP_METAINFO_LINKS "")
if(GULP_HOMEPAGE)
  string(APPEND GULP_METAINFO_LINKS "  <url type=\"homepage\">${GULP_HOMEPAGE}</url>\n")
endif()
if(GULP_SCREENSHOT_URL)
  list(GET GULP_SCREENSHOT_SIZE 0 shot_w)
  list(GET GULP_SCREENSHOT_SIZE 1 shot_h)
  string(APPEND GULP_METAINFO_LINKS "  <screenshots>
    <screenshot type=\"default\">
      <caption>A board of the first game: eat the multiples of 3</caption>
      <image type=\"source\" width=\"${shot_w}\" height=\"${shot_h}\">${GULP_SCREENSHOT_URL}</image>
    </screenshot>
  </screenshots>\n")
endif()
configure_file(packaging/gulpniks.metainfo.xml ${CMAKE_CURRENT_BINARY_DIR}/gulpniks.metainfo.xml
  @ONLY)

add_executable(gulp_screenshot tools/screenshot.cpp)
target_link_libraries(gulp_screenshot PRIVATE gulp_core)
target_include_directories(gulp_screenshot SYSTEM PRIVATE ${STB_INCLUDE_DIR})
set(shot_dir ${CMAKE_CURRENT_BINARY_DIR}/screenshot)
set(screenshot ${CMAKE_CURRENT_BINARY_DIR}/gulpniks-screenshot.png)
add_custom_command(OUTPUT ${screenshot}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${shot_dir}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${shot_dir}
  COMMAND ${CMAKE_COMMAND} -E chdir ${shot_dir} $<TARGET_FILE:gulpniks> --headless --seed 7
    --script ${CMAKE_CURRENT_SOURCE_DIR}/packaging/screenshot.txt
  COMMAND gulp_screenshot ${shot_dir}/board.png ${screenshot} ${GULP_SCREENSHOT_SIZE}
  DEPENDS gulpniks gulp_screenshot packaging/screenshot.txt VERBATIM)

add_custom_target(gulp_desktop_files ALL
  DEPENDS ${icon_files} ${man_gz} ${changelog_gz} ${screenshot})

set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
# Games go into games/ under the prefix, as Debian keeps them (on its
# users' PATH); another system may want bin/.
set(GULP_INSTALL_BINDIR games CACHE STRING "Where the program goes under the prefix")
install(TARGETS gulpniks RUNTIME DESTINATION ${GULP_INSTALL_BINDIR})
install(FILES packaging/gulpniks.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size ${GULP_ICON_SIZES})
  install(FILES ${icon_dir}/gulpniks-${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
    RENAME gulpniks.png)
endforeach()
install(FILES ${man_gz} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/gulpniks.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES README.md packaging/copyright ${changelog_gz} DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The Debian package: gulpniks_<version>_<arch>.deb, its dependencies found
# from the libraries the program links (dpkg-shlibdeps).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME gulpniks)
set(CPACK_PACKAGE_VENDOR "Gulpniks Tribute")
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "arithmetic game for school children")
set(CPACK_PACKAGE_DESCRIPTION
  "Gulpniks Tribute is a game of arithmetic for school children. A board of
numbers and short sums is shown with a rule (multiples, factors, primes,
equalities, inequalities); the player steers a creature to eat the entries
that fit the rule while keeping away from the Skarbits. Six games, grade
levels 3 to 8 and a Hall of Fame for each game.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${GULP_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
