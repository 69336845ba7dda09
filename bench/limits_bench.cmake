# SPDX-License-Identifier: BSD-3-Clause
# The tasks furthest from the machine's limit, timed against an earlier
# build of the same source (scripts/bench-limits builds both).
set(LIMITS_SURVEY_DIR "${PROJECT_SOURCE_DIR}/../shared/data/marketing" CACHE PATH
  "Folder of the real survey (marketing.txt, info.txt) that limits_bench times")
add_executable(limits_bench ${CMAKE_CURRENT_LIST_DIR}/limits_bench.cpp)
target_link_libraries(limits_bench PRIVATE zentrel_core vorlix_core bench_memory)
target_compile_definitions(limits_bench PRIVATE
  MARKETING_DIR="${LIMITS_SURVEY_DIR}"
  ZENTREL_BATCH="$<TARGET_FILE:zentrel-batch>"
  VORLIX_BATCH="$<TARGET_FILE:vorlix-batch>")
add_dependencies(limits_bench zentrel-batch vorlix-batch)
