# Run by delay_import.cmake (cmake -P): the delay-import library OUT of the
# DLL named DLL, for every function of its import library IMPORT_LIB. dlltool
# names the library's symbols after the path it is given: it runs in OUT's
# folder with bare file names, so that no build path reaches the exe.
# Arguments: NM, DLLTOOL, IMPORT_LIB, DLL, OUT, STDCALL (ON for i686).
execute_process(COMMAND ${NM} -g --defined-only ${IMPORT_LIB}
                OUTPUT_VARIABLE symbols RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${NM} ${IMPORT_LIB} failed")
endif()
# A function has its call thunk ("T Name", i686 "T _Name@8"); data exports
# have none and cannot be delay-loaded.
string(REGEX MATCHALL " T [^\n]+" thunks "${symbols}")
set(names)
foreach(thunk IN LISTS thunks)
  string(REGEX REPLACE "^ T " "" name "${thunk}")
  if(STDCALL)
    string(REGEX REPLACE "^_" "" name "${name}")
  endif()
  list(APPEND names "${name}")
endforeach()
list(REMOVE_DUPLICATES names)
list(SORT names)
if(NOT names)
  message(FATAL_ERROR "no functions in ${IMPORT_LIB}")
endif()
string(TOUPPER "${DLL}.dll" dll_name)
list(JOIN names "\n" exports)
get_filename_component(dir ${OUT} DIRECTORY)
get_filename_component(lib ${OUT} NAME)
file(MAKE_DIRECTORY ${dir})
set(def ${DLL}.def)
file(WRITE ${dir}/${def} "LIBRARY ${dll_name}\nEXPORTS\n${exports}\n")
set(kill_at)
if(STDCALL)
  set(kill_at --kill-at)
endif()
execute_process(COMMAND ${DLLTOOL} --input-def ${def} --dllname ${dll_name} ${kill_at}
                        --output-delaylib ${lib}
                WORKING_DIRECTORY ${dir} RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${DLLTOOL} --output-delaylib ${OUT} failed")
endif()
