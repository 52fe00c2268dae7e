# The libraries of the web build (emscripten), with the same target names as cmake/Dependencies.cmake:
# built from Debian's source packages by tools/web-deps into STOMPTOWN_WEB_DEPS (include/, lib/).
# The build is single-threaded (a page that is not cross-origin isolated has no SharedArrayBuffer):
# Threads::Threads is empty and the engine runs its background work on the main loop.
set(STOMPTOWN_WEB_DEPS "" CACHE PATH "The prefix tools/web-deps built the web libraries into")
if(NOT IS_DIRECTORY "${STOMPTOWN_WEB_DEPS}/lib")
  message(FATAL_ERROR "STOMPTOWN_WEB_DEPS='${STOMPTOWN_WEB_DEPS}' holds no libraries: run tools/build-web")
endif()
set(web_include ${STOMPTOWN_WEB_DEPS}/include)
set(web_lib ${STOMPTOWN_WEB_DEPS}/lib)

function(stomptown_web_library name)
  cmake_parse_arguments(ARG "" "" "INCLUDES;LIBS;DEFINES;LINK_OPTIONS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${ARG_INCLUDES}"
                                           INTERFACE_LINK_LIBRARIES "${ARG_LIBS}"
                                           INTERFACE_COMPILE_DEFINITIONS "${ARG_DEFINES}"
                                           INTERFACE_LINK_OPTIONS "${ARG_LINK_OPTIONS}")
endfunction()

stomptown_web_library(Threads::Threads)
stomptown_web_library(glm::glm INCLUDES ${web_include})
stomptown_web_library(ZLIB::ZLIB INCLUDES ${web_include} LIBS ${web_lib}/libz.a)
stomptown_web_library(SQLite::SQLite3 INCLUDES ${web_include} LIBS ${web_lib}/libsqlite3.a)
# What emscripten's own SDL2 port would add: the audio back-end calls these from JavaScript (read
# from a file, as their names start with a '$').
stomptown_web_library(SDL2::SDL2 INCLUDES ${web_include} ${web_include}/SDL2 LIBS ${web_lib}/libSDL2.a
                      LINK_OPTIONS -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${PROJECT_SOURCE_DIR}/web/sdl-library-funcs.json)
stomptown_web_library(PkgConfig::BULLET INCLUDES ${web_include}/bullet
                      LIBS ${web_lib}/libBulletDynamics.a ${web_lib}/libBulletCollision.a ${web_lib}/libLinearMath.a)
stomptown_web_library(PkgConfig::IMGUI INCLUDES ${web_include}/imgui ${web_include}/stb
                      LIBS ${web_lib}/libimgui.a ${web_lib}/libstb.a DEFINES IMGUI_IMPL_OPENGL_ES3)
# GLES 3.0 comes with emscripten; there is no epoxy and no X server.
stomptown_web_library(PkgConfig::EPOXY)
stomptown_web_library(PkgConfig::X11)

# emscripten 3.1.6's libc++ has no <coroutine> of its own (web/compat/coroutine).
string(APPEND CMAKE_CXX_FLAGS " -isystem ${PROJECT_SOURCE_DIR}/web/compat -Wno-deprecated-experimental-coroutine")
