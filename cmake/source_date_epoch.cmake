# NOCTURO_SOURCE_DATE_EPOCH: the moment a release build stamps into what it
# makes, so that the same commit gives the same bytes wherever and whenever
# it is built. SOURCE_DATE_EPOCH from the environment when given, otherwise
# the date of the commit checked out. The linker (the PE header's time stamp)
# and strip both read it from the environment.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(NOCTURO_SOURCE_DATE_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
else()
  execute_process(
    COMMAND git log -1 --format=%ct
    WORKING_DIRECTORY "${CMAKE_SOURCE_DIR}"
    OUTPUT_VARIABLE NOCTURO_SOURCE_DATE_EPOCH
    OUTPUT_STRIP_TRAILING_WHITESPACE
    ERROR_QUIET)
  # A new commit or checkout configures again, so that a build tree never
  # stamps the date of a commit it no longer builds.
  execute_process(
    COMMAND git rev-parse --absolute-git-dir
    WORKING_DIRECTORY "${CMAKE_SOURCE_DIR}"
    OUTPUT_VARIABLE git_dir
    OUTPUT_STRIP_TRAILING_WHITESPACE
    ERROR_QUIET)
  if(git_dir AND EXISTS "${git_dir}/logs/HEAD")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${git_dir}/logs/HEAD")
  endif()
endif()
if(NOT NOCTURO_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
  message(WARNING "Neither SOURCE_DATE_EPOCH nor a git commit: the exe and the package carry "
                  "the time of the build and differ from build to build.")
  set(NOCTURO_SOURCE_DATE_EPOCH "")
endif()
