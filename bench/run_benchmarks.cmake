# A smoke run of the benchmark runner on a 10,000-line generated mission: checks that the
# programs and the runner work together; it times nothing and asserts no speed.
if(TOOLS_BUILD_TESTS)
  find_package(Python3 COMPONENTS Interpreter)
  find_program(LUA54 lua5.4)
  if(Python3_Interpreter_FOUND AND LUA54)
    enable_testing()
    add_test(NAME bench_runner_smoke
             COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/run_benchmarks.py
                     --bin $<TARGET_FILE_DIR:scan_bench> --lua ${LUA54} --smoke)
    set_tests_properties(bench_runner_smoke PROPERTIES
                         REQUIRED_FILES "$<TARGET_FILE:scan_bench>;$<TARGET_FILE:nvg_pass_bench>;$<TARGET_FILE:line_copy>")
  endif()
endif()
