# A build under AddressSanitizer and UndefinedBehaviorSanitizer: every target, the tests included,
# is instrumented, and the first report ends the process, so that a test run cannot pass over one.
option(QUORRELIN_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)

if(QUORRELIN_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# A build under ThreadSanitizer, for the reads that take two threads: the split read and the
# read-ahead. Also a Debug build of its own; it cannot be combined with the one above.
option(QUORRELIN_TSAN "Build with ThreadSanitizer" OFF)

if(QUORRELIN_TSAN)
  if(QUORRELIN_SANITIZE)
    message(FATAL_ERROR "QUORRELIN_TSAN and QUORRELIN_SANITIZE exclude each other")
  endif()
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()

# The fuzz targets (tests/fuzz), built with clang's libFuzzer: every target is instrumented for
# coverage, AddressSanitizer and UndefinedBehaviorSanitizer, and the first report ends the run.
option(QUORRELIN_FUZZ "Build the libFuzzer targets (needs clang)" OFF)

if(QUORRELIN_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "QUORRELIN_FUZZ needs clang (e.g. -DCMAKE_CXX_COMPILER=clang++-14)")
  endif()
  if(QUORRELIN_SANITIZE OR QUORRELIN_TSAN)
    message(FATAL_ERROR "QUORRELIN_FUZZ brings its own sanitizers")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer -g)
  add_link_options(-fsanitize=address,undefined)
endif()
