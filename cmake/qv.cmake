# Warnings are errors for the project's own code.
function(qv_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror -Wno-unused-parameter)
  # GCC 12 reports false overlaps in inlined std::basic_string copies at -O3.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
endfunction()

# A platform folder becomes the static library qv_<name>; its sources are globbed so that a new
# unit needs no edit here.
function(qv_platform_library name)
  file(GLOB _srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/platform/${name}/*.cpp)
  add_library(qv_${name} STATIC ${_srcs} ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  target_include_directories(qv_${name} PUBLIC ${CMAKE_SOURCE_DIR})
  foreach(dep IN LISTS ARGN)
    target_link_libraries(qv_${name} PUBLIC qv_${dep})
  endforeach()
  qv_warnings(qv_${name})
endfunction()

# One test program per folder: tests/<dir>/*.cpp linked against the given libraries.
function(qv_test_program name dir)
  file(GLOB _srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
  if(NOT _srcs)
    return()
  endif()
  add_executable(test_${name} ${_srcs} ${CMAKE_SOURCE_DIR}/tests/common/TestMain.cpp)
  target_include_directories(test_${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  # Tests that read files of the tree find it here, whatever folder they run in.
  target_compile_definitions(test_${name} PRIVATE QV_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  target_link_libraries(test_${name} PRIVATE ${ARGN} GTest::gtest GTest::gmock)
  qv_warnings(test_${name})
  add_test(NAME ${name} COMMAND test_${name} --gtest_brief=1
           WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
  set_tests_properties(${name} PROPERTIES TIMEOUT 600)
endfunction()
