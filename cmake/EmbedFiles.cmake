# veldran_embed_files(<target> <symbol-prefix> FILES <f>...) turns files into a
# generated source with one byte array each, plus a lookup table by base name.
function(veldran_embed_files target prefix)
  cmake_parse_arguments(E "" "" "FILES" ${ARGN})
  set(out_cpp "${CMAKE_CURRENT_BINARY_DIR}/${target}_embedded.cpp")
  add_custom_command(
    OUTPUT "${out_cpp}"
    COMMAND ${CMAKE_COMMAND} -DOUT=${out_cpp} -DPREFIX=${prefix} "-DFILES=${E_FILES}"
            -P "${CMAKE_SOURCE_DIR}/cmake/EmbedFilesScript.cmake"
    DEPENDS ${E_FILES} "${CMAKE_SOURCE_DIR}/cmake/EmbedFilesScript.cmake"
    VERBATIM)
  target_sources(${target} PRIVATE "${out_cpp}")
endfunction()
