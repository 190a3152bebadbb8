# Writes the build tree's dazur.ini, once: a file already there holds the developer's ports.
if(NOT EXISTS "${FILE}")
  file(WRITE "${FILE}" "; dazur, started from its build tree, keeps its settings here.\n")
endif()
