# The NVG rules pass on an extracted mission text, from reading to writing, timed.
add_executable(nvg_pass_bench ${CMAKE_CURRENT_LIST_DIR}/nvg_pass_bench.cpp)
target_link_libraries(nvg_pass_bench PRIVATE quenwick_core)
