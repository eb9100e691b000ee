# The bad-quantity dialog driven offscreen on fresh embedded plants.
vel_add_test(tst_badqty SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_badqty.cpp LIBS vel_testsupport_ui)
