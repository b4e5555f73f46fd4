# The release package of the Windows build: nocturo-<version>-win64.zip with
# the exe, the READMEs (English and Japanese) and the pictures they show, and
# beside it nocturo-<version>-win64.zip.sha256 for `sha256sum -c`; the version
# is project()'s (which also fills the exe's version block). After a build of
# the mingw64 preset:
#   cmake --build --preset mingw64 --target package_zip
# makes both in build/mingw64/package/, or, for the bare files:
#   cmake --install build/mingw64 --prefix DIR
# The same commit gives the same bytes in any folder at any time
# (scripts/check-reproducible.sh builds it twice and compares): the exe
# carries the commit's date (source_date_epoch.cmake) and no path, and the
# zip is written by make_zip.py with its entries sorted, dated the same and
# with fixed modes. The exe is installed stripped either way: its symbols
# serve debugging in the build tree, not the user.
find_package(Python3 REQUIRED COMPONENTS Interpreter)

# strip stamps the PE header anew; with the commit's date it keeps the exe's.
if(NOCTURO_SOURCE_DATE_EPOCH)
  install(CODE "set(ENV{SOURCE_DATE_EPOCH} ${NOCTURO_SOURCE_DATE_EPOCH})")
endif()
install(CODE "set(CMAKE_INSTALL_DO_STRIP TRUE)")
install(TARGETS nocturo RUNTIME DESTINATION .)
install(FILES README.md README.ja.md DESTINATION .)
install(DIRECTORY docs/ DESTINATION docs FILES_MATCHING PATTERN "*.png")

if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(NOCTURO_PACKAGE_SYSTEM win64)
else()
  set(NOCTURO_PACKAGE_SYSTEM win32)
endif()
set(NOCTURO_PACKAGE_DIR ${CMAKE_BINARY_DIR}/package)
set(NOCTURO_PACKAGE_STAGE ${NOCTURO_PACKAGE_DIR}/stage)
set(NOCTURO_PACKAGE_ZIP
    ${NOCTURO_PACKAGE_DIR}/nocturo-${PROJECT_VERSION}-${NOCTURO_PACKAGE_SYSTEM}.zip)
set(NOCTURO_ZIP_TIME ${NOCTURO_SOURCE_DATE_EPOCH})
if(NOT NOCTURO_ZIP_TIME)
  string(TIMESTAMP NOCTURO_ZIP_TIME "%s" UTC)
endif()
add_custom_target(package_zip
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${NOCTURO_PACKAGE_STAGE}
  COMMAND ${CMAKE_COMMAND} --install ${CMAKE_BINARY_DIR} --prefix ${NOCTURO_PACKAGE_STAGE}
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/make_zip.py
          ${NOCTURO_PACKAGE_STAGE} ${NOCTURO_PACKAGE_ZIP} ${NOCTURO_ZIP_TIME}
  COMMENT "Packing ${NOCTURO_PACKAGE_ZIP}"
  VERBATIM)
add_dependencies(package_zip nocturo)
