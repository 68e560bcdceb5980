# Copies the default content of data/ into the build tree's data folder, beside the program. The
# copy holds content only: CMake's own files for this step stay in the build folder's root.
set(QM_DATA_SOURCE_DIR ${PROJECT_SOURCE_DIR}/data)
file(GLOB_RECURSE QM_DATA_SOURCES CONFIGURE_DEPENDS RELATIVE ${QM_DATA_SOURCE_DIR} ${QM_DATA_SOURCE_DIR}/*)
set(QM_DATA_OUTPUTS)
foreach(f IN LISTS QM_DATA_SOURCES)
  add_custom_command(OUTPUT ${QM_DATA_DIR}/${f}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${QM_DATA_SOURCE_DIR}/${f} ${QM_DATA_DIR}/${f}
    DEPENDS ${QM_DATA_SOURCE_DIR}/${f}
    VERBATIM)
  list(APPEND QM_DATA_OUTPUTS ${QM_DATA_DIR}/${f})
endforeach()
add_custom_target(qm_data ALL DEPENDS ${QM_DATA_OUTPUTS})
