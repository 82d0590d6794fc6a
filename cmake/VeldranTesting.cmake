# veldran_add_test(<name> LABELS <l>... SOURCES <s>... LIBS <l>... [GUI] [OWN_DISPLAY] [CUSTOM_MAIN] [TIMEOUT s]
#                  [LOCK r])
# GUI tests link the wx test harness and its main (CUSTOM_MAIN: the sources bring
# one that calls RunGuiTests); others link gtest_main.
# Every test case runs in its own process (gtest_discover_tests); one that
# starts no X server of its own (GUI tests and OWN_DISPLAY ones do) runs in a
# network namespace of its own where this machine lets the build make one
# (root). An X server in a namespace of its own finds every display number's
# abstract socket free and takes over the socket file of another server
# holding that number.
# Tests that share something with others of their kind hold their LOCK. Tests
# labelled "threads" also make up the target thread_tests, which the
# thread-sanitizer build runs; those labelled "unit" or "gui" the target
# sanitized_tests, which the address-sanitizer build runs.
execute_process(COMMAND unshare --net true RESULT_VARIABLE _veldran_unshare OUTPUT_QUIET ERROR_QUIET)
if(_veldran_unshare EQUAL 0)
  set(VELDRAN_OWN_NETWORKS ON)
else()
  set(VELDRAN_OWN_NETWORKS OFF)
endif()

function(veldran_add_test name)
  cmake_parse_arguments(T "GUI;OWN_DISPLAY;CUSTOM_MAIN" "TIMEOUT;LOCK" "LABELS;SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  if(T_GUI)
    target_link_libraries(${name} PRIVATE veldran_gui_testing ${T_LIBS})
    if(NOT T_CUSTOM_MAIN)
      target_link_libraries(${name} PRIVATE veldran_gui_test_main)
    endif()
  else()
    target_link_libraries(${name} PRIVATE ${T_LIBS} veldran_test_support GTest::gtest_main)
  endif()
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  # gtest_discover_tests flattens a property's list, so a second label would
  # become a property name: the first goes with the discovery, all of them are
  # set again once ctest knows the discovered names.
  list(GET T_LABELS 0 first_label)
  set(props LABELS "${first_label}" TIMEOUT ${T_TIMEOUT})
  if(VELDRAN_OWN_NETWORKS AND NOT T_GUI AND NOT T_OWN_DISPLAY)
    set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR "${PROJECT_SOURCE_DIR}/tests/own-network")
  endif()
  # The tests that run the whole program (on the run's display, where a test
  # finds its window by name; a demo that builds the tree first) still take
  # their turn: a network of their own does not part what else they share.
  if(T_LOCK)
    list(APPEND props RESOURCE_LOCK "${T_LOCK}")
  endif()
  if(VELDRAN_SANITIZER_ENVIRONMENT)
    list(APPEND props ENVIRONMENT "${VELDRAN_SANITIZER_ENVIRONMENT}")
  endif()
  if("threads" IN_LIST T_LABELS)
    set_property(GLOBAL APPEND PROPERTY VELDRAN_THREAD_TESTS ${name})
  endif()
  if("unit" IN_LIST T_LABELS OR "gui" IN_LIST T_LABELS)
    set_property(GLOBAL APPEND PROPERTY VELDRAN_SANITIZED_TESTS ${name})
  endif()
  gtest_discover_tests(${name}
    WORKING_DIRECTORY "${CMAKE_BINARY_DIR}"
    DISCOVERY_TIMEOUT 60
    PROPERTIES ${props})
  list(LENGTH T_LABELS label_count)
  if(label_count GREATER 1)
    set(label_file "${CMAKE_CURRENT_BINARY_DIR}/${name}_labels.cmake")
    file(WRITE "${label_file}"
      "if(${name}_TESTS)\n  set_tests_properties(\${${name}_TESTS} PROPERTIES LABELS \"${T_LABELS}\")\nendif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${label_file}")
  endif()
endfunction()
