# The lot-selection dialog reached from the general-edition run screen,
# driven offscreen on fresh embedded plants.
vel_add_test(tst_lotselect SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_lotselect.cpp LIBS vel_testsupport_ui)
