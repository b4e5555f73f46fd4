# The release package of the Windows build: nocturo-<version>-win64.zip with
# the exe, the READMEs (English and Japanese) and the pictures they show, the
# version being project()'s (which also fills the exe's version block). After
# a build of the mingw64 preset:
#   cpack --config build/mingw64/CPackConfig.cmake -B build/package
# or, for the bare files:
#   cmake --install build/mingw64 --prefix DIR
# The exe is installed stripped either way: its symbols serve debugging in
# the build tree, not the user.
install(CODE "set(CMAKE_INSTALL_DO_STRIP TRUE)")
install(TARGETS nocturo RUNTIME DESTINATION .)
install(FILES README.md README.ja.md DESTINATION .)
install(DIRECTORY docs/ DESTINATION docs FILES_MATCHING PATTERN "*.png")

if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(NOCTURO_PACKAGE_SYSTEM win64)
else()
  set(NOCTURO_PACKAGE_SYSTEM win32)
endif()
set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME nocturo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME nocturo-${PROJECT_VERSION}-${NOCTURO_PACKAGE_SYSTEM})
set(CPACK_STRIP_FILES TRUE)
include(CPack)
