# veldran_add_test(<name> LABELS <l>... SOURCES <s>... LIBS <l>... [GUI] [CUSTOM_MAIN] [TIMEOUT s] [LOCK r]
#                  [SHARES r])
# GUI tests link the wx test harness and its main (CUSTOM_MAIN: the sources bring
# one that calls RunGuiTests); others link gtest_main.
# Every test case runs in its own process (gtest_discover_tests), in a network
# namespace of its own where this machine lets the build make one (root);
# elsewhere tests that take a fixed port hold their LOCK instead. SHARES names
# what the test shares with others of its kind whatever network it has (the
# run's display, the build tree): one of them at a time holds it. Tests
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
  cmake_parse_arguments(T "GUI;CUSTOM_MAIN" "TIMEOUT;LOCK;SHARES" "LABELS;SOURCES;LIBS" ${ARGN})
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
  # One lock a test at most (the discovered tests' properties are flattened):
  # where there is no network of its own, its LOCK keeps apart also what it shares.
  if(VELDRAN_OWN_NETWORKS)
    set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR "${PROJECT_SOURCE_DIR}/tests/own-network")
    if(T_SHARES)
      list(APPEND props RESOURCE_LOCK "${T_SHARES}")
    endif()
  elseif(T_LOCK)
    list(APPEND props RESOURCE_LOCK "${T_LOCK}")
  elseif(T_SHARES)
    list(APPEND props RESOURCE_LOCK "${T_SHARES}")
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
