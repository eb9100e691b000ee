# The report screens driven offscreen on fresh embedded plants.
vel_add_test(tst_reportscreens
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_reportscreens.cpp ${CMAKE_CURRENT_LIST_DIR}/reportfixture.h
  LIBS vel_testsupport_ui vel_chart vel_demodata)
# The report road on a copy of the demo plant: a job, its downtime, the lists,
# a route sheet and box labels on a pseudo-terminal pair.
vel_add_test(tst_reportroad SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_reportroad.cpp
             LIBS vel_testsupport_ui vel_demodata)
