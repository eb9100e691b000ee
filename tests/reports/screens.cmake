# The report screens driven offscreen on fresh embedded plants.
vel_add_test(tst_reportscreens
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_reportscreens.cpp ${CMAKE_CURRENT_LIST_DIR}/reportfixture.h
  LIBS vel_testsupport_ui vel_chart vel_demodata)
