# kivo_add_tests(<folder> LIBS <libs...> [LABEL <label>] [MAIN <target>]
#                [PREFIX <prefix>] [NO_TSAN <test names...>] [XVFB <test names...>]
#                [DESKTOP <test names...>] [SERIAL <test names...>])
#
# Every <folder>/tests/*_test.cpp becomes its own test program, discovered by
# CTest. The label is `unit` unless given; a file named *_service_test.cpp is
# labelled `service` (it starts a fake under testing/fakes) and *_gui_test.cpp
# `gui`. Programs link GTest's main unless MAIN names another main library.
# scripts/test runs every test under ThreadSanitizer too, except the programs
# named under NO_TSAN: their label gets the suffix `-notsan` (say why where
# you name them). Tests named under XVFB run on a virtual X display of their
# own (scripts/xvfb-test), those under DESKTOP on one with a window manager
# (scripts/xvfb-desktop-test). Programs named under SERIAL are whole-system
# runs of several processes whose deadlines a fully loaded machine could miss:
# each takes a third of the machine's cores from CTest's count (`ctest -j` the
# core count, as scripts/test runs it), so at most three run at once, with few
# others beside them. They start first: much of their time is spent waiting
# on their clients and services, which the short tests fill.
include(GoogleTest)

cmake_host_system_information(RESULT kivo_host_cores QUERY NUMBER_OF_LOGICAL_CORES)
math(EXPR kivo_whole_system_cores "(${kivo_host_cores} + 2) / 3")
if(kivo_whole_system_cores LESS 1)
  set(kivo_whole_system_cores 1)
endif()

# gtest_discover_tests(<target> ...) for a program that reports the tests of
# a suite whose SetUpTestSuite failed as failed, not as skipped
# (testing/gtest_fixture_aware_printer.cpp).
function(kivo_discover_tests target)
  target_link_libraries(${target} PRIVATE kivo_gtest_printer)
  gtest_discover_tests(${target} ${ARGN})
endfunction()

function(kivo_add_tests folder)
  if(NOT KIVO_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "LABEL;MAIN;PREFIX" "LIBS;NO_TSAN;XVFB;DESKTOP;SERIAL" ${ARGN})
  if(NOT ARG_LABEL)
    set(ARG_LABEL unit)
  endif()
  if(NOT ARG_MAIN)
    set(ARG_MAIN GTest::gtest_main)
  endif()
  if(NOT ARG_PREFIX)
    get_filename_component(ARG_PREFIX ${folder} NAME)
  endif()
  file(GLOB test_sources CONFIGURE_DEPENDS ${folder}/tests/*_test.cpp)
  foreach(source IN LISTS test_sources)
    get_filename_component(name ${source} NAME_WE)
    set(target ${ARG_PREFIX}_${name})
    add_executable(${target} ${source})
    target_link_libraries(${target} PRIVATE ${ARG_LIBS} ${ARG_MAIN} GTest::gtest GTest::gmock
                          Threads::Threads)
    set(label ${ARG_LABEL})
    if(name MATCHES "_service_test$")
      set(label service)
    elseif(name MATCHES "_gui_test$")
      set(label gui)
    endif()
    if(name IN_LIST ARG_NO_TSAN)
      # One label that both `-L <label>` and `-LE notsan` match: CMake 3.25
      # keeps only the first entry of a label list passed through discovery.
      set(label "${label}-notsan")
    endif()
    if(name IN_LIST ARG_XVFB)
      set_target_properties(${target} PROPERTIES
        CROSSCOMPILING_EMULATOR ${PROJECT_SOURCE_DIR}/scripts/xvfb-test)
    elseif(name IN_LIST ARG_DESKTOP)
      set_target_properties(${target} PROPERTIES
        CROSSCOMPILING_EMULATOR ${PROJECT_SOURCE_DIR}/scripts/xvfb-desktop-test)
    endif()
    set(cores 1)
    set(cost 0)
    if(name IN_LIST ARG_SERIAL)
      set(cores ${kivo_whole_system_cores})
      set(cost 1000)
    endif()
    set_target_properties(${target} PROPERTIES KIVO_TEST_LABEL "${label}")
    kivo_discover_tests(${target}
      DISCOVERY_TIMEOUT 60
      PROPERTIES LABELS "${label}" TIMEOUT 300 PROCESSORS ${cores} COST ${cost}
      WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  endforeach()
endfunction()

# kivo_label_tests(<target> <label> <regex>...)
#
# Gives the discovered tests of <target> (a program of kivo_add_tests, in the
# same folder, after that call) whose names match one of the regular
# expressions the label <label> beside their own, so that `ctest -L <label>`
# runs a set of tests across programs. Discovery keeps only one label, so the
# second is set by a script that CTest reads after the discovered tests.
function(kivo_label_tests target label)
  if(NOT TARGET ${target})
    return()
  endif()
  get_target_property(own ${target} KIVO_TEST_LABEL)
  list(JOIN ARGN "|" pattern)
  # One script per call: a target labelled by two calls keeps both.
  string(MD5 call "${pattern}")
  set(script "${CMAKE_CURRENT_BINARY_DIR}/${target}_${label}_${call}_label.cmake")
  file(WRITE "${script}"
    "foreach(test IN LISTS ${target}_TESTS)\n"
    "  if(test MATCHES [==[${pattern}]==])\n"
    "    set_tests_properties(\"\${test}\" PROPERTIES LABELS \"${own};${label}\")\n"
    "  endif()\n"
    "endforeach()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${script}")
endfunction()
