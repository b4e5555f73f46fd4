# The settings file's layer: its sources, for the library (src/CMakeLists.txt)
# and for the fuzz targets (fuzz/CMakeLists.txt), which take the same list.
set(NOCTURO_SETTINGS_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/ini_values.cpp
  ${CMAKE_CURRENT_LIST_DIR}/file_encoding.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ini_file.cpp
  ${CMAKE_CURRENT_LIST_DIR}/settings_file.cpp
  ${CMAKE_CURRENT_LIST_DIR}/defaults.cpp
)
