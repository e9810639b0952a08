# Writes the CTest file of the GUI tests: one test per suite, each run by one process on one Xvfb
# server (a server and the toolkit cost more to start than most cases take to run).
# Called after each build of the GUI test program with TEST_EXECUTABLE, XVFB_RUN and CTEST_FILE.
execute_process(COMMAND "${TEST_EXECUTABLE}" --gtest_list_tests
                OUTPUT_VARIABLE listing RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cannot list the GUI tests: ${result}")
endif()
string(REPLACE "\n" ";" lines "${listing}")
set(content "")
foreach(line IN LISTS lines)
  # A suite's line starts in the first column: "Suite." or "Prefix/Suite/0.  # TypeParam = ...".
  if(line MATCHES "^([A-Za-z0-9_/]+)\\.")
    set(suite "${CMAKE_MATCH_1}")
    if(suite MATCHES "^EveryWindow")
      # The windows are checked on the smallest screen the program accepts and on a common one.
      foreach(screen IN ITEMS 1024x600 1920x1080)
        string(APPEND content
          "add_test([=[${suite}_${screen}]=] [=[${XVFB_RUN}]=] -a -s [=[-screen 0 ${screen}x24]=] "
          "[=[${TEST_EXECUTABLE}]=] [=[--gtest_filter=${suite}.*]=])\n"
          "set_tests_properties([=[${suite}_${screen}]=] PROPERTIES TIMEOUT 600)\n")
      endforeach()
      continue()
    endif()
    string(APPEND content
      "add_test([=[${suite}]=] [=[${XVFB_RUN}]=] -a -s [=[-screen 0 1920x1080x24]=] "
      "[=[${TEST_EXECUTABLE}]=] [=[--gtest_filter=${suite}.*]=])\n"
      "set_tests_properties([=[${suite}]=] PROPERTIES TIMEOUT 600)\n")
  endif()
endforeach()
file(WRITE "${CTEST_FILE}" "${content}")
