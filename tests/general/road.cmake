# The operator's roads of the log-in and the general edition through the real
# screens on a fresh copy of the demo plant.
vel_add_test(tst_demoroad SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_demoroad.cpp ${CMAKE_CURRENT_LIST_DIR}/generalfixture.h
             LIBS vel_testsupport_ui vel_demodata)
