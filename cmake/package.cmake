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
#
# Beside the zip, package_zip fills in the package managers' manifests
# (packaging/scoop, packaging/winget) with the version and the hash of the
# zip it has just written: package/scoop/nocturo.json and
# package/winget/<version>/. Given a certificate, it signs the exe before
# the zip is made (so the zip and the manifests carry the signed exe);
# without one nothing is signed, and the bytes stay the commit's alone.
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

# There is no release host yet: the manifests name GitHub's release pattern,
# https://github.com/<owner/name>/releases/download/v<version>/<zip>, for
# this placeholder until a maintainer sets the real one.
set(NOCTURO_RELEASE_REPOSITORY "OWNER/nocturo" CACHE STRING
    "GitHub owner/name whose releases (tag v<version>) hold the package zip")

# Signing (README.md, "Signing a release"): all empty, nothing is signed.
set(NOCTURO_SIGN_CERT "" CACHE FILEPATH
    "Code-signing certificate with its chain (PEM or DER); empty: the exe is not signed")
set(NOCTURO_SIGN_KEY "" CACHE FILEPATH "The certificate's private key")
set(NOCTURO_SIGN_PASS_FILE "" CACHE FILEPATH "A file holding the key's passphrase, if it has one")
set(NOCTURO_SIGN_TIMESTAMP_URL "" CACHE STRING
    "The certificate authority's RFC 3161 time-stamp server")
set(nocturo_sign_commands)
if(NOCTURO_SIGN_CERT)
  if(NOT NOCTURO_SIGN_KEY)
    message(FATAL_ERROR "NOCTURO_SIGN_CERT is set: NOCTURO_SIGN_KEY names its private key.")
  endif()
  # A signature without a time stamp dies with the certificate: a release
  # always has one. A test signature is made with sign_exe.py --no-timestamp.
  if(NOT NOCTURO_SIGN_TIMESTAMP_URL)
    message(FATAL_ERROR "NOCTURO_SIGN_CERT is set: NOCTURO_SIGN_TIMESTAMP_URL names the "
                        "RFC 3161 server that time-stamps the signature.")
  endif()
  find_program(NOCTURO_OSSLSIGNCODE osslsigncode REQUIRED)
  set(nocturo_sign_pass)
  if(NOCTURO_SIGN_PASS_FILE)
    set(nocturo_sign_pass --pass-file ${NOCTURO_SIGN_PASS_FILE})
  endif()
  set(nocturo_sign_commands
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/sign_exe.py
            ${NOCTURO_PACKAGE_STAGE}/nocturo.exe
            --cert ${NOCTURO_SIGN_CERT} --key ${NOCTURO_SIGN_KEY}
            ${nocturo_sign_pass}
            --timestamp-url ${NOCTURO_SIGN_TIMESTAMP_URL}
            --url https://github.com/${NOCTURO_RELEASE_REPOSITORY}
            --osslsigncode ${NOCTURO_OSSLSIGNCODE})
endif()

add_custom_target(package_zip
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${NOCTURO_PACKAGE_STAGE}
  COMMAND ${CMAKE_COMMAND} --install ${CMAKE_BINARY_DIR} --prefix ${NOCTURO_PACKAGE_STAGE}
  ${nocturo_sign_commands}
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/make_zip.py
          ${NOCTURO_PACKAGE_STAGE} ${NOCTURO_PACKAGE_ZIP} ${NOCTURO_ZIP_TIME}
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/fill_manifests.py
          ${CMAKE_SOURCE_DIR}/packaging ${NOCTURO_PACKAGE_ZIP} ${PROJECT_VERSION}
          ${NOCTURO_RELEASE_REPOSITORY} ${NOCTURO_ZIP_TIME} ${NOCTURO_PACKAGE_DIR}
  COMMENT "Packing ${NOCTURO_PACKAGE_ZIP} and filling in its manifests"
  VERBATIM)
add_dependencies(package_zip nocturo)
