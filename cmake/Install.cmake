# SPDX-License-Identifier: BSD-3-Clause
# Where everything goes under the install prefix: per program its window
# program (when built) with its menu entry, icons and AppStream metadata, its
# batch tool, manual pages and samples. debian/ makes one package of each
# program's files. Included after both programs' targets exist.

set(packagingDir ${PROJECT_SOURCE_DIR}/packaging)
set(compressedDir ${PROJECT_BINARY_DIR}/packaging/man)
file(MAKE_DIRECTORY ${compressedDir})
set(hicolorSizes 16 22 24 32 48 64 128 256)
# The name the project holds on its code host, reversed: the AppStream id of
# each program, and the name of its menu entry and icons.
set(WORKBENCH_APP_ID_PREFIX io.github.zentrelvorlix)
option(WORKBENCH_INSTALL_DOCS
  "Install the copyright and changelog in share/doc (debhelper does so for the packages)" ON)

# Manual pages and changelogs are installed compressed, as Debian keeps them;
# gzip -n leaves out the name and time, so that every build gives one file.
function(workbench_gzip source output)
  add_custom_command(OUTPUT ${output}
    COMMAND gzip -9n -c ${source} > ${output}
    DEPENDS ${source}
    COMMENT "Compressing ${source}")
endfunction()

function(workbench_install_program name)
  install(TARGETS ${name}-batch RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT ${name})
  set(pages ${name}-batch)
  if(TARGET ${name})
    set(id ${WORKBENCH_APP_ID_PREFIX}.${name})
    install(TARGETS ${name} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT ${name})
    install(FILES ${packagingDir}/${name}.desktop
      DESTINATION ${CMAKE_INSTALL_DATADIR}/applications RENAME ${id}.desktop COMPONENT ${name})
    install(FILES ${packagingDir}/${name}.metainfo.xml
      DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo RENAME ${id}.metainfo.xml COMPONENT ${name})
    # The types of the files the menu entry opens, for the desktop's MIME database.
    install(FILES ${packagingDir}/${name}-mime.xml
      DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME ${id}.xml COMPONENT ${name})
    install(FILES ${packagingDir}/icons/${name}.svg
      DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${id}.svg
      COMPONENT ${name})
    foreach(size IN LISTS hicolorSizes)
      install(FILES ${packagingDir}/icons/${name}-${size}.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
        RENAME ${id}.png COMPONENT ${name})
    endforeach()
    list(APPEND pages ${name})
  endif()

  set(compressed "")
  foreach(page IN LISTS pages)
    workbench_gzip(${packagingDir}/man/${page}.1 ${compressedDir}/${page}.1.gz)
    install(FILES ${compressedDir}/${page}.1.gz
      DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT ${name})
    list(APPEND compressed ${compressedDir}/${page}.1.gz)
  endforeach()

  if(WORKBENCH_INSTALL_DOCS)
    # The names a native Debian package gives them.
    set(docDir ${CMAKE_INSTALL_DATADIR}/doc/${name})
    workbench_gzip(${PROJECT_SOURCE_DIR}/debian/changelog ${compressedDir}/${name}.changelog.gz)
    install(FILES ${compressedDir}/${name}.changelog.gz
      DESTINATION ${docDir} RENAME changelog.gz COMPONENT ${name})
    install(FILES ${PROJECT_SOURCE_DIR}/debian/copyright DESTINATION ${docDir} COMPONENT ${name})
    list(APPEND compressed ${compressedDir}/${name}.changelog.gz)
  endif()
  add_custom_target(${name}_docs ALL DEPENDS ${compressed})
endfunction()

workbench_install_program(zentrel)
workbench_install_program(vorlix)

install(FILES ${PROJECT_SOURCE_DIR}/samples/survey/data.txt ${PROJECT_SOURCE_DIR}/samples/survey/info.txt
  DESTINATION ${CMAKE_INSTALL_DATADIR}/zentrel COMPONENT zentrel)
file(GLOB planeSamples CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/samples/plane/*.vxt)
install(FILES ${planeSamples} DESTINATION ${CMAKE_INSTALL_DATADIR}/vorlix COMPONENT vorlix)


if(WORKBENCH_TESTS)
  set(packagingTests ${packagingDir}/tests)
  add_executable(start_folder_probe ${packagingTests}/start_folder_probe.cpp)
  target_link_libraries(start_folder_probe PRIVATE workbench_shared)
  set(zentrelWindow 0)
  set(vorlixWindow 0)
  if(TARGET zentrel)
    set(zentrelWindow 1)
  endif()
  if(TARGET vorlix)
    set(vorlixWindow 1)
  endif()
  add_test(NAME packaging.install
    COMMAND ${packagingTests}/install-test ${PROJECT_BINARY_DIR} ${PROJECT_SOURCE_DIR}
            $<TARGET_FILE:start_folder_probe> ${zentrelWindow} ${vorlixWindow})
  add_test(NAME packaging.desktop_entries
    COMMAND ${packagingTests}/desktop-entries-test ${PROJECT_SOURCE_DIR})
  add_test(NAME packaging.mime_types
    COMMAND ${packagingTests}/mime-types-test ${PROJECT_SOURCE_DIR})
  add_test(NAME packaging.debian_packages
    COMMAND ${packagingTests}/package-test ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/package-test)
  # The README's runnable blocks on a fresh clone: scripts/run's release
  # build of the batch tools and its session.
  add_test(NAME packaging.readme COMMAND ${packagingTests}/readme-test ${PROJECT_SOURCE_DIR})
  add_test(NAME packaging.install_deps
    COMMAND ${packagingTests}/install-deps-test ${PROJECT_SOURCE_DIR})
  add_test(NAME packaging.package_version
    COMMAND ${packagingTests}/package-version-test ${PROJECT_SOURCE_DIR})
  add_test(NAME packaging.licence COMMAND ${packagingTests}/licence-test ${PROJECT_SOURCE_DIR})
  # Builds the packages twice and compares their bytes: some minutes, so it
  # runs only when asked (WORKBENCH_SLOW_TESTS=1), as scripts/package
  # --check-reproducible does.
  add_test(NAME packaging.reproducible
    COMMAND ${packagingTests}/reproducible-test ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/reproducible-test)
  set_tests_properties(packaging.desktop_entries packaging.mime_types packaging.debian_packages
    packaging.package_version packaging.reproducible packaging.readme packaging.install_deps
    packaging.licence PROPERTIES SKIP_RETURN_CODE 77)
  set(toolEnvironment CMAKE=${CMAKE_COMMAND})
  set_tests_properties(packaging.install packaging.debian_packages packaging.package_version
    PROPERTIES ENVIRONMENT "${toolEnvironment}")
  # The desktop's lookup of the types the programs open, from an install into
  # a prefix of its own; KDE's lookup is Qt's, which the probe runs.
  if(TARGET vorlix)
    add_executable(mime_type_probe ${packagingTests}/mime_type_probe.cpp)
    target_link_libraries(mime_type_probe PRIVATE Qt6::Core)
    add_test(NAME packaging.desktop_file_types
      COMMAND ${packagingTests}/desktop-file-types-test ${PROJECT_BINARY_DIR}
              $<TARGET_FILE:mime_type_probe>)
    set_tests_properties(packaging.desktop_file_types PROPERTIES
      ENVIRONMENT "${toolEnvironment}" SKIP_RETURN_CODE 77)
  endif()
  # Each window program started as its menu entry starts it, from the install.
  foreach(program IN ITEMS zentrel vorlix)
    if(TARGET ${program})
      # Its window's class is its menu entry's StartupWMClass.
      add_test(NAME packaging.${program}_window_class
        COMMAND ${packagingTests}/window-class-test --build ${PROJECT_BINARY_DIR} ${program})
      set_tests_properties(packaging.${program}_window_class PROPERTIES
        ENVIRONMENT "${toolEnvironment}" SKIP_RETURN_CODE 77)
      add_test(NAME packaging.${program}_desktop_start
        COMMAND ${packagingTests}/desktop-start-test ${PROJECT_BINARY_DIR} ${program})
      set_tests_properties(packaging.${program}_desktop_start
        PROPERTIES ENVIRONMENT "${toolEnvironment}")
      add_test(NAME packaging.${program}_open_table
        COMMAND ${packagingTests}/open-table-test ${PROJECT_BINARY_DIR} ${program})
      set_tests_properties(packaging.${program}_open_table
        PROPERTIES ENVIRONMENT "${toolEnvironment}")
    endif()
  endforeach()
endif()
