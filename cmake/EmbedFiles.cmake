# veldran_embed_files(<target> <prefix> FILES <f>...) compiles the files into <target>.
# The generated header "<target>_embedded.h", on the target's own include path, declares
#   struct <prefix>Entry { const char* name; const std::uint8_t* data; std::size_t size; };
#   extern const <prefix>Entry <prefix>Table[];   // one per file, by base name, in FILES order
#   extern const std::size_t <prefix>Count;
function(veldran_embed_files target prefix)
  cmake_parse_arguments(E "" "" "FILES" ${ARGN})
  set(dir "${CMAKE_CURRENT_BINARY_DIR}/${target}_embedded")
  set(out_cpp "${dir}/${target}_embedded.cpp")
  set(out_h "${dir}/${target}_embedded.h")
  # A list would be split into several arguments on its way to the script.
  string(REPLACE ";" "|" files_arg "${E_FILES}")
  add_custom_command(
    OUTPUT "${out_cpp}" "${out_h}"
    COMMAND ${CMAKE_COMMAND} -DOUT_CPP=${out_cpp} -DOUT_H=${out_h} -DHEADER=${target}_embedded.h
            -DPREFIX=${prefix} -DFILES=${files_arg}
            -P "${CMAKE_SOURCE_DIR}/cmake/EmbedFilesScript.cmake"
    DEPENDS ${E_FILES} "${CMAKE_SOURCE_DIR}/cmake/EmbedFilesScript.cmake"
    COMMENT "Embedding ${prefix} files into ${target}"
    VERBATIM)
  target_sources(${target} PRIVATE "${out_cpp}" "${out_h}")
  target_include_directories(${target} PRIVATE "${dir}")
endfunction()
