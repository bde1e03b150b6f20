# Each layer of the program is a static library of its own, made by the CMakeLists.txt of its folder
# (its files named relative to that folder), linked only along the allowed arrows.
# Its headers are published in a folder of its own in the build tree (links to the sources, under
# the same "folder/Name.h" paths the sources include), and the source tree itself is on no include
# path: a source sees the headers of its own layer and of the layers it links, and no others, so an
# include that runs the wrong way fails to compile.
function(quorrelin_layer name)
  cmake_parse_arguments(PARSE_ARGV 1 LAYER "" "" "HEADERS;SOURCES;LINKS")
  set(published ${CMAKE_BINARY_DIR}/layers/${name})
  # Made afresh at every configure, so that a header that left the layer is gone from it too.
  file(REMOVE_RECURSE ${published})
  foreach(header IN LISTS LAYER_HEADERS)
    file(RELATIVE_PATH path ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/${header})
    get_filename_component(folder ${path} DIRECTORY)
    file(MAKE_DIRECTORY ${published}/${folder})
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR}/${header} ${published}/${path} SYMBOLIC)
  endforeach()
  add_library(${name} STATIC ${LAYER_SOURCES} ${LAYER_HEADERS})
  target_include_directories(${name} PUBLIC ${published})
  target_link_libraries(${name} PUBLIC ${LAYER_LINKS})
  quorrelin_warnings(${name})
endfunction()
