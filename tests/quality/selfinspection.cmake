# The self-inspection screen driven offscreen on fresh embedded plants:
# judging as values are entered, and the records a save and a delete write.
vel_add_test(tst_inspectionjudge SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_inspectionjudge.cpp
             ${CMAKE_CURRENT_LIST_DIR}/inspectionplant.h LIBS vel_testsupport_ui)
vel_add_test(tst_selfinspection SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_selfinspection.cpp
             ${CMAKE_CURRENT_LIST_DIR}/inspectionplant.h LIBS vel_testsupport_ui vel_demodata)
