# stomptown_target(<name>): the project's compile settings for one of its own targets.
add_library(stomptown_options INTERFACE)
target_compile_options(stomptown_options INTERFACE -Wall -Wextra -Wpedantic -Wshadow
                                                   -Wnon-virtual-dtor -Wno-missing-field-initializers)
# GCC 12's optimiser reports a false overlap (-Wrestrict) inside libstdc++ whenever a literal is put
# in front of a temporary string ("." + name), fixed in GCC 13; optimised builds would warn on
# ordinary concatenations.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(stomptown_options INTERFACE -Wno-restrict)
endif()
# EM_ASM's JavaScript names its arguments $0, $1..., which -Wpedantic reports in every use.
if(EMSCRIPTEN)
  target_compile_options(stomptown_options INTERFACE -Wno-dollar-in-identifier-extension)
endif()
if(STOMPTOWN_WERROR)
  target_compile_options(stomptown_options INTERFACE -Werror)
endif()
# Public headers only; each target adds the detail/ folders it may see (cmake/Layers.cmake).
target_include_directories(stomptown_options INTERFACE ${STOMPTOWN_PUBLIC_INCLUDE})
target_link_libraries(stomptown_options INTERFACE glm::glm)
if(STOMPTOWN_SANITIZE)
  target_compile_options(stomptown_options INTERFACE -fsanitize=address,undefined
                                                     -fno-sanitize-recover=undefined -fno-omit-frame-pointer
                                                     # GCC 12 reports false maybe-uninitialized under ASan
                                                     -Wno-maybe-uninitialized)
  target_link_options(stomptown_options INTERFACE -fsanitize=address,undefined)
endif()

# Every library instrumented for coverage; the fuzz targets add libFuzzer's main when linked.
if(STOMPTOWN_FUZZ)
  target_compile_options(stomptown_options INTERFACE -fsanitize=fuzzer-no-link,address,undefined
                                                     -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  target_link_options(stomptown_options INTERFACE -fsanitize=address,undefined)
endif()

if(STOMPTOWN_TSAN)
  target_compile_options(stomptown_options INTERFACE -fsanitize=thread -fno-omit-frame-pointer
                                                     # GCC 12 reports false maybe-uninitialized here too
                                                     -Wno-maybe-uninitialized)
  target_link_options(stomptown_options INTERFACE -fsanitize=thread)
endif()

function(stomptown_target name)
  target_link_libraries(${name} PUBLIC stomptown_options)
  stomptown_current_folder(folder)
  stomptown_see_details(${name} ${folder})
endfunction()

# Seconds a test may take; ThreadSanitizer runs the bot's many game minutes several times slower.
set(STOMPTOWN_TEST_TIMEOUT 120)
if(STOMPTOWN_TSAN)
  set(STOMPTOWN_TEST_TIMEOUT 600)
endif()

# stomptown_test(<name> SOURCES ... LIBS ... [DETAIL <folder>...]): one GoogleTest executable
# registered with ctest. It sees the detail/ folders of the source folder its own folder mirrors
# (tests/engine/render: engine/render's), and those of each DETAIL folder, which needs a reason.
function(stomptown_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;DETAIL" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE stomptown_options ${ARG_LIBS} GTest::gtest_main GTest::gmock)
  stomptown_current_folder(folder)
  string(REGEX REPLACE "^tests/" "" mirrored ${folder})
  stomptown_see_details(${name} ${mirrored} ${ARG_DETAIL})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 30 PROPERTIES TIMEOUT ${STOMPTOWN_TEST_TIMEOUT})
endfunction()

# stomptown_bench(<name> SOURCES ... LIBS ...): one Google Benchmark executable.
function(stomptown_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE stomptown_options ${ARG_LIBS} benchmark::benchmark)
endfunction()

# stomptown_add_subfolders(): adds every direct subfolder that has a CMakeLists.txt, in name order.
function(stomptown_add_subfolders)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child IN LISTS children)
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()
