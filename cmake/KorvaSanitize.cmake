# KORVA_SANITIZE: sanitizers the whole tree is built with, comma-separated, as the compiler
# names them (`address,undefined`). `KORVA_SANITIZE=address,undefined ./run test` sets it in
# a build folder of its own. Any finding ends the program with an error, so a test with a
# finding fails; the tests run with the options below.
set(KORVA_SANITIZE "" CACHE STRING "Sanitizers to build with, comma-separated (for example address,undefined)")
set(KORVA_SANITIZER_ENVIRONMENT "")
if(KORVA_SANITIZE)
  add_compile_options(-fsanitize=${KORVA_SANITIZE} -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_link_options(-fsanitize=${KORVA_SANITIZE})
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # GCC's flow analysis loses track of std::variant storage once the sanitizers
    # instrument it and warns about Qt's own members; the plain build keeps the warning.
    add_compile_options(-Wno-maybe-uninitialized)
  endif()
  # Locals used after their function returned (a callback holding references into a test
  # that has ended) are reported too, and leaks at exit.
  set(KORVA_SANITIZER_ENVIRONMENT
    "ASAN_OPTIONS=detect_stack_use_after_return=1:detect_leaks=1:check_initialization_order=1:strict_init_order=1"
    "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
endif()
