# A faster linker when the system has one (mold, else lld): links are never served by the compiler
# cache, so every build pays for them, warm or cold. Without either the compiler's default stays.
include(CheckLinkerFlag)
foreach(linker mold lld)
  check_linker_flag(CXX "-fuse-ld=${linker}" QM_LINKER_${linker}_WORKS)
  if(QM_LINKER_${linker}_WORKS)
    add_link_options(-fuse-ld=${linker})
    message(STATUS "Linker: ${linker}")
    break()
  endif()
endforeach()
