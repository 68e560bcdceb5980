# The known exceptions to the library check (cmake/librarycheck.cmake), each with the reason. The
# check fails on any other case, and on an entry here that no longer holds: the list only shrinks.
#
# Files that libraries still compile from outside their own folders (cmake/libraryfolders.cmake):
# qm_library_exception(library "reason" entry ...), where an entry is a file, or a folder ending in
# "/" for all that the library compiles of that folder (not of its sub-folders).
# Includes of headers of a library that the file's own library does not link:
# qm_include_exception(file "reason" include ...), the includes as the file writes them.

# The game: the player's progress that the game state holds, from the folders of the subsystems
# that own it.
qm_library_exception(qm_common "the tutorial manager, its plain hints, the hint makers' table and the pointer glide"
  src/help/tutorialmanager.cpp
  src/help/tutorial.cpp
  src/help/tutorialmakers.cpp
  src/help/pointerhint.cpp)
qm_library_exception(qm_common "the mission save file's path and deletion"
  src/game/missionsave.cpp)

qm_library_exception(qm_gui "the events' GUI part: the rows' command handler, the Halloween box, the blink"
  src/events/actionforevent.cpp
  src/events/halloweenmessagebox.cpp
  src/events/blinkingtween.cpp)

qm_library_exception(qm_units "the events' battle part: Halloween modifiers, evil view, holiday-4 button"
  src/events/halloweenmodifiers.cpp
  src/events/amenities.cpp
  src/events/nasties.cpp
  src/events/evilview.cpp
  src/events/holiday4button.cpp)
qm_library_exception(qm_units "the battle-watch and base-upgrade hints light the units"
  src/help/battlewatchhints.cpp
  src/help/baseupgradehints.cpp)

qm_library_exception(qm_mission "the mission screen, its dialogs and its towers bar share the battle's folder"
  src/game/)
qm_library_exception(qm_mission "the resurrection dialog and the tower hints"
  src/help/resurectlivesdlg.cpp
  src/help/towerhints.cpp)

qm_library_exception(qm_missionselector "the seasonal managers, buttons and rewards dialog show dialogs of the selection screen"
  src/events/seasonalrewardsdialog.cpp
  src/events/seasonalbuttons.cpp
  src/events/halloween2014manager.cpp
  src/events/newyear2015manager.cpp
  src/events/seasonalprogress.cpp)

qm_library_exception(qm_event_actions "the message rows' command handlers and their makers; no folder of their own"
  src/events/)

qm_library_exception(qm_shell "the hint that forces a hero into the deck in the shop"
  src/help/forcinghero.cpp)
