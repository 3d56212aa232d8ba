# cmake -DBUILD_DIR=... -DPREFIX=... -P install_fresh.cmake
# Installs the build tree into an empty PREFIX, so that nothing of an earlier
# run can pass for an installed file.
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${result}")
endif()
