# Every number the product reads from text names the range its use can take: the plain numeric
# readers of convert.h (stringToInt, wstringToFloat, ...) and of the C and C++ libraries
# (std::stoi, atof, strtol, wcstoul, sscanf, std::from_chars, ...: unbounded, and some throw on a
# text that is no number) are for the readers' own file and for tools and tests; product code calls
# the bounded readers of boundedconvert.h. A string stream would read numbers with a plain >>:
# product code reads a text record through cRecordStream (recordstream.h), whose numbers only the
# bounded stream readers take. The build fails on a call of a plain reader or on a string stream,
# with its file and line.
# Run as a script: cmake -DQM_ROOT=<source root> -DQM_STAMP=<file> -P plainnumbers.cmake <folder>...
# (the folders relative to the root); the stamp is written when every file passes.

cmake_minimum_required(VERSION 3.20)
set(readers "w?stringTo(UShort|Int|UInt|Long|ULong|Float|Double|Int64|IntPair|Float2|Float3|Float4)|std::sto(i|l|ul|ll|ull|f|d|ld)|ato(i|f|l|ll)")
set(clibrary "v?(f|s)?w?scanf|strto(l|ll|ul|ull|f|d|ld|imax|umax)(_l)?|wcsto(l|ll|ul|ull|f|d|ld|imax|umax)|from_chars")
set(pattern "(^|[^A-Za-z0-9_])(${readers}|${clibrary})[ \t]*\\(")
# The readers themselves.
set(allowed engine/include/convert.h engine/src/core/convert.cpp)

# Any input string stream, wide or narrow (output streams are not matched).
set(streams "(^|[^A-Za-z0-9_])(basic_)?w?i?stringstream")
# The readers themselves, and the few files whose string streams only split text into words or
# parts and read no number from it, or read numbers only within a range.
set(streamsAllowed
  engine/include/recordstream.h engine/src/core/convert.cpp
  # Splits a wide text into words at the blanks.
  src/common/splitwords.cpp
  # Splits a data file's name at '/' to refuse "..".
  src/editor/mapfile.cpp
  # Splits the user ids at the blanks, one request parameter each.
  engine/lib/services/tournamentclient.cpp
  # cArray::load reads a wide list of numbers, each held within the range every caller must give
  # (it has no form without one).
  src/common/array.h)

include(${CMAKE_CURRENT_LIST_DIR}/sourcecheck.cmake)
qm_matching_lines("${pattern}" "${allowed}" offenders)
qm_matching_lines("${streams}" "${streamsAllowed}" streamOffenders)
set(text)
if(offenders)
  list(LENGTH offenders count)
  list(JOIN offenders "\n" lines)
  string(APPEND text "${count} plain numeric readers in product code (read through boundedconvert.h, naming the range the use can take):\n${lines}\n")
endif()
if(streamOffenders)
  list(LENGTH streamOffenders count)
  list(JOIN streamOffenders "\n" lines)
  string(APPEND text "${count} string streams in product code (read a text record through cRecordStream, its numbers through the bounded stream readers):\n${lines}\n")
endif()
if(text)
  message(FATAL_ERROR "${text}")
endif()
file(TOUCH ${QM_STAMP})
