# dorvane_warnings(target): the project's warning set, errors included.
function(dorvane_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
    -Wold-style-cast -Woverloaded-virtual -Wimplicit-fallthrough -Werror)
  # GCC 12 reports false -Wrestrict and -Wstringop-overflow hits inside libstdc++'s string code at -O3.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-restrict -Wno-stringop-overflow)
  endif()
endfunction()

# float-cast-overflow is not part of "undefined": without it a float too large for an integer converts
# silently.
function(dorvane_sanitize target)
  if(DORVANE_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined,float-cast-overflow
      -fno-omit-frame-pointer -fno-sanitize-recover=undefined,float-cast-overflow)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined,float-cast-overflow)
    # Lean local trees (see dorvane_test) also leave out the checks on global variables, whose
    # descriptors are most of each object's data; CI and plain builds keep them.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU"
       AND (DORVANE_STRIP_TEST_DEBUG_INFO OR DEFINED ENV{DORVANE_STRIP_TEST_DEBUG_INFO}))
      target_compile_options(${target} PRIVATE --param=asan-globals=0)
    endif()
  endif()
endfunction()

# dorvane_module(NAME name SOURCES ... DEPS ...): one static library per folder.
function(dorvane_module)
  cmake_parse_arguments(M "" "NAME" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${M_NAME} STATIC ${M_SOURCES})
  target_include_directories(${M_NAME} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${M_NAME} PUBLIC ${M_DEPS} PRIVATE ${M_PRIVATE_DEPS})
  dorvane_warnings(${M_NAME})
  dorvane_sanitize(${M_NAME})
endfunction()

# dorvane_test(NAME name SOURCES ... DEPS ...): one ctest executable per module.
function(dorvane_test)
  cmake_parse_arguments(T "" "NAME;TIMEOUT" "SOURCES;DEPS" ${ARGN})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${T_NAME} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_definitions(${T_NAME} PRIVATE DORVANE_CONTENT_DIR="${PROJECT_SOURCE_DIR}/content")
  dorvane_warnings(${T_NAME})
  dorvane_sanitize(${T_NAME})
  # Machines that keep many build trees side by side can set DORVANE_STRIP_TEST_DEBUG_INFO (a cache
  # option or the environment): test programs then link without debug sections (reports keep function
  # names only).
  if(DORVANE_STRIP_TEST_DEBUG_INFO OR DEFINED ENV{DORVANE_STRIP_TEST_DEBUG_INFO})
    target_link_options(${T_NAME} PRIVATE -Wl,--strip-debug)
  endif()
  include(GoogleTest)
  # A loaded machine can take longer than the default 5 s to list a sanitizer build's tests.
  gtest_discover_tests(${T_NAME} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT ${T_TIMEOUT})
endfunction()

function(dorvane_bench)
  cmake_parse_arguments(B "" "NAME" "SOURCES;DEPS" ${ARGN})
  add_executable(${B_NAME} ${B_SOURCES})
  target_link_libraries(${B_NAME} PRIVATE ${B_DEPS} benchmark::benchmark benchmark::benchmark_main)
  target_compile_definitions(${B_NAME} PRIVATE DORVANE_CONTENT_DIR="${PROJECT_SOURCE_DIR}/content")
  dorvane_warnings(${B_NAME})
  dorvane_sanitize(${B_NAME})
endfunction()
