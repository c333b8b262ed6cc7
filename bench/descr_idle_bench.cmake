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
  # Like the tests, it keeps out of the user's home: fontconfig writes its caches where the
  # system has none.
  set(bench_home ${CMAKE_BINARY_DIR}/bench-home)
  file(MAKE_DIRECTORY ${bench_home}/.config/mission-tools)
  add_test(NAME descr_idle_bench_smoke COMMAND descr_idle_bench --seconds 0.1)
  set_tests_properties(descr_idle_bench_smoke PROPERTIES
                       PASS_REGULAR_EXPRESSION "text=emoji chars=1000 font='[^']+' cpu_s="
                       ENVIRONMENT "HOME=${bench_home};XDG_CONFIG_HOME=${bench_home}/.config;XDG_CACHE_HOME=${bench_home}/.cache;MISSION_TOOLS_LOCK_FOLDER=${bench_home}/.config/mission-tools")
endif()
