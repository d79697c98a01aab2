# The protections Debian builds every package with (dpkg-buildflags with hardening=+all), set here
# so that `make run`, `make test` and `make package` build the same program wherever it is built:
# stack protector, fortified C library calls, stack-clash and control-flow protection, PIE and
# read-only relocations with immediate binding. The sanitizer build brings its own instrumentation
# and skips these; the fuzz targets are a project of their own and never see this file.
option(BSPLINE_HARDENING "Build with Debian's hardening flags" ON)

if(BSPLINE_HARDENING AND NOT BSPLINE_SANITIZE)
  include(CheckCXXCompilerFlag)
  include(CheckPIESupported)

  foreach(flag -fstack-protector-strong -fstack-clash-protection -fcf-protection)
    string(MAKE_C_IDENTIFIER "BSPLINE_HAS${flag}" has_flag)
    check_cxx_compiler_flag(${flag} ${has_flag})
    if(${has_flag})
      add_compile_options(${flag})
    endif()
  endforeach()
  add_compile_options(-Wformat -Werror=format-security)

  # Fortification only acts on optimised code and warns without it, so a Debug build goes
  # without. The undefine first makes ours the one in force even where the compiler or the
  # caller's CXXFLAGS already set a level.
  add_compile_options("$<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")

  check_pie_supported()
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  add_link_options(LINKER:-z,relro LINKER:-z,now)
endif()
