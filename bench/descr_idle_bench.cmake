# The CPU the open Mission Descriptions window costs while nothing changes, on a private Xvfb.
find_package(FLTK REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(BENCH_FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
add_executable(descr_idle_bench ${CMAKE_CURRENT_LIST_DIR}/descr_idle_bench.cpp)
target_include_directories(descr_idle_bench SYSTEM PRIVATE ${FLTK_INCLUDE_DIR})
target_link_libraries(descr_idle_bench PRIVATE talvora_core platform_fltk ${FLTK_LIBRARIES}
                      PkgConfig::BENCH_FONTCONFIG)
target_version_block(descr_idle_bench talvora)
# A smoke run: the bench starts its server, shows the window and prints every text; it
# asserts no figure.
if(TOOLS_BUILD_TESTS)
  enable_testing()
  add_test(NAME descr_idle_bench_smoke COMMAND descr_idle_bench --seconds 0.1)
  set_tests_properties(descr_idle_bench_smoke PROPERTIES
                       PASS_REGULAR_EXPRESSION "text=emoji chars=1000 font='[^']+' cpu_s=")
endif()
