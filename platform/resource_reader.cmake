# The resource reader: finds resources in a compiled resource file and decodes
# dialog templates and icon group directories. Plain C++, no user-interface
# dependency. Included by platform/ and, when the platform layer is not
# configured, by resources/ for its own tests; defined once either way.
if(TARGET adsr555_resfile)
  return()
endif()

add_library(adsr555_resfile STATIC
  ${CMAKE_CURRENT_LIST_DIR}/byte_reader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/resource_file.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dialog_template.cpp)
target_include_directories(adsr555_resfile PUBLIC ${CMAKE_CURRENT_LIST_DIR})
