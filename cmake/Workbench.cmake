# SPDX-License-Identifier: BSD-3-Clause
# One workbench: a headless core library from the given folders, its batch
# front end from batch/, and its test suite from the *_test.cpp files and
# tests/. Tests reach the built batch tool through <NAME>_BATCH_PATH.
function(add_workbench name)
  set(coreGlobs "")
  set(testGlobs batch/*_test.cpp tests/*.cpp)
  foreach(folder IN LISTS ARGN)
    list(APPEND coreGlobs ${folder}/*.cpp)
    list(APPEND testGlobs ${folder}/*_test.cpp)
  endforeach()

  file(GLOB coreSources CONFIGURE_DEPENDS ${coreGlobs})
  list(FILTER coreSources EXCLUDE REGEX "_test\\.cpp$")
  add_library(${name}_core STATIC ${coreSources})
  target_include_directories(${name}_core PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name}_core PUBLIC workbench_shared)

  file(GLOB batchSources CONFIGURE_DEPENDS batch/*.cpp)
  list(FILTER batchSources EXCLUDE REGEX "_test\\.cpp$")
  add_executable(${name}-batch ${batchSources})
  target_link_libraries(${name}-batch PRIVATE ${name}_core)

  if(WORKBENCH_TESTS)
    file(GLOB testSources CONFIGURE_DEPENDS ${testGlobs})
    add_executable(${name}_tests ${testSources})
    target_link_libraries(${name}_tests PRIVATE
      ${name}_core workbench_test_support GTest::gtest_main GTest::gmock)
    string(TOUPPER ${name} upperName)
    target_compile_definitions(${name}_tests PRIVATE
      ${upperName}_BATCH_PATH="$<TARGET_FILE:${name}-batch>")
    add_dependencies(${name}_tests ${name}-batch)
    gtest_discover_tests(${name}_tests TEST_PREFIX "${name}." DISCOVERY_TIMEOUT 60)
  endif()
endfunction()

# Builds the program's icon, the PNGs its menu entry shows, into `target` as
# the resources ":/icons/<program>-<side>.png".
function(add_program_icon target program)
  set(iconFiles "")
  foreach(side 16 22 24 32 48 64 128 256)
    list(APPEND iconFiles ${PROJECT_SOURCE_DIR}/packaging/icons/${program}-${side}.png)
  endforeach()
  qt_add_resources(${target} ${program}_icon PREFIX /icons
    BASE ${PROJECT_SOURCE_DIR}/packaging/icons FILES ${iconFiles})
endfunction()
