# AddressSanitizer and UndefinedBehaviorSanitizer for every target, tests and
# the program alike. Any report stops the process with an error, so a test run
# or an autoplay session fails on the first one.
option(CYCLONE_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)

if(CYCLONE_SANITIZE)
  set(cyclone_sanitize_flags -fsanitize=address,undefined -fno-sanitize-recover=all
                             -fno-omit-frame-pointer)
  add_compile_options(${cyclone_sanitize_flags})
  add_link_options(${cyclone_sanitize_flags})
endif()
