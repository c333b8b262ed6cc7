# A plain line copy of a text file: the floor the rules pass is measured against.
add_executable(line_copy ${CMAKE_CURRENT_LIST_DIR}/line_copy.cpp)
