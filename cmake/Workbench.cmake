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
