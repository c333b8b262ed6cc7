# The NVG rules pass and one whole Quenwick run over an archive, timed.
add_executable(nvg_bench ${CMAKE_CURRENT_LIST_DIR}/nvg_bench.cpp)
target_link_libraries(nvg_bench PRIVATE quenwick_core)
