# The Debian package: `cpack -G DEB` in a build folder makes stomptown_<version>_<arch>.deb of what
# `cmake --install` puts under the prefix (app/CMakeLists.txt), installed under /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME stomptown)
set(CPACK_PACKAGE_VENDOR "Stomptown")
set(CPACK_PACKAGE_CONTACT "Stomptown maintainers <maintainers@stomptown.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "3D action game: a huge animal smashes a city")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "Drive a huge animal (Dino, Bear, Gorilla or Tiger) through a City or a Village, eat prey and\n"
       "smash buses and buildings until the level's targets reach zero, before the captors catch you.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY stomptown)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# A debug build packs too (for a look at the package); its symbols stay out of the .deb.
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The shared libraries the binary links come from dpkg-shlibdeps when it is there (dpkg-dev);
# what it cannot see is listed by hand: the fonts read by path, and the OpenGL libraries libepoxy
# opens at run time.
find_program(STOMPTOWN_DPKG_SHLIBDEPS dpkg-shlibdeps)
set(stomptown_runtime_depends "fonts-dejavu-core, libgl1, libegl1")
if(STOMPTOWN_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "${stomptown_runtime_depends}")
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS
      "libc6, libstdc++6, libgcc-s1, libsdl2-2.0-0, libepoxy0, libbullet3.24, libsqlite3-0, libstb0, ${stomptown_runtime_depends}")
endif()
# Software rendering where the machine has no GPU driver of its own.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri")
include(CPack)
