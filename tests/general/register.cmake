# The job registration dialog driven offscreen on fresh embedded plants.
vel_add_test(tst_jobregister SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_jobregister.cpp LIBS vel_testsupport_ui)
