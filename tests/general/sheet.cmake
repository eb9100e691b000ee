# The process sheet offered by the general run screen's job end.
vel_add_test(tst_operationsheet SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_operationsheet.cpp LIBS vel_testsupport_ui)
