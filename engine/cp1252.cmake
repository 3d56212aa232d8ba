# Windows-1252, the 8-bit text of the program, and its conversions: plain
# C++, no dependency. The engine and the platform layer both link it, so the
# whole program has one converter. Included by engine/ and platform/; defined
# once either way.
if(TARGET adsr555_cp1252)
  return()
endif()

add_library(adsr555_cp1252 STATIC ${CMAKE_CURRENT_LIST_DIR}/cp1252.cpp)
# Reached as "engine/cp1252.h".
target_include_directories(adsr555_cp1252 PUBLIC ${PROJECT_SOURCE_DIR})
target_compile_features(adsr555_cp1252 PUBLIC cxx_std_20)
