# A build under sanitizers, every target (the tests included) instrumented:
#   QUORRELIN_SANITIZE=ON (or address): AddressSanitizer and UndefinedBehaviorSanitizer; the first
#     report ends the process, so that a test run cannot pass over one;
#   QUORRELIN_SANITIZE=thread: ThreadSanitizer, for the reads that take two threads (the split read
#     and the read-ahead) and the cancels.
set(QUORRELIN_SANITIZE OFF CACHE STRING "Sanitizers to build with: OFF, ON or address, thread")
set_property(CACHE QUORRELIN_SANITIZE PROPERTY STRINGS OFF ON address thread)

if(QUORRELIN_SANITIZE STREQUAL "thread")
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
elseif(QUORRELIN_SANITIZE STREQUAL "address" OR QUORRELIN_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# The fuzz targets (tests/fuzz), built with clang's libFuzzer: every target is instrumented for
# coverage, AddressSanitizer and UndefinedBehaviorSanitizer, and the first report ends the run.
option(QUORRELIN_FUZZ "Build the libFuzzer targets (needs clang)" OFF)

if(QUORRELIN_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "QUORRELIN_FUZZ needs clang (e.g. -DCMAKE_CXX_COMPILER=clang++-14)")
  endif()
  if(QUORRELIN_SANITIZE)
    message(FATAL_ERROR "QUORRELIN_FUZZ brings its own sanitizers")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer -g)
  add_link_options(-fsanitize=address,undefined)
endif()
