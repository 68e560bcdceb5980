# Every library's own folders (relative to the source root). A library compiles the files of its
# folders and their sub-folders, less a sub-folder declared here for a library of its own; the
# build checks it (cmake/librarycheck.cmake) and fails on a file compiled from elsewhere, unless
# cmake/libraryexceptions.cmake lists it. The README's library map shows these folders.
# qm_library_folder(library [folder ...]); a library declared without a folder has none of its own
# yet, and every file it compiles is an exception.

# The engine.
qm_library_folder(qm_core engine/src/core)
qm_library_folder(qm_device engine/src/device)
qm_library_folder(qm_platform engine/platform)
qm_library_folder(qm_platform_testing engine/platform/testing)
qm_library_folder(qm_files engine/src/file)
qm_library_folder(qm_xml engine/src/xml)
qm_library_folder(qm_config engine/src/config)
qm_library_folder(qm_images engine/src/image)
qm_library_folder(qm_network engine/src/net)
qm_library_folder(qm_audio engine/src/audio)
qm_library_folder(qm_graphics engine/src/graphics)
qm_library_folder(qm_resources engine/src/resource)
qm_library_folder(qm_sound engine/src/sound)
qm_library_folder(qm_logic engine/src/logic)
qm_library_folder(qm_input engine/src/input)
qm_library_folder(qm_display_tree engine/src/ui)
qm_library_folder(qm_engine engine/src/engine)
qm_library_folder(qm_ember engine/external/ember)
qm_library_folder(qm_services engine/lib/services)
qm_library_folder(qm_social engine/lib/social)

# The game.
qm_library_folder(qm_game_gfx src/gfx)
qm_library_folder(qm_common src/common)
qm_library_folder(qm_screen_loader src/common/loader)
qm_library_folder(qm_motion src/motion)
qm_library_folder(qm_events src/events)
qm_library_folder(qm_friends src/friends)
qm_library_folder(qm_emitters src/effects/emitters)
qm_library_folder(qm_gui src/gui)
qm_library_folder(qm_effects src/effects)
qm_library_folder(qm_ui src/ui)
qm_library_folder(qm_controls src/controls)
qm_library_folder(qm_battle src/game src/game/aircraft src/game/baseupgrades src/game/bullets
  src/game/constructions src/game/enemies src/game/towers)
qm_library_folder(qm_mission src/game/mission)
qm_library_folder(qm_towersbar src/game/towersbar)
qm_library_folder(qm_help src/help)
qm_library_folder(qm_editor src/editor)
qm_library_folder(qm_collections src/shop/collection)
qm_library_folder(qm_roulette src/shop/roulette)
qm_library_folder(qm_shop src/shop)
qm_library_folder(qm_mainmenu src/mainmenu)
qm_library_folder(qm_options src/options)
qm_library_folder(qm_messagecenter src/messagecenter)
qm_library_folder(qm_tournament src/tournament)
qm_library_folder(qm_missionselector src/missionselector)
qm_library_folder(qm_actions src/actions)
qm_library_folder(qm_event_actions src/events/actions)
qm_library_folder(qm_event_battle src/events/battle)
qm_library_folder(qm_bank src/bank)
qm_library_folder(qm_shell src/shell)
qm_library_folder(qm_cheats src/cheats)

# The content generators.
qm_library_folder(qm_tool_output tools/output)
qm_library_folder(qm_tool_ogg tools/ogg)
qm_library_folder(qm_tool_description tools/description)
qm_library_folder(qm_art_description tools/art_description)
qm_library_folder(qm_sound_synth tools/sound_synth)
qm_library_folder(qm_ember_writer tools/ember_writer)
qm_library_folder(qm_ember_bitmaps_writer tools/ember_bitmaps)

# The tests' own.
qm_library_folder(qm_testsupport tests/support)
qm_library_folder(qm_fuzz_seed_driver tests/fuzz)
