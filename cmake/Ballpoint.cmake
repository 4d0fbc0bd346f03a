# Include walls. Includes are written from the repository root ("engine/core/Component.h"), but no
# walled target sees the root: each folder is reachable only through an include root of its own, a
# folder of the build tree that holds one link to it. A target sees the folders it links or names
# as used, and an include of any other folder does not compile.

# ballpoint_include_root(FOLDER OUT_VAR): the include root that shows FOLDER (e.g. engine/core).
function(ballpoint_include_root folder out_var)
  string(REPLACE "/" "_" id ${folder})
  set(root ${CMAKE_BINARY_DIR}/include/${id})
  get_filename_component(parent ${root}/${folder} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  if(NOT EXISTS ${root}/${folder})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
  endif()
  set(${out_var} ${root} PARENT_SCOPE)
endfunction()

# ballpoint_library(NAME [DEPS targets...] [SYSTEM_LIBS libs...])
# Builds every .cpp of the calling folder into one library that shows its own folder and, through
# DEPS, the layers below it.
function(ballpoint_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;SYSTEM_LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  ballpoint_include_root(${folder} root)
  # Shared, so that every component's registration with the content registry is kept even when
  # nothing but content names the component.
  add_library(${name} SHARED ${sources})
  target_include_directories(${name} PUBLIC ${root})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} ${ARG_SYSTEM_LIBS})
endfunction()

# ballpoint_game_folder(FOLDER [USES folders...] [LIBS targets...])
# One game folder as an object library: it sees itself, the game folders it USES and the LIBS it
# links. Game folders may use each other in circles; they link together into ballpoint_game.
function(ballpoint_game_folder folder)
  cmake_parse_arguments(ARG "" "" "USES;LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
  ballpoint_include_root(${folder} root)
  set(used_roots)
  foreach(used ${ARG_USES})
    ballpoint_include_root(${used} used_root)
    list(APPEND used_roots ${used_root})
  endforeach()
  if(sources)
    add_library(game_${folder} OBJECT ${sources})
    set_target_properties(game_${folder} PROPERTIES POSITION_INDEPENDENT_CODE ON)
    target_include_directories(game_${folder} PUBLIC ${root} PRIVATE ${used_roots})
    target_link_libraries(game_${folder} PUBLIC ${ARG_LIBS})
  else()
    add_library(game_${folder} INTERFACE)
    target_include_directories(game_${folder} INTERFACE ${root})
    target_link_libraries(game_${folder} INTERFACE ${ARG_LIBS})
  endif()
endfunction()

# ballpoint_test_suite(NAME LIBS targets...)
# One GoogleTest executable from every .cpp of the calling folder. Tests are not walled: they see
# the repository root.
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
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark)
endfunction()
