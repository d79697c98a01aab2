# BSPLINE_SANITIZE=ON builds every target of the project with AddressSanitizer and
# UndefinedBehaviorSanitizer. Any report ends the process, so that no finding scrolls past
# unnoticed; the frame pointer keeps the stacks in the reports readable.
option(BSPLINE_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)

if(BSPLINE_SANITIZE)
  set(BSPLINE_SANITIZE_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=all
                             -fno-omit-frame-pointer)
  add_compile_options(${BSPLINE_SANITIZE_FLAGS})
  add_link_options(${BSPLINE_SANITIZE_FLAGS})
endif()
