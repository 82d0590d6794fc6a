# Imported targets per wxWidgets library, so GUI-free layers link wxBase/wxNet only.
find_program(WX_CONFIG wx-config REQUIRED)
execute_process(COMMAND ${WX_CONFIG} --cxxflags OUTPUT_VARIABLE _wx_cxxflags OUTPUT_STRIP_TRAILING_WHITESPACE)
separate_arguments(_wx_cxxflags UNIX_COMMAND "${_wx_cxxflags}")

function(_veldran_wx_target name libs)
  execute_process(COMMAND ${WX_CONFIG} --libs ${libs} OUTPUT_VARIABLE _l OUTPUT_STRIP_TRAILING_WHITESPACE)
  separate_arguments(_l UNIX_COMMAND "${_l}")
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  target_compile_options(${name} INTERFACE ${_wx_cxxflags})
  target_link_libraries(${name} INTERFACE ${_l})
endfunction()

_veldran_wx_target(wx::base base)
_veldran_wx_target(wx::net net,base)
_veldran_wx_target(wx::gui core,adv,net,base)
