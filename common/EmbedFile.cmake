# embed_file(<name> <input> <var>): a C++ source <name>.cpp in the current binary folder that
# defines <name>Data() and <name>Size() (declared in <name>.h) over the bytes of <input>, made
# again whenever <input> changes; <var> is set to its path. Both programs build their About
# picture in this way.
if(CMAKE_SCRIPT_MODE_FILE)
  # The build step: writes OUTPUT from INPUT for NAME.
  file(READ "${INPUT}" hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(LENGTH "${hex}" hexlen)
  math(EXPR size "${hexlen} / 2")
  file(WRITE "${OUTPUT}" "// Generated from ${INPUT}.\n#include \"${NAME}.h\"\n"
    "namespace {\nconst unsigned char kData[] = {${bytes}};\n}\n"
    "const unsigned char* ${NAME}Data() { return kData; }\n"
    "size_t ${NAME}Size() { return ${size}; }\n")
  return()
endif()

function(embed_file name input var)
  set(output ${CMAKE_CURRENT_BINARY_DIR}/${name}.cpp)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DNAME=${name} -DINPUT=${input} -DOUTPUT=${output}
            -P ${CMAKE_CURRENT_FUNCTION_LIST_FILE}
    DEPENDS ${input} ${CMAKE_CURRENT_FUNCTION_LIST_FILE}
    VERBATIM)
  set(${var} ${output} PARENT_SCOPE)
endfunction()
