# Delay-loaded system DLLs: nocturo_delay_import(<target> <dll>...) links the
# target against an import library of each DLL (user32, ...) whose functions
# load the DLL at their first call, through the helper of the mingw-w64
# runtime and the program's hook (src/platform/win32/delay_load_hook.cpp),
# instead of the loader loading it with the exe. The libraries are made from
# the toolchain's own import libraries: every function of lib<dll>.a, so a
# new call needs no change here.
#
# dlltool's call thunks keep the integer argument registers only (rcx, rdx,
# r8, r9), not xmm0 to xmm3: a function that takes a float or double must not
# be delay-loaded (none of user32, gdi32 and advapi32 that the program calls
# does).
set(NOCTURO_DELAY_IMPORT_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/make_delay_import_lib.cmake)

function(nocturo_delay_import target)
  if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    set(stdcall ON)  # i686: decorated names (Name@8), imported undecorated
  else()
    set(stdcall OFF)
  endif()
  set(libs)
  foreach(dll IN LISTS ARGN)
    find_library(NOCTURO_IMPORT_LIB_${dll} NAMES lib${dll}.a REQUIRED NO_CACHE)
    set(lib ${CMAKE_CURRENT_BINARY_DIR}/delay_import/lib${dll}_delay.a)
    add_custom_command(OUTPUT ${lib}
      COMMAND ${CMAKE_COMMAND} -DNM=${CMAKE_NM} -DDLLTOOL=${CMAKE_DLLTOOL}
              -DIMPORT_LIB=${NOCTURO_IMPORT_LIB_${dll}} -DDLL=${dll} -DOUT=${lib}
              -DSTDCALL=${stdcall} -P ${NOCTURO_DELAY_IMPORT_SCRIPT}
      DEPENDS ${NOCTURO_IMPORT_LIB_${dll}} ${NOCTURO_DELAY_IMPORT_SCRIPT}
      COMMENT "Delay-import library of ${dll}.dll"
      VERBATIM)
    list(APPEND libs ${lib})
  endforeach()
  add_custom_target(${target}_delay_imports DEPENDS ${libs})
  add_dependencies(${target} ${target}_delay_imports)
  target_link_libraries(${target} PRIVATE ${libs})
endfunction()
