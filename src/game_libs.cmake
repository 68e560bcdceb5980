# The game's libraries beside the program: the drawing layer and the shell helpers it needs.
file(GLOB QM_GAME_GFX_SOURCES CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/src/gfx/*.cpp
  ${PROJECT_SOURCE_DIR}/src/common/pointer.cpp
  ${PROJECT_SOURCE_DIR}/src/common/anchors.cpp)
add_library(qm_game_gfx STATIC ${QM_GAME_GFX_SOURCES})
target_include_directories(qm_game_gfx PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(qm_game_gfx PUBLIC qm_graphics qm_io qm_platform)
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

# The particle-file writer (its code shared with the particle library's tests), and the sample
# particle effects it makes from tools/make_particles.txt into the build's data folder.
file(GLOB QM_EMBER_WRITER_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tools/ember_writer/*.cpp)
add_library(qm_ember_writer STATIC ${QM_EMBER_WRITER_SOURCES})
target_include_directories(qm_ember_writer PUBLIC ${PROJECT_SOURCE_DIR}/tools/ember_writer)
target_link_libraries(qm_ember_writer PUBLIC qm_ember)
qm_warnings(qm_ember_writer)
add_executable(make_particles ${PROJECT_SOURCE_DIR}/tools/make_particles.cpp)
target_link_libraries(make_particles PRIVATE qm_ember_writer)
qm_warnings(make_particles)
set(QM_SAMPLE_PARTICLES ${QM_DATA_DIR}/particles/spark_burst.ember ${QM_DATA_DIR}/particles/smoke_puff.ember)
add_custom_command(OUTPUT ${QM_SAMPLE_PARTICLES}
  COMMAND make_particles ${PROJECT_SOURCE_DIR}/tools/make_particles.txt ${QM_DATA_DIR}
  DEPENDS make_particles ${PROJECT_SOURCE_DIR}/tools/make_particles.txt
  COMMENT "Making the sample particle effects"
  VERBATIM)
add_custom_target(qm_sample_particles ALL DEPENDS ${QM_SAMPLE_PARTICLES})
