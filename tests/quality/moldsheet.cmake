# The machine-condition sheet driven offscreen on fresh embedded plants and
# on the demo plant.
vel_add_test(tst_moldsheet SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_moldsheet.cpp
             LIBS vel_testsupport_ui vel_demodata)
