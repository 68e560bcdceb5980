# The library check (cmake/librarycheck.cmake) run on small trees of its own: two libraries,
# qm_high linking qm_low, each in its folder under src/. Every case writes a fresh tree and map,
# writes the README's map from them (as `qm_library_map_readme` does), may then change the README,
# and runs the check: it must pass, or fail with each of the expected lines in its message.
# Run as: cmake -DQM_SOURCE_ROOT=<repository> -P test_librarycheck.cmake, with QM_TEST_TMP set.

cmake_minimum_required(VERSION 3.25)
set(check ${QM_SOURCE_ROOT}/cmake/librarycheck.cmake)
set(work $ENV{QM_TEST_TMP}/librarycheck)
file(REMOVE_RECURSE ${work})

set(base_map [[
set(QM_MAP_LIBRARIES "qm_low;qm_high")
set(QM_MAP_qm_low_SOURCES "src/low/low.cpp")
set(QM_MAP_qm_low_LINKS "")
set(QM_MAP_qm_low_CLOSURE "")
set(QM_MAP_qm_low_INCLUDES "src")
set(QM_MAP_qm_high_SOURCES "src/high/high.cpp")
set(QM_MAP_qm_high_LINKS "qm_low")
set(QM_MAP_qm_high_CLOSURE "qm_low")
set(QM_MAP_qm_high_INCLUDES "src")
set(QM_MAP_TESTS_BUILT ON)
]])
set(base_folders [[
qm_library_folder(qm_low src/low)
qm_library_folder(qm_high src/high)
]])

set(failures)

# qm_case(name PASS|FAIL [MAP text] [FOLDERS text] [EXCEPTIONS text] [FILES path content ...]
#         [README_FROM text README_TO text] [EXPECT line ...])
# MAP's lines are set after the base map's; a "," in them stands for the lists' ";" (which would
# split the arguments), and so FILES' contents hold no ";".
function(qm_case name outcome)
  cmake_parse_arguments(C "" "MAP;FOLDERS;EXCEPTIONS;README_FROM;README_TO" "FILES;EXPECT" ${ARGN})
  set(root ${work}/${name})
  file(WRITE ${root}/src/low/low.h "#pragma once\nint low();\n")
  file(WRITE ${root}/src/low/low.cpp "#include \"low/low.h\"\n#include <vector>\nint low() { return 1; }\n")
  file(WRITE ${root}/src/high/high.h "#pragma once\nint high();\n")
  file(WRITE ${root}/src/high/high.cpp "#include \"high/high.h\"\n#include \"low/low.h\"\nint high() { return low(); }\n")
  while(C_FILES)
    list(POP_FRONT C_FILES path content)
    file(WRITE ${root}/${path} "${content}")
  endwhile()
  string(REPLACE "," ";" map "${C_MAP}")
  file(WRITE ${root}/map.cmake "${base_map}${map}")
  if(DEFINED C_FOLDERS)
    file(WRITE ${root}/folders.cmake "${C_FOLDERS}")
  else()
    file(WRITE ${root}/folders.cmake "${base_folders}")
  endif()
  file(WRITE ${root}/exceptions.cmake "${C_EXCEPTIONS}")
  file(WRITE ${root}/README.md "# A tree\n\n<!-- The library map: written from the build's link lists by `cmake --build build --target qm_library_map_readme`; the build fails when it differs. -->\n<!-- The end of the library map. -->\n\nMore text.\n")
  set(arguments -DQM_ROOT=${root} -DQM_MAP=${root}/map.cmake -DQM_FOLDERS=${root}/folders.cmake
    -DQM_EXCEPTIONS=${root}/exceptions.cmake -DQM_README=${root}/README.md)
  execute_process(COMMAND ${CMAKE_COMMAND} ${arguments} -DQM_WRITE_README=ON -P ${check}
    RESULT_VARIABLE written OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT written EQUAL 0)
    list(APPEND failures "${name}: writing the README's map failed:\n${output}")
    set(failures "${failures}" PARENT_SCOPE)
    return()
  endif()
  if(DEFINED C_README_FROM)
    file(READ ${root}/README.md readme)
    string(REPLACE "${C_README_FROM}" "${C_README_TO}" changed "${readme}")
    if(changed STREQUAL readme)
      list(APPEND failures "${name}: the README holds no \"${C_README_FROM}\":\n${readme}")
      set(failures "${failures}" PARENT_SCOPE)
      return()
    endif()
    file(WRITE ${root}/README.md "${changed}")
  endif()

  execute_process(COMMAND ${CMAKE_COMMAND} ${arguments} -DQM_STAMP=${root}/stamp -P ${check}
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(outcome STREQUAL "PASS" AND NOT (result EQUAL 0 AND EXISTS ${root}/stamp))
    list(APPEND failures "${name}: expected to pass, exit ${result}:\n${output}")
  elseif(outcome STREQUAL "FAIL" AND (result EQUAL 0 OR EXISTS ${root}/stamp))
    list(APPEND failures "${name}: expected to fail, but passed")
  endif()
  foreach(line IN LISTS C_EXPECT)
    string(FIND "${output}" "${line}" at)
    if(at EQUAL -1)
      list(APPEND failures "${name}: the message lacks \"${line}\":\n${output}")
    endif()
  endforeach()
  set(failures "${failures}" PARENT_SCOPE)
endfunction()

# The includes.
qm_case(good PASS)
qm_case(upward_include FAIL
  FILES src/low/low.cpp "#include \"low/low.h\"\n#include \"high/high.h\"\n"
  EXPECT [[src/low/low.cpp: #include "high/high.h" is a header of qm_high, which qm_low does not link]])
qm_case(upward_include_in_header FAIL
  FILES src/low/low.h "#pragma once\n#include \"high/high.h\"\n"
  EXPECT [[src/low/low.h: #include "high/high.h" is a header of qm_high, which qm_low does not link]])
qm_case(upward_include_listed PASS
  FILES src/low/low.cpp "#include \"low/low.h\"\n#include \"high/high.h\"\n"
  EXCEPTIONS "qm_include_exception(src/low/low.cpp \"a reason given\" high/high.h)\n")
qm_case(include_exception_stale FAIL
  EXCEPTIONS "qm_include_exception(src/low/low.cpp \"a reason given\" high/high.h)\n"
  EXPECT [[src/low/low.cpp: #include "high/high.h" is no longer an include of a library not linked]])
# An engine library's headers under engine/src/ are its own; others use its engine/include/ ones.
qm_case(engine_private_header FAIL
  FILES engine/include/elow/elow.h "#pragma once\n" engine/src/elow/secret.h "#pragma once\n"
        engine/src/elow/elow.cpp "#include \"elow/elow.h\"\n#include \"elow/secret.h\"\n"
        engine/src/ehigh/ehigh.cpp "#include \"elow/elow.h\"\n#include \"elow/secret.h\"\n"
  MAP "set(QM_MAP_LIBRARIES \"qm_low,qm_high,qm_elow,qm_ehigh\")
set(QM_MAP_qm_elow_SOURCES \"engine/src/elow/elow.cpp\")
set(QM_MAP_qm_elow_LINKS \"\")
set(QM_MAP_qm_elow_CLOSURE \"\")
set(QM_MAP_qm_elow_INCLUDES \"engine/include,engine/src\")
set(QM_MAP_qm_ehigh_SOURCES \"engine/src/ehigh/ehigh.cpp\")
set(QM_MAP_qm_ehigh_LINKS \"qm_elow\")
set(QM_MAP_qm_ehigh_CLOSURE \"qm_elow\")
set(QM_MAP_qm_ehigh_INCLUDES \"engine/include,engine/src\")\n"
  FOLDERS "${base_folders}qm_library_folder(qm_elow engine/src/elow)\nqm_library_folder(qm_ehigh engine/src/ehigh)\n"
  EXPECT [[engine/src/ehigh/ehigh.cpp: #include "elow/secret.h" is a private header of qm_elow]]
         "1 includes of headers the library may not use")

# The folders.
qm_case(foreign_file FAIL
  FILES src/high/extra.cpp "// extra\n"
  MAP "set(QM_MAP_qm_low_SOURCES \"src/low/low.cpp,src/high/extra.cpp\")\n"
  EXPECT "src/high/extra.cpp: compiled into qm_low, lies in src/high/, the folder of qm_high")
qm_case(file_in_no_folder FAIL
  FILES other/loose.cpp "// loose\n"
  MAP "set(QM_MAP_qm_low_SOURCES \"src/low/low.cpp,other/loose.cpp\")\n"
  EXPECT "other/loose.cpp: compiled into qm_low, lies in no library's folder")
qm_case(foreign_file_listed PASS
  FILES src/high/extra.cpp "// extra\n"
  MAP "set(QM_MAP_qm_low_SOURCES \"src/low/low.cpp,src/high/extra.cpp\")\n"
  EXCEPTIONS "qm_library_exception(qm_low \"a reason given\" src/high/extra.cpp)\n")
qm_case(foreign_folder_listed PASS
  FILES src/high/extra.cpp "// extra\n"
  MAP "set(QM_MAP_qm_low_SOURCES \"src/low/low.cpp,src/high/extra.cpp\")\n"
  EXCEPTIONS "qm_library_exception(qm_low \"a reason given\" src/high/)\n")
qm_case(exception_stale FAIL
  FILES src/high/extra.cpp "// extra\n"
  EXCEPTIONS "qm_library_exception(qm_low \"a reason given\" src/high/extra.cpp)\n"
  EXPECT "exceptions.cmake: qm_low no longer compiles src/high/extra.cpp from outside its folder")
# A sub-folder declared for a library of its own is not its parent's.
qm_case(sub_folder_library FAIL
  FILES src/low/deep/deep.cpp "// deep\n" src/low/deep/more.cpp "// more\n"
  MAP "set(QM_MAP_LIBRARIES \"qm_low,qm_high,qm_deep\")
set(QM_MAP_qm_deep_SOURCES \"src/low/deep/deep.cpp\")
set(QM_MAP_qm_low_SOURCES \"src/low/low.cpp,src/low/deep/more.cpp\")\n"
  FOLDERS "${base_folders}qm_library_folder(qm_deep src/low/deep)\n"
  EXPECT "src/low/deep/more.cpp: compiled into qm_low, lies in src/low/deep/, the folder of qm_deep")
qm_case(declarations_wrong FAIL
  FOLDERS "qm_library_folder(qm_low src/low)\nqm_library_folder(qm_gone src/gone)\n"
  EXPECT "folders.cmake: qm_high declares no folder" "folders.cmake: qm_gone is no library of the build")

# The links: two libraries that link each other.
qm_case(libraries_link_each_other FAIL
  MAP "set(QM_MAP_qm_low_LINKS \"qm_high\")
set(QM_MAP_qm_low_CLOSURE \"qm_high\")
set(QM_MAP_qm_low_CYCLIC ON)
set(QM_MAP_qm_high_CYCLIC ON)\n"
  EXPECT "qm_low reaches itself through its links: qm_high" "qm_high reaches itself through its links: qm_low")

# The README's map.
qm_case(readme_differs FAIL
  README_FROM "-> qm_low" README_TO "-> qm_other"
  EXPECT "README.md's library map differs from the build's lists at line 7:"
    "README.md:     qm_high  src/high/  -> qm_other" "build:         qm_high  src/high/  -> qm_low")

if(failures)
  list(JOIN failures "\n\n" text)
  message(FATAL_ERROR "${text}")
endif()
