# The game's libraries beside the program: the drawing layer and the shell helpers it needs.
file(GLOB QM_GAME_GFX_SOURCES CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/src/gfx/*.cpp
  ${PROJECT_SOURCE_DIR}/src/common/pointer.cpp
  ${PROJECT_SOURCE_DIR}/src/common/anchors.cpp)
add_library(qm_game_gfx STATIC ${QM_GAME_GFX_SOURCES})
target_include_directories(qm_game_gfx PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(qm_game_gfx PUBLIC qm_resources qm_input qm_graphics qm_files qm_platform)
qm_warnings(qm_game_gfx)

# The bitmap-font generator, and the default fonts it makes from tools/make_font.txt into the
# build's data folder.
pkg_check_modules(MAKE_FONT REQUIRED IMPORTED_TARGET freetype2 zlib)
add_executable(make_font ${PROJECT_SOURCE_DIR}/tools/make_font.cpp)
target_link_libraries(make_font PRIVATE PkgConfig::MAKE_FONT)
qm_warnings(make_font)
set(QM_DEFAULT_FONTS
  ${QM_DATA_DIR}/fonts/regular_16.fnt ${QM_DATA_DIR}/fonts/regular_16.png
  ${QM_DATA_DIR}/fonts/regular_24.fnt ${QM_DATA_DIR}/fonts/regular_24.png)
add_custom_command(OUTPUT ${QM_DEFAULT_FONTS}
  COMMAND make_font ${PROJECT_SOURCE_DIR}/tools/make_font.txt ${QM_DATA_DIR}
  DEPENDS make_font ${PROJECT_SOURCE_DIR}/tools/make_font.txt
  COMMENT "Making the default fonts"
  VERBATIM)
add_custom_target(qm_default_fonts ALL DEPENDS ${QM_DEFAULT_FONTS})
# Whatever links the drawing layer finds the default fonts made.
add_dependencies(qm_game_gfx qm_default_fonts)
