# Box labels on a socat pseudo-terminal pair and route sheets read back from
# their PDF, on fresh embedded plants.
vel_add_test(tst_boxlabel SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_boxlabel.cpp LIBS vel_logic)
vel_add_test(tst_routesheet SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_routesheet.cpp LIBS vel_testsupport_ui)
