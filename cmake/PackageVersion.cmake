# SPDX-License-Identifier: BSD-3-Clause
# The package version: the programs' own version, grown by every commit so
# that a package built from a later commit upgrades an earlier one.
#
#   2.1                          the commit carries the tag 2.1 (or v2.1)
#   2.0+git20261225.142.abcdef0  otherwise: the last tag below the commit, or
#                                the programs' version when there is none,
#                                then the commit's date (UTC), the number of
#                                commits up to it and its short hash
#
# Outside a git work tree of its own (an unpacked source tarball) the version
# is that of debian/changelog's first entry, which the source package's
# build wrote there.
#
# Included, it sets WORKBENCH_PACKAGE_VERSION anew at every configure, unless
# one was given (debian/rules hands in the package's own). As a script it
# prints it:  cmake [-DSOURCE_DIR=DIR] -P cmake/PackageVersion.cmake

function(workbench_git sourceDir outVar)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC0 git -C ${sourceDir} ${ARGN}
    OUTPUT_VARIABLE output OUTPUT_STRIP_TRAILING_WHITESPACE
    RESULT_VARIABLE status ERROR_QUIET)
  if(NOT status EQUAL 0)
    set(output "")
  endif()
  set(${outVar} "${output}" PARENT_SCOPE)
endfunction()

function(workbench_package_version sourceDir baseVersion outVar)
  # A source tree unpacked inside some other repository is not a git tree of its own.
  workbench_git(${sourceDir} topLevel rev-parse --show-toplevel)
  file(REAL_PATH "${sourceDir}" realSource)
  if(topLevel)
    file(REAL_PATH "${topLevel}" topLevel)
  endif()
  if(topLevel STREQUAL realSource)
    workbench_git(${sourceDir} exactTag describe --tags --exact-match HEAD)
    if(exactTag)
      string(REGEX REPLACE "^v" "" version "${exactTag}")
      set(${outVar} "${version}" PARENT_SCOPE)
      return()
    endif()
    workbench_git(${sourceDir} lastTag describe --tags --abbrev=0 HEAD)
    if(lastTag)
      string(REGEX REPLACE "^v" "" baseVersion "${lastTag}")
    endif()
    workbench_git(${sourceDir} date log -1 --format=%cd --date=format-local:%Y%m%d HEAD)
    workbench_git(${sourceDir} count rev-list --count HEAD)
    workbench_git(${sourceDir} hash rev-parse --short=7 HEAD)
    if(date AND count AND hash)
      set(${outVar} "${baseVersion}+git${date}.${count}.${hash}" PARENT_SCOPE)
      return()
    endif()
  endif()
  set(changelog ${sourceDir}/debian/changelog)
  if(EXISTS ${changelog})
    file(STRINGS ${changelog} firstLine LIMIT_COUNT 1)
    if(firstLine MATCHES "^[a-z0-9.+-]+ \\(([^)]+)\\)")
      set(${outVar} "${CMAKE_MATCH_1}" PARENT_SCOPE)
      return()
    endif()
  endif()
  set(${outVar} "${baseVersion}" PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE)
  if(NOT SOURCE_DIR)
    get_filename_component(SOURCE_DIR "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
  endif()
  # The programs' own version, as the top CMakeLists.txt names it.
  file(STRINGS ${SOURCE_DIR}/CMakeLists.txt projectLine REGEX "^project\\(" LIMIT_COUNT 1)
  if(NOT projectLine MATCHES "VERSION ([0-9.]+)")
    message(FATAL_ERROR "no project version in ${SOURCE_DIR}/CMakeLists.txt")
  endif()
  workbench_package_version(${SOURCE_DIR} ${CMAKE_MATCH_1} version)
  execute_process(COMMAND ${CMAKE_COMMAND} -E echo "${version}")
elseif(NOT WORKBENCH_PACKAGE_VERSION)
  workbench_package_version(${PROJECT_SOURCE_DIR} ${PROJECT_VERSION} WORKBENCH_PACKAGE_VERSION)
endif()
