# Every third-party library comes from a Debian package (tools/packages.txt).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(glm REQUIRED)
find_package(SQLite3 REQUIRED)
# zlib1g-dev: the replay files' compression (a level's inputs shrink about tenfold).
find_package(ZLIB REQUIRED)
find_package(SDL2 CONFIG REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11)
