# Measuring and drawing log lines through the desktop backend's text drawing, timed.
find_package(FLTK REQUIRED)
add_executable(text_width_bench ${CMAKE_CURRENT_LIST_DIR}/text_width_bench.cpp)
target_link_libraries(text_width_bench PRIVATE platform_fltk ${FLTK_LIBRARIES})
target_include_directories(text_width_bench SYSTEM PRIVATE ${FLTK_INCLUDE_DIR})
