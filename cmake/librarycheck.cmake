# The library check, run by every build (target qm_library_check): it fails the build when
# - a source includes a header of a library its own library does not link (libraryincludes.cmake),
#   unless libraryexceptions.cmake lists it;
# - a library compiles a file outside its folders that libraryexceptions.cmake does not list, or
#   the declared folders or the exceptions no longer match the build (librarysources.cmake);
# - a library reaches itself through its links (links go one way: no cycle);
# - the README's library map differs from the build's link lists (libraryreadme.cmake).
# Reads the map that cmake/librarymap.cmake writes at configure time.
# Run as a script: cmake -DQM_ROOT=<source root> -DQM_MAP=<map file> -DQM_STAMP=<file>
#   [-DQM_FOLDERS=<file>] [-DQM_EXCEPTIONS=<file>] [-DQM_README=<file>] -P librarycheck.cmake
# (the lists default to those in the root's cmake/, the README to the root's); the stamp is
# written when everything passes. With -DQM_WRITE_README=ON it writes the README's map instead.

cmake_minimum_required(VERSION 3.25)
if(NOT QM_FOLDERS)
  set(QM_FOLDERS ${QM_ROOT}/cmake/libraryfolders.cmake)
endif()
if(NOT QM_EXCEPTIONS)
  set(QM_EXCEPTIONS ${QM_ROOT}/cmake/libraryexceptions.cmake)
endif()
if(NOT QM_README)
  set(QM_README ${QM_ROOT}/README.md)
endif()

include(${QM_MAP})

# qm_library_folder(library [folder ...]): the library's own folders, relative to the root.
macro(qm_library_folder library)
  list(APPEND QM_DECLARED_LIBRARIES ${library})
  set(QM_FOLDERS_${library} ${ARGN})
endmacro()

# qm_library_exception(library reason entry ...): files that the library compiles from outside its
# folders (a path), or all it compiles of a folder (a path ending in "/"), and why.
macro(qm_library_exception library reason)
  if("${ARGN}" STREQUAL "" OR "${reason}" MATCHES "^[^ ]+$")
    message(FATAL_ERROR "${QM_EXCEPTIONS}: an exception of ${library} needs a reason and its files")
  endif()
  list(APPEND QM_EXCEPTION_LIBRARIES ${library})
  list(APPEND QM_EXCEPTIONS_${library} ${ARGN})
endmacro()

# qm_include_exception(file "reason" include ...): includes of the file that name headers of a
# library its own does not link, and why.
macro(qm_include_exception file reason)
  if("${ARGN}" STREQUAL "" OR "${reason}" MATCHES "^[^ ]+$")
    message(FATAL_ERROR "${QM_EXCEPTIONS}: an include exception of ${file} needs a reason and its includes")
  endif()
  foreach(include IN ITEMS ${ARGN})
    list(APPEND QM_INCLUDE_EXCEPTIONS "${file}|${include}")
  endforeach()
endmacro()

include(${QM_FOLDERS})
include(${QM_EXCEPTIONS})
include(${CMAKE_CURRENT_LIST_DIR}/libraryincludes.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/librarysources.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/libraryreadme.cmake)

if(QM_WRITE_README)
  qm_write_readme(${QM_README})
  return()
endif()

qm_check_includes(${QM_ROOT} ${QM_EXCEPTIONS} includes)
qm_check_sources(${QM_ROOT} ${QM_FOLDERS} ${QM_EXCEPTIONS} sources)
qm_check_readme(${QM_README} readme)
# Links go one way: no library reaches itself through its links.
set(cycles "")
foreach(library IN LISTS QM_MAP_LIBRARIES)
  if(QM_MAP_${library}_CYCLIC)
    string(APPEND cycles "    ${library} reaches itself through its links: ${QM_MAP_${library}_LINKS}\n")
  endif()
endforeach()
if(cycles)
  set(cycles "Libraries that link each other:\n\n${cycles}\n")
endif()
set(text "${includes}${sources}${cycles}${readme}")
if(text)
  message(FATAL_ERROR "${text}")
endif()
if(QM_STAMP)
  file(TOUCH ${QM_STAMP})
endif()
