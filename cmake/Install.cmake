# Where everything goes under the install prefix, and the Debian packages that
# cpack -G DEB makes of it: one package per program, each holding its window
# program (when built), its batch tool, menu entry, icons, manual pages and
# samples. Included after both programs' targets exist.

set(packagingDir ${PROJECT_SOURCE_DIR}/packaging)
set(compressedDir ${PROJECT_BINARY_DIR}/packaging/man)
file(MAKE_DIRECTORY ${compressedDir})
set(hicolorSizes 16 22 24 32 48 64 128 256)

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
    install(TARGETS ${name} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT ${name})
    install(FILES ${packagingDir}/${name}.desktop
      DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT ${name})
    # The types of the files the menu entry opens, for the desktop's MIME database.
    install(FILES ${packagingDir}/${name}-mime.xml
      DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME ${name}.xml COMPONENT ${name})
    install(FILES ${packagingDir}/icons/${name}.svg
      DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps COMPONENT ${name})
    foreach(size IN LISTS hicolorSizes)
      install(FILES ${packagingDir}/icons/${name}-${size}.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
        RENAME ${name}.png COMPONENT ${name})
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

  set(docDir ${CMAKE_INSTALL_DATADIR}/doc/${name})
  workbench_gzip(${packagingDir}/debian/changelog ${compressedDir}/${name}.changelog.Debian.gz)
  install(FILES ${compressedDir}/${name}.changelog.Debian.gz
    DESTINATION ${docDir} RENAME changelog.Debian.gz COMPONENT ${name})
  install(FILES ${packagingDir}/debian/copyright DESTINATION ${docDir} COMPONENT ${name})
  add_custom_target(${name}_docs ALL
    DEPENDS ${compressed} ${compressedDir}/${name}.changelog.Debian.gz)
endfunction()

workbench_install_program(zentrel)
workbench_install_program(vorlix)

install(FILES ${PROJECT_SOURCE_DIR}/samples/survey/data.txt ${PROJECT_SOURCE_DIR}/samples/survey/info.txt
  DESTINATION ${CMAKE_INSTALL_DATADIR}/zentrel COMPONENT zentrel)
file(GLOB planeSamples CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/samples/plane/*.txt)
install(FILES ${planeSamples} DESTINATION ${CMAKE_INSTALL_DATADIR}/vorlix COMPONENT vorlix)

# The Debian packages.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME workbenches)
set(CPACK_PACKAGE_VENDOR "The zentrel and vorlix developers")
set(CPACK_PACKAGE_CONTACT "Zentrel and Vorlix developers <workbenches@example.org>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL zentrel vorlix)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Directories 0755 and files 0644 or 0755, whatever the build machine's umask.
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# Qt finds its display plugins at run time, so dpkg-shlibdeps cannot see them.
if(TARGET zentrel)
  set(CPACK_DEBIAN_ZENTREL_PACKAGE_DEPENDS qt6-qpa-plugins)
endif()
if(TARGET vorlix)
  set(CPACK_DEBIAN_VORLIX_PACKAGE_DEPENDS qt6-qpa-plugins)
endif()
set(CPACK_DEBIAN_ZENTREL_PACKAGE_NAME zentrel)
set(CPACK_DEBIAN_VORLIX_PACKAGE_NAME vorlix)
# The synopsis, then the long description; cpack indents it as Debian wants.
set(CPACK_DEBIAN_ZENTREL_DESCRIPTION
"classifier workbench for the income class of survey records
zentrel reads a questionnaire survey and its codebook and predicts the
income class of a query record with one-nearest-neighbour, a
classification tree or boosting of trees, side by side, reporting their
training and test errors. It is meant for students, teachers and analysts
who want to see how the three classifiers differ.

The package holds the window program, the batch tool zentrel-batch for
scripts and experiments, and a sample survey.")
set(CPACK_DEBIAN_VORLIX_DESCRIPTION
"classifier workbench painting a plane of two classes
vorlix lets the user place points of two classes on a plane and paints the
plane by the class that one-nearest-neighbour, a classification tree or
boosting of trees predicts for each pixel, logging each run's training and
test error. It is meant for students, teachers and analysts who want to
see how the three classifiers divide a plane.

The package holds the window program, the batch tool vorlix-batch for
scripts and experiments, and sample training sets.")
include(CPack)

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
  set_tests_properties(packaging.desktop_entries packaging.mime_types packaging.debian_packages
    PROPERTIES SKIP_RETURN_CODE 77)
  set(toolEnvironment CMAKE=${CMAKE_COMMAND} CPACK=${CMAKE_CPACK_COMMAND})
  set_tests_properties(packaging.install packaging.debian_packages
    PROPERTIES ENVIRONMENT "${toolEnvironment}")
  # Each window program started as its menu entry starts it, from the install.
  foreach(program IN ITEMS zentrel vorlix)
    if(TARGET ${program})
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
