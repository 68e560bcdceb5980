# Copies the default content into the build tree's data folder, beside the program.
file(GLOB_RECURSE QM_DATA_SOURCES CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
list(REMOVE_ITEM QM_DATA_SOURCES CMakeLists.txt)
set(QM_DATA_OUTPUTS)
foreach(f IN LISTS QM_DATA_SOURCES)
  add_custom_command(OUTPUT ${QM_DATA_DIR}/${f}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_CURRENT_SOURCE_DIR}/${f} ${QM_DATA_DIR}/${f}
    DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${f}
    VERBATIM)
  list(APPEND QM_DATA_OUTPUTS ${QM_DATA_DIR}/${f})
endforeach()
add_custom_target(qm_data ALL DEPENDS ${QM_DATA_OUTPUTS})
