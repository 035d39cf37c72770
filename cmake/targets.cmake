# The kinds of target. Each takes every source file below the folder that declares it.

set(TESSAROC_COMMON_HEADERS
    <algorithm> <array> <atomic> <chrono> <cmath> <condition_variable> <coroutine> <cstdint> <cstring> <deque>
    <filesystem> <functional> <list> <map> <memory> <mutex> <optional> <set> <span> <string> <thread> <unordered_map>
    <unordered_set> <variant> <vector> <boost/describe/enum.hpp> <boost/mp11/algorithm.hpp> <fmt/core.h>
    <glm/glm.hpp> <glm/gtc/quaternion.hpp>)

# A target that only holds a precompiled header for others to reuse.
function(tessaroc_precompiled_header name)
  file(CONFIGURE OUTPUT ${name}.cpp CONTENT "")
  add_library(${name} OBJECT ${CMAKE_CURRENT_BINARY_DIR}/${name}.cpp)
  target_link_libraries(${name} PRIVATE Boost::headers fmt::fmt glm::glm)
  target_precompile_headers(${name} PRIVATE ${TESSAROC_COMMON_HEADERS} ${ARGN})
endfunction()

tessaroc_precompiled_header(common_header)

function(tessaroc_take_sources target header)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS *.cpp)
  target_sources(${target} PRIVATE ${sources})
  target_precompile_headers(${target} REUSE_FROM ${header})
endfunction()

# tessaroc_library(name [PUBLIC libraries...] [PRIVATE libraries...])
function(tessaroc_library name)
  add_library(${name} SHARED)
  tessaroc_take_sources(${name} common_header)
  set_target_properties(${name} PROPERTIES OUTPUT_NAME tessaroc_${name})
  target_link_libraries(${name} ${ARGN})
  tessaroc_header_check(${name})
endfunction()

# Compiles each header below the library's folder alone, with the library's settings and no precompiled header, so
# that a header leaning on what another included first cannot slip in. Built by the target `headers`.
function(tessaroc_header_check library)
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR}/src *.h)
  set(units)
  foreach(header IN LISTS headers)
    set(unit ${CMAKE_CURRENT_BINARY_DIR}/headers/${header}.cpp)
    file(CONFIGURE OUTPUT ${unit} CONTENT "#include \"${header}\"\n")
    list(APPEND units ${unit})
  endforeach()
  add_library(${library}_headers OBJECT EXCLUDE_FROM_ALL ${units})
  target_link_libraries(${library}_headers PRIVATE $<TARGET_PROPERTY:${library},LINK_LIBRARIES>)
  target_include_directories(${library}_headers PRIVATE $<TARGET_PROPERTY:${library},INCLUDE_DIRECTORIES>)
  target_compile_definitions(${library}_headers PRIVATE $<TARGET_PROPERTY:${library},COMPILE_DEFINITIONS>)
  target_compile_options(${library}_headers PRIVATE -O0)
  add_dependencies(${library}_headers ${library})
  if(NOT TARGET headers)
    add_custom_target(headers)
  endif()
  add_dependencies(headers ${library}_headers)
endfunction()

# tessaroc_program(name libraries...)
function(tessaroc_program name)
  add_executable(${name})
  tessaroc_take_sources(${name} common_header)
  target_link_libraries(${name} PRIVATE ${ARGN})
endfunction()

# tessaroc_module(name libraries...)
# Code to be downloaded: modules/<name>.so, which nothing links.
function(tessaroc_module name)
  add_library(${name} MODULE)
  tessaroc_take_sources(${name} common_header)
  set_target_properties(${name} PROPERTIES PREFIX "" LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/modules)
  target_link_libraries(${name} PRIVATE ${ARGN})
endfunction()

# Adds every folder directly below `parent` that has a CMakeLists.txt.
function(tessaroc_add_folders parent)
  file(GLOB lists CONFIGURE_DEPENDS ${parent}/*/CMakeLists.txt)
  foreach(list IN LISTS lists)
    cmake_path(GET list PARENT_PATH folder)
    add_subdirectory(${folder})
  endforeach()
endfunction()
