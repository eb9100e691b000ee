# The quality buttons of both run screens on a copy of the demo plant.
vel_add_test(tst_qualitybuttons SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_qualitybuttons.cpp
             LIBS vel_testsupport_ui vel_demodata)
