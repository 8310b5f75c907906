# Every target made through these functions is recorded with its folder and its stated
# dependencies; brakkor_write_layers() writes them out for the layering test, which compares them
# with what each file includes.
function(brakkor_record_layer target)
  file(RELATIVE_PATH dir ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  set_property(GLOBAL APPEND PROPERTY BRAKKOR_LAYER_TARGETS ${target})
  set_property(GLOBAL PROPERTY BRAKKOR_LAYER_DIR_${target} "${dir}")
  set_property(GLOBAL PROPERTY BRAKKOR_LAYER_DEPS_${target} "${ARGN}")
endfunction()

# One line per recorded target: its name, its folder, then its stated dependencies.
function(brakkor_write_layers file)
  get_property(targets GLOBAL PROPERTY BRAKKOR_LAYER_TARGETS)
  set(text "")
  foreach(target IN LISTS targets)
    get_property(dir GLOBAL PROPERTY BRAKKOR_LAYER_DIR_${target})
    get_property(deps GLOBAL PROPERTY BRAKKOR_LAYER_DEPS_${target})
    list(JOIN deps " " deps)
    string(APPEND text "${target} ${dir} ${deps}\n")
  endforeach()
  file(WRITE ${file} "${text}")
endfunction()

# brakkor_program(<target> SOURCES ... DEPS ...)
# A program: an executable with its stated dependencies.
function(brakkor_program target)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  brakkor_record_layer(${target} ${ARG_DEPS})
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS})
  brakkor_shared_headers(${target} ${ARG_DEPS})
endfunction()

# The JSON library and the standard headers most sources include, parsed once for every target that
# states a JSON dependency (GCC only: clang refuses a precompiled header made under other macros, and
# GCC's is only used when the macros it depends on agree). Elsewhere loading the large header costs
# more than it saves.
function(brakkor_shared_headers target)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU" OR NOT ("nlohmann_json::nlohmann_json" IN_LIST ARGN OR "engine_json" IN_LIST ARGN))
    return()
  endif()
  if(NOT TARGET brakkor_lib_pch)
    file(WRITE ${PROJECT_BINARY_DIR}/brakkor_lib_pch.cpp "")
    add_library(brakkor_lib_pch STATIC ${PROJECT_BINARY_DIR}/brakkor_lib_pch.cpp)
    target_link_libraries(brakkor_lib_pch PRIVATE nlohmann_json::nlohmann_json)
    target_precompile_headers(brakkor_lib_pch PRIVATE ${BRAKKOR_SHARED_HEADERS})
  endif()
  target_precompile_headers(${target} REUSE_FROM brakkor_lib_pch)
endfunction()
set(BRAKKOR_SHARED_HEADERS <nlohmann/json.hpp> <algorithm> <functional> <map> <memory> <optional> <string>
    <string_view> <unordered_map> <vector>)

# brakkor_module(<target> [SOURCES ...] [DEPS ...])
# A module is a folder and a library target named after it. Headers are included as
# "folder/Header.h" from the repository root, so the include path is the root.
function(brakkor_module target)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  brakkor_record_layer(${target} ${ARG_DEPS})
  if(ARG_SOURCES)
    add_library(${target} STATIC ${ARG_SOURCES})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${ARG_DEPS})
    brakkor_shared_headers(${target} ${ARG_DEPS})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# brakkor_test(<name> SOURCES ... DEPS ... [PROPERTIES <CTest properties>...])
# One test executable per module; its cases are registered with CTest one by one, each with the given
# test properties (fixtures, environment) besides the time-out.
function(brakkor_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PROPERTIES" ${ARGN})
  brakkor_record_layer(${name} ${ARG_DEPS})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest_main GTest::gmock)
  # GoogleTest's headers (and the shared ones) are the heaviest part of every test source: parse them
  # once for all tests.
  if(NOT TARGET brakkor_test_pch)
    file(WRITE ${PROJECT_BINARY_DIR}/brakkor_test_pch.cpp "")
    add_library(brakkor_test_pch STATIC ${PROJECT_BINARY_DIR}/brakkor_test_pch.cpp)
    target_link_libraries(brakkor_test_pch PRIVATE GTest::gtest GTest::gmock nlohmann_json::nlohmann_json)
    target_precompile_headers(brakkor_test_pch PRIVATE <gtest/gtest.h> <gmock/gmock.h> ${BRAKKOR_SHARED_HEADERS})
  endif()
  target_precompile_headers(${name} REUSE_FROM brakkor_test_pch)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120 ${ARG_PROPERTIES})
endfunction()
