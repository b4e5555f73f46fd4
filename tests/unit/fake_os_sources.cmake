# The recording OS port's sources, for the unit tests (tests/unit/CMakeLists.txt)
# and for the fuzz targets (fuzz/CMakeLists.txt), which take the same list.
set(NOCTURO_FAKE_OS_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/fake_os.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fake_os_files.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fake_os_code_pages.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fake_os_text_forms.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fake_os_tray.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fake_os_windows.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fake_os_conditions.cpp
)
