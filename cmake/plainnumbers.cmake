# Every number the product reads from text names the range its use can take: the plain numeric
# readers of convert.h (stringToInt, wstringToFloat, ...) and of the C++ library (std::stoi, atof,
# ...: unbounded, and the former throw on a text that is no number) are for the readers' own file and for
# tools and tests; product code calls the bounded readers of boundedconvert.h. The build fails on a
# call of a plain one, with its file and line.
# Run as a script: cmake -DQM_ROOT=<source root> -DQM_STAMP=<file> -P plainnumbers.cmake <folder>...
# (the folders relative to the root); the stamp is written when every file passes.

cmake_minimum_required(VERSION 3.20)
set(pattern "(^|[^A-Za-z0-9_])(w?stringTo(UShort|Int|UInt|Long|ULong|Float|Double|Int64|IntPair|Float2|Float3|Float4)|std::sto(i|l|ul|ll|ull|f|d|ld)|ato(i|f|l|ll))[ \t]*\\(")
# The readers themselves.
set(allowed engine/include/convert.h engine/src/core/convert.cpp)

set(offenders)
set(count 0)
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
          list(APPEND offenders "  ${shown}: ${line}")
          math(EXPR count "${count} + 1")
        endif()
      endforeach()
    endforeach()
  endforeach()
  break()
endforeach()
if(offenders)
  list(JOIN offenders "\n" text)
  message(FATAL_ERROR "${count} plain numeric readers in product code (read through boundedconvert.h, naming the range the use can take):\n${text}")
endif()
file(TOUCH ${QM_STAMP})
