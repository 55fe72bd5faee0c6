# Two checking builds, each switched on by one option.
#
# NORQUILL_SANITIZE: every target with AddressSanitizer and
# UndefinedBehaviorSanitizer; any finding stops the program with a report
# (use with CMAKE_BUILD_TYPE=Debug, as CI does).
#
# NORQUILL_ODR_CHECK: every program's link is followed by a link-time-
# optimisation pass over its objects with the one-definition-rule warnings
# as errors, so that two different definitions of one name in two
# translation units (a class, an inline function, an enum) fail the build
# instead of one of them silently winning at link time. It goes with any
# other option, NORQUILL_SANITIZE included.
option(NORQUILL_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(NORQUILL_ODR_CHECK "Check every link with -flto for one-definition-rule violations" OFF)

if(NORQUILL_SANITIZE)
  # -g1: line tables for the sanitizers' stack reports, without the
  # variables' debug information that makes a Debug build's objects and
  # links several times larger (CI builds this on two cores).
  set(nq_sanitize_flags -fsanitize=address,undefined -fno-sanitize-recover=undefined
                        -fno-omit-frame-pointer -g1)
  add_compile_options(${nq_sanitize_flags})
  add_link_options(${nq_sanitize_flags})
endif()

if(NORQUILL_ODR_CHECK)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    message(FATAL_ERROR "NORQUILL_ODR_CHECK needs GCC (its -Wodr runs at link time)")
  endif()
  # Every object carries GCC's intermediate code beside its machine code, so
  # the programs link from the machine code as usual (-fno-lto: they can be
  # tested as they are), and each link is followed by the check of
  # cmake/odr_link.sh over the same objects and libraries.
  add_compile_options(-flto -ffat-lto-objects -Wodr)
  add_link_options(-fno-lto)
  set(CMAKE_CXX_LINK_EXECUTABLE
      "<CMAKE_CXX_COMPILER> <FLAGS> <CMAKE_CXX_LINK_FLAGS> <LINK_FLAGS> <OBJECTS> -o <TARGET> <LINK_LIBRARIES>"
      "bash ${CMAKE_CURRENT_LIST_DIR}/odr_link.sh <CMAKE_CXX_COMPILER> ${CMAKE_BINARY_DIR} <TARGET> <OBJECTS> <LINK_LIBRARIES>")
endif()
