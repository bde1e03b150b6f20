# Installs the build into PREFIX after emptying it, so that a file no longer installed is missed.
# Run as: cmake -DBUILD=<build folder> -DPREFIX=<folder> -P InstallAfresh.cmake
file(REMOVE_RECURSE ${PREFIX})

# Every install rewrites the build's list of installed files; a user's own install keeps its list.
set(manifest ${BUILD}/install_manifest.txt)
if(EXISTS ${manifest})
  file(RENAME ${manifest} ${manifest}.kept)
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX} RESULT_VARIABLE result OUTPUT_QUIET)
if(EXISTS ${manifest}.kept)
  file(RENAME ${manifest}.kept ${manifest})
else()
  file(REMOVE ${manifest})
endif()

if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install into ${PREFIX} failed: ${result}")
endif()
