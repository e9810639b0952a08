# Writes the CTest file of the GUI tests: one test per suite, each run by one process on one Xvfb
# server (a server and the toolkit cost more to start than most cases take to run).
# Called after each build of the GUI test program with TEST_EXECUTABLE, DISPLAY_RUNNER (a server of the
# suite's own, tests/run-on-own-display.sh) and CTEST_FILE.
execute_process(COMMAND "${TEST_EXECUTABLE}" --gtest_list_tests
                OUTPUT_VARIABLE listing RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cannot list the GUI tests: ${result}")
endif()
string(REPLACE "\n" ";" lines "${listing}")
set(content "")
set(suite "")
# Every suite runs on the smallest screen the program accepts, on the screen a plain Xvfb gives and
# on a common one: a case whose answer depends on the screen (a list's scroll bar, a header laid out
# flat or compacted, the largest General font size) fails here by name.
set(screens 1024x600 1280x1024 1920x1080)
foreach(line IN LISTS lines)
  # A suite's line starts in the first column: "Suite." or "Prefix/Suite/0.  # TypeParam = ...";
  # its cases follow, indented: "  Case" or "  Case/0  # GetParam() = ...".
  if(line MATCHES "^([A-Za-z0-9_/]+)\\.")
    set(suite "${CMAKE_MATCH_1}")
    if(NOT suite MATCHES "^EveryWindow")
      foreach(screen IN LISTS screens)
        string(APPEND content
          "add_test([=[${suite}_${screen}]=] sh [=[${DISPLAY_RUNNER}]=] [=[${screen}x24]=] "
          "[=[${TEST_EXECUTABLE}]=] [=[--gtest_filter=${suite}.*]=])\n"
          "set_tests_properties([=[${suite}_${screen}]=] PROPERTIES TIMEOUT 600)\n")
      endforeach()
    endif()
  elseif(suite MATCHES "^EveryWindow" AND line MATCHES "^  ([A-Za-z0-9_/]+)")
    # Each of these cases opens every window of the program: one test each, so that they run side
    # by side and a slow machine's time limit counts one case, not the whole suite.
    set(case "${CMAKE_MATCH_1}")
    foreach(screen IN LISTS screens)
      string(APPEND content
        "add_test([=[${suite}.${case}_${screen}]=] sh [=[${DISPLAY_RUNNER}]=] [=[${screen}x24]=] "
        "[=[${TEST_EXECUTABLE}]=] [=[--gtest_filter=${suite}.${case}]=])\n"
        "set_tests_properties([=[${suite}.${case}_${screen}]=] PROPERTIES TIMEOUT 600)\n")
    endforeach()
  endif()
endforeach()
file(WRITE "${CTEST_FILE}" "${content}")
