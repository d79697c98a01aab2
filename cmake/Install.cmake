# Install rules and the Debian package, so the editor lands in the desktop's menu like any program.
include(GNUInstallDirs)

install(TARGETS bspline-refine RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/data/bspline-refine.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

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
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# The build keeps debug information; the package ships the stripped program.
set(CPACK_STRIP_FILES ON)
include(CPack)
