# ballpoint_library(NAME [DEPS targets...] [SYSTEM_LIBS libs...])
# Builds every .cpp of the calling folder into one static library.
function(ballpoint_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;SYSTEM_LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  # Shared, so that every component's registration with the content registry is kept even when
  # nothing but content names the component.
  add_library(${name} SHARED ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} ${ARG_SYSTEM_LIBS})
endfunction()

# ballpoint_test_suite(NAME LIBS targets...)
# One GoogleTest executable from every .cpp of the calling folder.
function(ballpoint_test_suite name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} test_support GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "BALLPOINT_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()

# ballpoint_benchmark(NAME SOURCES files... LIBS targets...)
function(ballpoint_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark)
endfunction()
