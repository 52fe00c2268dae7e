# engine_window: the SDL2 window with its OpenGL context (engine/platform/window.h).
# Included once, by the folder that owns engine/platform (or by engine/render when built alone).
add_library(engine_window STATIC ${PROJECT_SOURCE_DIR}/engine/platform/detail/sdl_window.cpp
                                 ${PROJECT_SOURCE_DIR}/engine/platform/detail/drawable_size.cpp
                                 ${PROJECT_SOURCE_DIR}/engine/platform/detail/png_file.cpp)
stomptown_target(engine_window)
# stb_image_write comes with the imgui package's stb dependency (-lstb).
target_link_libraries(engine_window PUBLIC engine_core PRIVATE SDL2::SDL2 PkgConfig::EPOXY PkgConfig::IMGUI)
# The X server is asked for the drawable's real size (detail/drawable_size.h).
target_link_libraries(engine_window PRIVATE PkgConfig::X11)
