# Two checking builds, each switched on by one option.
#
# NORQUILL_SANITIZE: every target with AddressSanitizer and
# UndefinedBehaviorSanitizer; any finding stops the program with a report
# (use with CMAKE_BUILD_TYPE=Debug, as CI does).
#
# NORQUILL_ODR_CHECK: link-time optimisation with the one-definition-rule
# warnings as errors, so that two different definitions of one name in two
# translation units (a class, an inline function, an enum) fail the link
# instead of one of them silently winning.
option(NORQUILL_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(NORQUILL_ODR_CHECK "Link with -flto and one-definition-rule violations as errors" OFF)

if(NORQUILL_SANITIZE)
  set(nq_sanitize_flags -fsanitize=address,undefined -fno-sanitize-recover=undefined
                        -fno-omit-frame-pointer)
  add_compile_options(${nq_sanitize_flags})
  add_link_options(${nq_sanitize_flags})
endif()

if(NORQUILL_ODR_CHECK)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    message(FATAL_ERROR "NORQUILL_ODR_CHECK needs GCC (its -Wodr runs at link time)")
  endif()
  # CMake's own LTO switch also picks gcc-ar and gcc-ranlib for the static
  # libraries, which must keep the compiler's intermediate code.
  include(CheckIPOSupported)
  check_ipo_supported(RESULT nq_ipo_ok OUTPUT nq_ipo_output LANGUAGES CXX)
  if(NOT nq_ipo_ok)
    message(FATAL_ERROR "NORQUILL_ODR_CHECK: link-time optimisation unavailable: ${nq_ipo_output}")
  endif()
  # CMake adds -flto=auto to every compile and link.
  set(CMAKE_INTERPROCEDURAL_OPTIMIZATION ON)
  set(nq_odr_flags -Wodr -Werror=odr)
  add_compile_options(${nq_odr_flags})
  add_link_options(${nq_odr_flags})
endif()
