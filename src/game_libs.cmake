# The game's libraries beside the program: the drawing layer and the shell helpers it needs.
file(GLOB QM_GAME_GFX_SOURCES CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/src/gfx/*.cpp
  ${PROJECT_SOURCE_DIR}/src/common/pointer.cpp
  ${PROJECT_SOURCE_DIR}/src/common/anchors.cpp)
add_library(qm_game_gfx STATIC ${QM_GAME_GFX_SOURCES})
target_include_directories(qm_game_gfx PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(qm_game_gfx PUBLIC qm_graphics qm_io qm_platform)
qm_warnings(qm_game_gfx)

# Whatever links the drawing layer finds the default fonts made.
add_dependencies(qm_game_gfx qm_default_fonts)
