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

include(${CMAKE_CURRENT_LIST_DIR}/sourcecheck.cmake)
qm_matching_lines("${pattern}" "${allowed}" offenders)
if(offenders)
  list(LENGTH offenders count)
  list(JOIN offenders "\n" text)
  message(FATAL_ERROR "${count} plain numeric readers in product code (read through boundedconvert.h, naming the range the use can take):\n${text}")
endif()
file(TOUCH ${QM_STAMP})
