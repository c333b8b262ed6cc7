# Embeds a version block into an executable as the ELF section ".appverinfo", which
# TAppVerInfo reads back from the file on disk. NAME picks platform/version/NAME.verinfo;
# a full path names a block file of its own.
find_program(OBJCOPY_EXE NAMES objcopy REQUIRED)
set(VERSION_BLOCK_DIR ${CMAKE_CURRENT_LIST_DIR}/version CACHE INTERNAL "")

function(target_version_block target name)
  if(IS_ABSOLUTE ${name})
    set(block ${name})
  else()
    set(block ${VERSION_BLOCK_DIR}/${name}.verinfo)
  endif()
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${OBJCOPY_EXE} --remove-section=.appverinfo
            --add-section .appverinfo=${block}
            --set-section-flags .appverinfo=noload,readonly
            $<TARGET_FILE:${target}>
    VERBATIM)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${block})
endfunction()
