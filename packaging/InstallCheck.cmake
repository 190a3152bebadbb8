# Installs the build into PREFIX, checks that every installed piece is there and that the
# installed program, started from an unrelated folder, tells its version.
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX} RESULT_VARIABLE result
                OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${result}")
endif()
foreach(piece bin/dazur bin/dazur-device bin/dazur-backup bin/dazur-library share/dazur/WaveKick share/dazur/Controller
              share/applications/org.dazur.dazur.desktop share/icons/hicolor/scalable/apps/org.dazur.dazur.svg
              share/metainfo/org.dazur.dazur.metainfo.xml share/man/man1/dazur.1.gz)
  if(NOT EXISTS ${PREFIX}/${piece})
    message(FATAL_ERROR "not installed: ${piece}")
  endif()
endforeach()
execute_process(COMMAND ${PREFIX}/bin/dazur --version WORKING_DIRECTORY ${PREFIX}/share/man
                OUTPUT_VARIABLE out RESULT_VARIABLE result)
if(NOT result EQUAL 0 OR NOT out STREQUAL "dazur ${VERSION}\n")
  message(FATAL_ERROR "the installed dazur answered '${out}' (${result})")
endif()
