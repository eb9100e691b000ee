# The general-edition run screen driven offscreen on fresh embedded plants.
vel_add_test(tst_generalrun SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_generalrun.cpp LIBS vel_testsupport_ui)
