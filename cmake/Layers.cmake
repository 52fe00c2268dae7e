# The layering the build enforces: a folder's detail/ headers are its own.
#
# Headers are included by their path from the repository root ("engine/render/render.h"), but no
# target sees the repository root itself. Every target sees the public include root, a tree in the
# build folder with a link to each header outside any detail/ folder; a target also sees the detail/
# folders below the folder that defines it (and a test, those of the source folder it mirrors), each
# through a private root of its own. Including another folder's detail/ header therefore fails with
# "No such file or directory"; tests/layering checks that it does.
#
# The trees are remade at every configure; a header added or removed makes the build configure again.
#   STOMPTOWN_PUBLIC_INCLUDE      the public include root
#   STOMPTOWN_DETAIL_DIRS         every detail/ folder that holds headers, from the repository root
#   stomptown_see_details(<target> <folder>...)  lets <target> see the detail/ folders below <folder>s

set(STOMPTOWN_CODE_DIRS engine state gameplay menus ads scenes script bot replay app tests bench tools fuzz)
set(STOMPTOWN_PUBLIC_INCLUDE ${PROJECT_BINARY_DIR}/include)
set(stomptown_detail_roots ${PROJECT_BINARY_DIR}/detail-include)

set(stomptown_header_globs)
foreach(dir IN LISTS STOMPTOWN_CODE_DIRS)
  list(APPEND stomptown_header_globs ${PROJECT_SOURCE_DIR}/${dir}/*.h)
endforeach()
file(GLOB_RECURSE stomptown_headers CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR} ${stomptown_header_globs})

file(REMOVE_RECURSE ${STOMPTOWN_PUBLIC_INCLUDE} ${stomptown_detail_roots})
set(STOMPTOWN_DETAIL_DIRS)
foreach(header IN LISTS stomptown_headers)
  if(header MATCHES "^(.*/detail)/")
    list(APPEND STOMPTOWN_DETAIL_DIRS ${CMAKE_MATCH_1})
  else()
    get_filename_component(folder ${STOMPTOWN_PUBLIC_INCLUDE}/${header} DIRECTORY)
    file(MAKE_DIRECTORY ${folder})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${header} ${STOMPTOWN_PUBLIC_INCLUDE}/${header} SYMBOLIC)
  endif()
endforeach()
list(REMOVE_DUPLICATES STOMPTOWN_DETAIL_DIRS)

# Each detail/ folder gets a root of its own holding only a link to it, so seeing one is not seeing all.
function(stomptown_detail_root out detail)
  string(REPLACE "/" "_" name ${detail})
  set(${out} ${stomptown_detail_roots}/${name} PARENT_SCOPE)
endfunction()
foreach(detail IN LISTS STOMPTOWN_DETAIL_DIRS)
  stomptown_detail_root(root ${detail})
  get_filename_component(folder ${root}/${detail} DIRECTORY)
  file(MAKE_DIRECTORY ${folder})
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${detail} ${root}/${detail} SYMBOLIC)
endforeach()

function(stomptown_see_details target)
  foreach(folder IN LISTS ARGN)
    foreach(detail IN LISTS STOMPTOWN_DETAIL_DIRS)
      if(detail MATCHES "^${folder}/")
        stomptown_detail_root(root ${detail})
        target_include_directories(${target} PRIVATE ${root})
      endif()
    endforeach()
  endforeach()
endfunction()

# The folder, from the repository root, whose CMakeLists.txt (or included .cmake) is being read.
function(stomptown_current_folder out)
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_LIST_DIR})
  set(${out} ${folder} PARENT_SCOPE)
endfunction()
