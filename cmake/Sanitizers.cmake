# A build under AddressSanitizer and UndefinedBehaviorSanitizer: every target, the tests included,
# is instrumented, and the first report ends the process, so that a test run cannot pass over one.
option(QUORRELIN_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)

if(QUORRELIN_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
