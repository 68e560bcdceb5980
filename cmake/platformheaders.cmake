# Platform headers (SDL, GL, EGL, epoxy, sockets and name resolution) belong to the platform layer
# in engine/platform/. Their system include folders are visible to every file, so the build checks
# the sources itself: an include of one elsewhere fails the build with its file and line.
# Run as a script: cmake -DQM_ROOT=<source root> -DQM_STAMP=<file> -P platformheaders.cmake <folder>...
# (the folders relative to the root); the stamp is written when every file passes.

set(pattern
  "^[ \t]*#[ \t]*include[ \t]*[<\"](SDL[^/]*\\.h|SDL2/|epoxy/|GL/|GLES[0-9]*/|EGL/|KHR/|sys/socket\\.h|netinet/|arpa/|netdb\\.h|ifaddrs\\.h|net/if\\.h)")

include(${CMAKE_CURRENT_LIST_DIR}/sourcecheck.cmake)
qm_matching_lines("${pattern}" "" offenders)
if(offenders)
  list(JOIN offenders "\n" text)
  message(FATAL_ERROR "Platform headers outside engine/platform/ (only the platform layer may include them):\n${text}")
endif()
file(TOUCH ${QM_STAMP})
