# The game's libraries beside the program: the drawing layer.
file(GLOB QM_GAME_GFX_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/gfx/*.cpp)
add_library(qm_game_gfx STATIC ${QM_GAME_GFX_SOURCES})
target_include_directories(qm_game_gfx PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(qm_game_gfx PUBLIC qm_resources qm_input qm_graphics qm_files qm_platform qm_ember)
qm_warnings(qm_game_gfx)

# Whatever links the drawing layer finds the default fonts made.
add_dependencies(qm_game_gfx qm_default_fonts)

# Shell services that the widgets and effects reach (the accessors of the shell's singletons)
# and the player's progress (the game state and its profile keys, prices, hierarchies, hero
# tower records, the campaign configuration, the commanders with their tables, growth, battle
# lists and roster, the friend records and the stores of bots and friends with the asynchronous
# operations' base, registry and queue that fill them, the tutorial manager with its masks of done
# and enabled hints, the live hints' base and the table of the self-driven hints' makers), and the
# shared helpers the screens, the battle and the effects reach: the named game sounds with the
# menu music, the performance level that the main menu's frame-rate test sets, the word splitter
# and the shop's tab names (the profile's last-opened page); no GUI type lives here.
file(GLOB QM_COMMON_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/common/*.cpp)
list(REMOVE_ITEM QM_COMMON_SOURCES ${PROJECT_SOURCE_DIR}/src/common/main.cpp)
add_library(qm_common STATIC ${QM_COMMON_SOURCES})
target_include_directories(qm_common PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(qm_common PUBLIC qm_engine)
# The game state keeps the online login's user id: it reaches the services library's login client.
target_link_libraries(qm_common PUBLIC qm_services)
qm_warnings(qm_common)

# Motion without drawing: the tween engine with its easing curves, and the spline paths of
# the roads (which read their capacity hint from the shell's tuning values).
file(GLOB QM_MOTION_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/motion/*.cpp)
add_library(qm_motion STATIC ${QM_MOTION_SOURCES})
target_include_directories(qm_motion PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(qm_motion PUBLIC qm_engine PRIVATE qm_common)
qm_warnings(qm_motion)

# The GUI toolkit, one library a folder, each building on the one before:
# - qm_emitters: the game's particle emitters, the exploding manager that makes and draws them,
#   and the transform each emitter hands its effect (units turn offsets with it too);
# - qm_gui: the widget base, the GUI manager and the plain widgets (buttons with their glow and
#   particles, images, texts, the edit box, tiled images, flick scrolling) and the stencil mask;
# - qm_effects: the particle-effect widget and the effects built on it (arcs, flights,
#   oscillation, the Santa Claus effect, the screens' ambient backgrounds);
# - qm_ui: containers and their factory, extended buttons, lists and sliders, clipping, template
#   dialogs with their manager and appear effects, command handlers, tabs with their tool-tips,
#   progress buttons and bars, drag classification;
# - qm_controls: the game's reusable controls and the older dialogs.
file(GLOB QM_EMITTERS_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/effects/emitters/*.cpp)
add_library(qm_emitters STATIC ${QM_EMITTERS_SOURCES})
target_link_libraries(qm_emitters PUBLIC qm_common qm_game_gfx qm_engine)
qm_warnings(qm_emitters)

file(GLOB QM_GUI_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/gui/*.cpp)
add_library(qm_gui STATIC ${QM_GUI_SOURCES})
target_link_libraries(qm_gui PUBLIC qm_emitters)
qm_warnings(qm_gui)

file(GLOB QM_EFFECTS_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/effects/*.cpp)
add_library(qm_effects STATIC ${QM_EFFECTS_SOURCES})
target_link_libraries(qm_effects PUBLIC qm_gui)
qm_warnings(qm_effects)

file(GLOB QM_UI_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/ui/*.cpp)
add_library(qm_ui STATIC ${QM_UI_SOURCES})
target_link_libraries(qm_ui PUBLIC qm_effects)
qm_warnings(qm_ui)

file(GLOB QM_CONTROLS_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/controls/*.cpp)
add_library(qm_controls STATIC ${QM_CONTROLS_SOURCES})
target_link_libraries(qm_controls PUBLIC qm_ui)
qm_warnings(qm_controls)

# The message-centre events: the event records and their store (the GUI's notices complete
# achievements through the store's interface in qm_common, which the store implements), the
# wall-clock countdown that the records, the timed actions and the reminder hold, the rows'
# command handlers' base, the Halloween message box and the sprite blink; and the seasons
# (Halloween 2014, New Year 2015): their managers with the steps they share, the selection
# screen's buttons and the rewards dialog. Above the GUI, below the screens that list, open or
# show them.
file(GLOB QM_EVENTS_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/events/*.cpp)
add_library(qm_events STATIC ${QM_EVENTS_SOURCES})
# The friends and tournament records carry their senders' pictures (sprites) and social user records.
target_link_libraries(qm_events PUBLIC qm_controls qm_common qm_game_gfx qm_social)
# The sprite blink's curves are the tween engine's.
target_link_libraries(qm_events PUBLIC qm_motion)
qm_warnings(qm_events)

# The social layer: the social service with its friends, its operations and their processors,
# the social-network delegate and its set-up, the request commands, and the score server's
# client (nothing in the game creates it yet); above the events store (the friends messages it
# fills and answers), the player's progress (the friend stores), the drawing layer (the friends'
# web pictures), the social network and the online services.
file(GLOB QM_FRIENDS_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/friends/*.cpp)
add_library(qm_friends STATIC ${QM_FRIENDS_SOURCES})
target_link_libraries(qm_friends PUBLIC qm_events qm_common qm_game_gfx qm_social qm_services)
qm_warnings(qm_friends)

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
# The templates the game's effect catalogue (data/particles/particles.xml) points at.
list(APPEND QM_SAMPLE_PARTICLES
  ${QM_DATA_DIR}/particles/explosion.ember ${QM_DATA_DIR}/particles/dust.ember ${QM_DATA_DIR}/particles/debris.ember
  ${QM_DATA_DIR}/particles/smoke_trail.ember ${QM_DATA_DIR}/particles/fire.ember ${QM_DATA_DIR}/particles/glow.ember
  ${QM_DATA_DIR}/particles/snow.ember ${QM_DATA_DIR}/particles/exhaust.ember)
add_custom_command(OUTPUT ${QM_SAMPLE_PARTICLES}
  COMMAND make_particles ${PROJECT_SOURCE_DIR}/tools/make_particles.txt ${QM_DATA_DIR}
  DEPENDS make_particles ${PROJECT_SOURCE_DIR}/tools/make_particles.txt
  COMMENT "Making the sample particle effects"
  VERBATIM)
add_custom_target(qm_sample_particles ALL DEPENDS ${QM_SAMPLE_PARTICLES})

# The bitmaps-file writer (particle atlases), shared by the tests and the fuzz seeds; it names
# bitmaps with the drawing layer's hash.
add_library(qm_ember_bitmaps_writer STATIC ${PROJECT_SOURCE_DIR}/tools/ember_bitmaps/emberbitmapswriter.cpp)
target_include_directories(qm_ember_bitmaps_writer PUBLIC ${PROJECT_SOURCE_DIR}/tools/ember_bitmaps)
target_link_libraries(qm_ember_bitmaps_writer PUBLIC qm_game_gfx)
qm_warnings(qm_ember_bitmaps_writer)

# The screens' common base: the resource loader that precaches a screen's textures behind the
# loading bar, the screen interface the shell dispatches to, and the resource updater that
# restores everything after a device reset.
file(GLOB QM_SCREEN_LOADER_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/common/loader/*.cpp)
add_library(qm_screen_loader STATIC ${QM_SCREEN_LOADER_SOURCES})
target_link_libraries(qm_screen_loader PUBLIC qm_ui)
qm_warnings(qm_screen_loader)

# The application shell on top of every game library: the engine's callbacks, the staged
# initialisation (it alone creates the screens), the mode switch and per-frame dispatch, the
# drawing of a frame, and the splash screen.
file(GLOB QM_SHELL_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/shell/*.cpp)
add_library(qm_shell STATIC ${QM_SHELL_SOURCES})
target_link_libraries(qm_shell PUBLIC qm_screen_loader qm_controls qm_events qm_common qm_services qm_engine)
# The shell sets up the social layer, updates its service every frame and stops its operations.
target_link_libraries(qm_shell PUBLIC qm_friends)
# The screens the staged initialisation creates.
target_link_libraries(qm_shell PUBLIC qm_missionselector qm_tournament)
# The shop screen (mode 4): its column tabs with the towers, supplies, base-upgrades and
# collections columns, their panels, trees and level buttons, the question before a mission save
# is deleted for the collections, and the battle's base-upgrade button; above the selection
# screen (the next mission's goals), the collections screens, the units and the battle, below the
# mission screen and the shell. It leaves its mode through the shell state's mode switch.
file(GLOB QM_SHOP_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/shop/*.cpp)
add_library(qm_shop STATIC ${QM_SHOP_SOURCES})
target_link_libraries(qm_shop PUBLIC qm_missionselector qm_collections qm_battle
  qm_screen_loader qm_controls qm_common)
qm_warnings(qm_shop)
target_link_libraries(qm_shell PUBLIC qm_shop)
qm_warnings(qm_shell)

# The perks that the shell services read hold their icons as animations of the drawing layer.
target_link_libraries(qm_common PUBLIC qm_game_gfx)
# The main menu and its dialogs: profiles, the create-profile form, credits, the damaged-profile
# notice, the one-button message box and the first-run performance test; above the GUI, below
# the shell's staged initialisation.
file(GLOB QM_MAINMENU_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/mainmenu/*.cpp)
add_library(qm_mainmenu STATIC ${QM_MAINMENU_SOURCES})
target_link_libraries(qm_mainmenu PUBLIC qm_screen_loader qm_controls qm_common)
# The achievements dialog shows the achievement records, its rows take the records' handlers.
target_link_libraries(qm_mainmenu PUBLIC qm_events)
# The shell's staged initialisation creates the main menu.
target_link_libraries(qm_shell PUBLIC qm_mainmenu)
qm_warnings(qm_mainmenu)

# The player's tournament: the tournament event manager with its settings, stored state,
# standings, scores and notices, the notices' queue and dialogs, and the way from the message
# centre to the tournament selector; above the events (whose tournament records it fills), the
# online services and the pop-up notices, below the selection screen, the mission screen and the
# shell that creates it. The message centre, the shop and the selection screen it leaves or opens
# are the shell's to reach: the program installs them (installShellTournamentScreens).
file(GLOB QM_TOURNAMENT_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/tournament/*.cpp)
add_library(qm_tournament STATIC ${QM_TOURNAMENT_SOURCES})
target_link_libraries(qm_tournament PUBLIC qm_controls qm_events qm_common qm_services qm_social)
# The tournaments' operations run in the social layer's framework and reach the social service.
target_link_libraries(qm_tournament PUBLIC qm_friends)
# The way to the selector keeps the running battle's hero slots through the screens' base; the
# tournament missions' wave generator fills the battle's waves with the enemies' ids.
target_link_libraries(qm_tournament PUBLIC qm_screen_loader qm_battle)
qm_warnings(qm_tournament)

# The selection screen: the world selector, the mission selector with its mission buttons and
# notices, and the mission goals view with its panels and hero deck; above the screens' base and
# the hero lists, below the shell's staged initialisation.
file(GLOB QM_MISSIONSELECTOR_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/missionselector/*.cpp)
add_library(qm_missionselector STATIC ${QM_MISSIONSELECTOR_SOURCES})
target_link_libraries(qm_missionselector PUBLIC qm_screen_loader qm_controls qm_common qm_tournament)
# The missions' own medals come from the battlefield's map documents.
target_link_libraries(qm_missionselector PUBLIC qm_battle)
qm_warnings(qm_missionselector)

# The collections screens and their parts: the hero lists (the towers list control, its slots,
# the floated slots of a drag and the deck's buy-slot buttons), the commander management view that
# looks after one hero (the hero sale, the commander panel, the skills and their selector, the
# currencies bar that holds a delayed request of the bank, the invite view with its bots), and the
# screens: the hero deck, the hero collection and the friends' commanders with the deck manager
# that moves heroes and commanders between them, the lists' settings and the collections edit
# view; above the bank and the battle, below the screens that show the lists or the view (the
# shop's collections page, the mission goals view, the message centre) and the mission screen
# with its towers bar, which installs its reload of the hero slots here.
file(GLOB QM_COLLECTIONS_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/shop/collection/*.cpp)
add_library(qm_collections STATIC ${QM_COLLECTIONS_SOURCES})
target_link_libraries(qm_collections PUBLIC qm_battle qm_bank qm_controls qm_common)
# The invite view's login and friends, and a skill's training, go through the social service.
target_link_libraries(qm_collections PUBLIC qm_friends)
qm_warnings(qm_collections)
# The mission goals view shows the hero deck, whose heroes open the management view.
target_link_libraries(qm_missionselector PUBLIC qm_collections)
# The message centre: the mail box dialog over the events store, and the hero-management view it
# opens for a friend's commander.
file(GLOB QM_MESSAGECENTER_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/messagecenter/*.cpp)
add_library(qm_messagecenter STATIC ${QM_MESSAGECENTER_SOURCES})
target_link_libraries(qm_messagecenter PUBLIC qm_collections qm_ui qm_events qm_common)
qm_warnings(qm_messagecenter)
target_link_libraries(qm_shell PUBLIC qm_messagecenter)
# The battlefield of a mission: the world files read into the background, the grid of tower
# places, the roads and the base's points, and the battlefield's geometric queries; the running
# mission and the shortcuts the battle's modules reach it through; the camera, whose accessor
# hands the GUI's dialogs the hook that drops a drag when they take a click.
add_library(qm_battle STATIC
  ${PROJECT_SOURCE_DIR}/src/game/world.cpp
  ${PROJECT_SOURCE_DIR}/src/game/world_grid.cpp
  ${PROJECT_SOURCE_DIR}/src/game/roadlayer.cpp
  ${PROJECT_SOURCE_DIR}/src/game/game.cpp
  ${PROJECT_SOURCE_DIR}/src/game/game_units.cpp
  ${PROJECT_SOURCE_DIR}/src/game/panzoom.cpp
  ${PROJECT_SOURCE_DIR}/src/game/panzoom_view.cpp)
target_link_libraries(qm_battle PUBLIC qm_motion qm_common qm_game_gfx)
# The mission's objects, base box, burns and background effects, and the battlefield's drawing
# (its glow, particle and background effects come from the GUI toolkit).
target_sources(qm_battle PRIVATE
  ${PROJECT_SOURCE_DIR}/src/game/world_draw.cpp
  ${PROJECT_SOURCE_DIR}/src/game/missionmanager.cpp
  ${PROJECT_SOURCE_DIR}/src/game/box.cpp
  ${PROJECT_SOURCE_DIR}/src/game/burn.cpp)
target_link_libraries(qm_battle PUBLIC qm_controls)
qm_warnings(qm_battle)
# The mission's waves: their entries read with the complexity and spawned on the wave clock, the
# smart wave generator that resolves random entries, and the move templates that space spawns.
target_sources(qm_battle PRIVATE
  ${PROJECT_SOURCE_DIR}/src/game/wave.cpp
  ${PROJECT_SOURCE_DIR}/src/game/smartwavegenerator.cpp
  ${PROJECT_SOURCE_DIR}/src/game/smartmovegenerator.cpp
  ${PROJECT_SOURCE_DIR}/src/game/currencyconversion.cpp
  ${PROJECT_SOURCE_DIR}/src/game/world_waves.cpp
  ${PROJECT_SOURCE_DIR}/src/game/missionmanager_waves.cpp
  ${PROJECT_SOURCE_DIR}/src/game/game_supplies.cpp)
# The mission screen that loads, saves, runs, draws and ends a mission (its units, abilities,
# markers, hints, seasonal events and base upgrades, and the editor it hosts), with its dialogs:
# the in-game menu, the game-over dialog and the one open confirmation (restart, exit, sell, not
# enough currency), the mission-over and result views with their medals, banner and hero
# collection, the rating, bonus, hero-purchase and next-mission dialogs, the buy buttons with
# their prize box, and the deer hint; above the GUI and the battlefield.
file(GLOB QM_MISSION_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/game/mission/*.cpp)
add_library(qm_mission STATIC ${QM_MISSION_SOURCES})
target_link_libraries(qm_mission PUBLIC qm_towersbar qm_screen_loader qm_controls qm_battle qm_common)
# The base upgrades' buttons of the battle are the shop's.
target_link_libraries(qm_mission PUBLIC qm_shop)
# A hero changed in the management screens reloads the battle's hero slots.
target_link_libraries(qm_mission PUBLIC qm_collections)
qm_warnings(qm_mission)
# The tournament battle: the tournament's wave generator fills the waves and appends the
# following ones; the battle sends the score to the player's tournament and shows its standings.
target_link_libraries(qm_mission PUBLIC qm_tournament)
# The staged initialisation creates the mission screen.
target_link_libraries(qm_shell PUBLIC qm_mission)
# The battle's overlays: the bars and icons over battlefield objects, the counting numbers and
# the panel of money, lives and wave (widgets of the GUI toolkit), the wave number and the splash.
target_sources(qm_battle PRIVATE
  ${PROJECT_SOURCE_DIR}/src/game/healthbar.cpp
  ${PROJECT_SOURCE_DIR}/src/game/animatedtext.cpp
  ${PROJECT_SOURCE_DIR}/src/game/moneyhealthsinfo.cpp
  ${PROJECT_SOURCE_DIR}/src/game/healthsinfo.cpp
  ${PROJECT_SOURCE_DIR}/src/game/statistic.cpp
  ${PROJECT_SOURCE_DIR}/src/game/waveinfo.cpp
  ${PROJECT_SOURCE_DIR}/src/game/waveinfoanimation.cpp
  ${PROJECT_SOURCE_DIR}/src/game/waveinfoeffect.cpp
  ${PROJECT_SOURCE_DIR}/src/game/wavesplash.cpp
  ${PROJECT_SOURCE_DIR}/src/game/infostring.cpp)
target_link_libraries(qm_battle PUBLIC qm_controls)
# The wave markers: the kind row, the flights to the entry edges and the entry-point queues, with
# their tweens; and the wave trails along the roads.
target_sources(qm_battle PRIVATE
  ${PROJECT_SOURCE_DIR}/src/game/markertweens.cpp
  ${PROJECT_SOURCE_DIR}/src/game/typemarker.cpp
  ${PROJECT_SOURCE_DIR}/src/game/entrypointmarker.cpp
  ${PROJECT_SOURCE_DIR}/src/game/mainwavemarker.cpp
  ${PROJECT_SOURCE_DIR}/src/game/wavetrails.cpp)
# The battlefield's fading ground marks (tracks and wrecks of the units).
target_sources(qm_battle PRIVATE ${PROJECT_SOURCE_DIR}/src/game/dissolvingmanager.cpp)
# The table of live battle objects behind the references that outlive them.
target_sources(qm_battle PRIVATE ${PROJECT_SOURCE_DIR}/src/game/liveref.cpp)
# The battle's units: enemies, towers, aircraft, constructions, base upgrades and bullets, each
# kind in a sub-folder of the battle's, with their managers (the towers' also with the tower that
# floats after the pointer while one is placed, and the highlight of the commanders' towers). The
# battle and its units are one library: the mission manager and cGame's unit queries call the
# units' managers, and the units act on the battlefield; they use the GUI's effects, floating
# texts and glows and the events' records.
file(GLOB QM_UNITS_SOURCES CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/src/game/enemies/*.cpp
  ${PROJECT_SOURCE_DIR}/src/game/towers/*.cpp
  ${PROJECT_SOURCE_DIR}/src/game/aircraft/*.cpp
  ${PROJECT_SOURCE_DIR}/src/game/constructions/*.cpp
  ${PROJECT_SOURCE_DIR}/src/game/baseupgrades/*.cpp
  ${PROJECT_SOURCE_DIR}/src/game/bullets/*.cpp)
target_sources(qm_battle PRIVATE ${QM_UNITS_SOURCES})
target_link_libraries(qm_battle PUBLIC qm_events)
# The events in the battle: the Halloween modifiers (amenities and nasties) that act on the towers,
# the enemies and the waves, the evil view that offers them and pauses the battle, and the
# holiday-4 button that throws its items onto the roads; above the units, whose towers manager
# they install their calls in when made, and the events; below the mission screen that makes them.
file(GLOB QM_EVENT_BATTLE_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/events/battle/*.cpp)
add_library(qm_event_battle STATIC ${QM_EVENT_BATTLE_SOURCES})
target_link_libraries(qm_event_battle PUBLIC qm_battle qm_events qm_controls qm_common)
qm_warnings(qm_event_battle)
target_link_libraries(qm_mission PUBLIC qm_event_battle)
# The options screen (mode 5): volumes, full screen, credits, device id, version, the purchases
# restore and the restart of the game; above the main menu (its credits), below the shell.
file(GLOB QM_OPTIONS_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/options/*.cpp)
add_library(qm_options STATIC ${QM_OPTIONS_SOURCES})
target_link_libraries(qm_options PUBLIC qm_screen_loader qm_mainmenu qm_controls qm_events qm_common)
qm_warnings(qm_options)
target_link_libraries(qm_shell PUBLIC qm_options)
# The developer's world editor over a running mission (its modes edit the level in the map file);
# above the battlefield and its camera.
file(GLOB QM_EDITOR_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/editor/*.cpp)
add_library(qm_editor STATIC ${QM_EDITOR_SOURCES})
target_link_libraries(qm_editor PUBLIC qm_battle qm_motion qm_gui qm_common)
qm_warnings(qm_editor)
# The mission screen hosts the editor when the developer setting asks for it.
target_link_libraries(qm_mission PUBLIC qm_editor)
# The towers bar of the mission screen: its panes, tower slots, bonus buttons, and the hero pane
# with its deck slots (the hero lists' avatars) and the dialogs that sell more of them; above the
# units, below the hints that hand over it and the mission screen.
file(GLOB QM_TOWERSBAR_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/game/towersbar/*.cpp)
add_library(qm_towersbar STATIC ${QM_TOWERSBAR_SOURCES})
target_link_libraries(qm_towersbar PUBLIC qm_battle qm_collections qm_controls qm_common)
qm_warnings(qm_towersbar)
# The tutorial's hints that drive themselves, with the pointer glide they share: the tower
# deployment and management hands over the towers bar, the base-upgrade and battle-watch hints
# that light the units and the battle's buttons, the forcing-hero hand over the shop's
# collections page, and the resurrection offer when the base falls. They register their makers
# and tower handlers with the tutorial manager at start-up (the shell), and reach the running
# battle's towers bar through the getter handed over then; above the shop, the towers bar and the
# units, below the mission screen that asks for them.
file(GLOB QM_HELP_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/help/*.cpp)
add_library(qm_help STATIC ${QM_HELP_SOURCES})
target_link_libraries(qm_help PUBLIC qm_shop qm_towersbar qm_battle qm_controls qm_common)
qm_warnings(qm_help)
target_link_libraries(qm_mission PUBLIC qm_help)
target_link_libraries(qm_shell PUBLIC qm_help)

# The bank: its pages with their offers and currency trades (above the battle, whose mission
# state, rates and glowing counters they use), the free page (its rows' handlers come down from
# the event actions), its dialogs (the main menu's daily reward and achievements), the delayed
# page request and the developer balance commands; below the screens that open it.
file(GLOB QM_BANK_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/bank/*.cpp)
add_library(qm_bank STATIC ${QM_BANK_SOURCES})
target_link_libraries(qm_bank PUBLIC qm_battle qm_mainmenu qm_controls qm_events qm_common)
qm_warnings(qm_bank)
# The command handlers of the message rows and the bank's free page, and the records' makers of
# them (the message centre's rows and the free page take theirs through the makers installed at
# start-up; the rows open bank pages).
file(GLOB QM_EVENT_ACTIONS_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/events/actions/*.cpp)
add_library(qm_event_actions STATIC ${QM_EVENT_ACTIONS_SOURCES})
target_link_libraries(qm_event_actions PUBLIC qm_messagecenter qm_bank qm_shell qm_ui qm_events qm_common)
qm_warnings(qm_event_actions)

# The prize roulette: the dialog whose wheel spends a chest for prizes (a shop dialog that nothing
# opens yet), above the GUI and the player's progress.
file(GLOB QM_ROULETTE_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/shop/roulette/*.cpp)
add_library(qm_roulette STATIC ${QM_ROULETTE_SOURCES})
target_link_libraries(qm_roulette PUBLIC qm_controls qm_common)
qm_warnings(qm_roulette)

# The developer's cheats dialog and its key (above the bank, whose balance commands it lists).
add_library(qm_cheats STATIC
  ${PROJECT_SOURCE_DIR}/src/cheats/cheats.cpp
  ${PROJECT_SOURCE_DIR}/src/cheats/cheatskey.cpp)
target_link_libraries(qm_cheats PUBLIC qm_bank qm_shell qm_controls qm_common)
qm_warnings(qm_cheats)
# The timed promotions and their manager (the shell drives them; the purchases read their
# percents through the common seam), and the New Year bonus's view over the battle that starts
# the bonus: above the GUI's notices, the events (the store, and the New Year 2015 season that the
# bonus asks) and the services.
file(GLOB QM_ACTIONS_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/actions/*.cpp)
add_library(qm_actions STATIC ${QM_ACTIONS_SOURCES})
target_link_libraries(qm_actions PUBLIC qm_controls qm_events qm_common qm_services qm_engine)
# The bonus offers wait for a usable profile (the main menu's profile buttons).
target_link_libraries(qm_actions PUBLIC qm_mainmenu)
qm_warnings(qm_actions)
target_link_libraries(qm_shell PUBLIC qm_actions)
target_link_libraries(qm_mission PUBLIC qm_actions)
# The New Year view pauses and resumes the running battle and moves its floating texts.
target_link_libraries(qm_actions PUBLIC qm_battle)
