# Install rules and the Debian package, so the editor lands in the desktop's menu like any program.
include(GNUInstallDirs)

# The icons' fixed sizes are rendered at build time (below). Without rsvg-convert the editor still
# builds and runs from the build folder (`make run` does not install it), but an install or a
# package would lack its icons, so those stop before copying anything.
find_program(RSVG_CONVERT rsvg-convert)
if(NOT RSVG_CONVERT)
  message(STATUS "rsvg-convert (librsvg2-bin) not found: no icons, so no install or package")
  install(CODE [[message(FATAL_ERROR "The icons need rsvg-convert (package librsvg2-bin), which was missing when this build was configured: run scripts/install-deps all and configure again")]])
endif()

install(TARGETS bspline-refine RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# A stripping install (the package's) also drops the compiler's .comment notes, as Debian's own
# packaging tools do; a plain `cmake --install` leaves the program as built.
string(CONFIGURE [[
  if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND "@CMAKE_OBJCOPY@" --remove-section=.comment
                            "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/@CMAKE_INSTALL_BINDIR@/bspline-refine"
                    COMMAND_ERROR_IS_FATAL ANY)
  endif()
]] BSPLINE_DROP_COMMENT @ONLY)
install(CODE "${BSPLINE_DROP_COMMENT}")
install(FILES ${PROJECT_SOURCE_DIR}/data/bspline-refine.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/data/org.example.bspline_refine.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The icon, in the hicolor theme that every icon theme falls back to: the drawing itself, and the
# fixed sizes that launchers and software centres look up, rendered from it at build time so that
# the two never differ.
set(BSPLINE_ICON_SIZES 16 22 24 32 48 64 128 256)
set(BSPLINE_ICON_SVG ${PROJECT_SOURCE_DIR}/data/icons/bspline-refine.svg)
set(BSPLINE_ICONS)
if(RSVG_CONVERT)
  foreach(size ${BSPLINE_ICON_SIZES})
    set(output ${PROJECT_BINARY_DIR}/data/icons/${size}x${size}/bspline-refine.png)
    add_custom_command(OUTPUT ${output}
                       COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/data/icons/${size}x${size}
                       COMMAND ${RSVG_CONVERT} --width=${size} --height=${size} --format=png
                               --output=${output} ${BSPLINE_ICON_SVG}
                       DEPENDS ${BSPLINE_ICON_SVG} VERBATIM)
    list(APPEND BSPLINE_ICONS ${output})
    install(FILES ${output} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()
  add_custom_target(icons ALL DEPENDS ${BSPLINE_ICONS})
endif()
install(FILES ${BSPLINE_ICON_SVG} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# The manual page and the Debian changelog are installed compressed the way Debian wants them:
# gzip at its best, without the name and time stamp, so that equal input gives equal bytes.
set(BSPLINE_COMPRESSED)
foreach(source data/bspline-refine.1 data/changelog)
  get_filename_component(name ${source} NAME)
  set(output ${PROJECT_BINARY_DIR}/data/${name}.gz)
  add_custom_command(OUTPUT ${output}
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/data
                     COMMAND gzip -9n -c ${PROJECT_SOURCE_DIR}/${source} > ${output}
                     DEPENDS ${PROJECT_SOURCE_DIR}/${source} VERBATIM)
  list(APPEND BSPLINE_COMPRESSED ${output})
endforeach()
add_custom_target(compressed_docs ALL DEPENDS ${BSPLINE_COMPRESSED})
install(FILES ${PROJECT_BINARY_DIR}/data/bspline-refine.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_SOURCE_DIR}/data/copyright ${PROJECT_BINARY_DIR}/data/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
# Lintian's notes that do not apply here, each with its reason.
install(FILES ${PROJECT_SOURCE_DIR}/data/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
        RENAME bspline-refine)

# The changelog's newest entry names the version being packaged.
file(STRINGS ${PROJECT_SOURCE_DIR}/data/changelog BSPLINE_CHANGELOG_TOP LIMIT_COUNT 1)
if(NOT BSPLINE_CHANGELOG_TOP MATCHES "^bspline-refine \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "data/changelog starts with '${BSPLINE_CHANGELOG_TOP}', not version ${PROJECT_VERSION}")
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME bspline-refine)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "interactive editor for quadratic B-spline curves")
set(CPACK_PACKAGE_DESCRIPTION
    "A small desktop editor for planar B-spline curves of degree 2. The user
clicks the control points onto an OpenGL canvas, drags them with the mouse
and applies uniform refinement, which replaces the control polygon by its
corner-cut polygon on a uniform knot vector. The curve is drawn by the GLU
NURBS renderer.")
set(CPACK_PACKAGE_CONTACT "bspline-refine maintainers <maintainers@users.noreply.c-seed-33958037.example>")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The packaging tool reads the libraries the binary links against; no versions are kept by hand.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The fixed layout is measured for a face of Arial's metrics; the editor picks Liberation Sans when the
# face it asks for is missing, and falls back to the default sans, too wide for some labels, without it.
# DejaVu gives the menu and the dialogs a sans face where only Liberation would be installed.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation2, fonts-dejavu-core")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# The build keeps debug information; the package ships the stripped program.
set(CPACK_STRIP_FILES ON)
include(CPack)
