# The walk the build's source checks share (platformheaders.cmake, plainnumbers.cmake), included by
# a script run as: cmake -DQM_ROOT=<source root> -DQM_STAMP=<file> -P <script> <folder>...
# qm_matching_lines(pattern allowed out): every line of the .h and .cpp files under the folders
# named after the script (relative to QM_ROOT) that matches the pattern, as "  file: line", the
# files listed in `allowed` (relative to the root) left out.
cmake_minimum_required(VERSION 3.20)

function(qm_matching_lines pattern allowed out)
  set(found)
  math(EXPR last "${CMAKE_ARGC} - 1")
  foreach(i RANGE ${last})
    if(NOT "${CMAKE_ARGV${i}}" STREQUAL "-P")
      continue()
    endif()
    math(EXPR first "${i} + 2")
    foreach(j RANGE ${first} ${last})
      file(GLOB_RECURSE sources ${QM_ROOT}/${CMAKE_ARGV${j}}/*.h ${QM_ROOT}/${CMAKE_ARGV${j}}/*.cpp)
      foreach(source IN LISTS sources)
        file(RELATIVE_PATH shown ${QM_ROOT} ${source})
        if(shown IN_LIST allowed)
          continue()
        endif()
        file(STRINGS ${source} lines REGEX "${pattern}")
        foreach(line IN LISTS lines)
          if(line MATCHES "${pattern}")
            string(STRIP "${line}" line)
            # Kept one entry of the list: its ";" would cut it into several.
            string(REPLACE ";" "\\;" line "${line}")
            list(APPEND found "  ${shown}: ${line}")
          endif()
        endforeach()
      endforeach()
    endforeach()
    break()
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()
