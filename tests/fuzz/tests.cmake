# The fuzz runs as tests (label "fuzz"), where clang is installed: one
# fixture builds the targets with clang (tests/fuzz/build.sh), then each
# target runs for about 15 s from its committed seed corpus, with inputs
# up to 1 MB. The normal build does not depend on clang.
find_program(NORQUILL_CLANGXX NAMES clang++ clang++-14)
if(NOT NORQUILL_CLANGXX)
  message(STATUS "clang++ not found: the fuzz tests are not run")
  return()
endif()
set(NORQUILL_FUZZ_BUILD ${CMAKE_BINARY_DIR}/fuzz)
set(NORQUILL_FUZZ_SECONDS 15 CACHE STRING "How long each fuzz target runs in the tests")
# A fixed seed makes a test run repeat the same inputs, so a finding shows
# on every run until it is mended, not on one run in many; 0 draws a new
# seed each run (for longer runs by hand).
set(NORQUILL_FUZZ_SEED 1 CACHE STRING "libFuzzer seed of the fuzz tests (0: a new one each run)")
add_test(NAME fuzz.build
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/build.sh ${PROJECT_SOURCE_DIR} ${NORQUILL_FUZZ_BUILD})
set_tests_properties(fuzz.build PROPERTIES FIXTURES_SETUP fuzz_targets LABELS fuzz TIMEOUT 1200)
foreach(name number_text gbk ini_file calculation verdict elevation project_file schedule profile_csv)
  add_test(NAME fuzz.${name}
           COMMAND ${NORQUILL_FUZZ_BUILD}/tests/fuzz/fuzz_${name}
                   -max_total_time=${NORQUILL_FUZZ_SECONDS} -seed=${NORQUILL_FUZZ_SEED} -timeout=10 -rss_limit_mb=2048
                   -max_len=1048576
                   -print_final_stats=1 -artifact_prefix=${NORQUILL_FUZZ_BUILD}/artifacts/${name}-
                   ${NORQUILL_FUZZ_BUILD}/found/${name} ${CMAKE_CURRENT_LIST_DIR}/corpus/${name})
  set_tests_properties(fuzz.${name} PROPERTIES
    FIXTURES_REQUIRED fuzz_targets LABELS fuzz TIMEOUT 120
    ENVIRONMENT "ASAN_OPTIONS=detect_leaks=1:abort_on_error=1;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
endforeach()
