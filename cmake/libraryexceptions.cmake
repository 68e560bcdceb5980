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

