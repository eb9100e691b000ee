# Lot allocation on fresh embedded plants: the ledger's lots, the rows the
# grid gets, a second terminal taking stock between the two reads.
vel_add_test(tst_lotallocation SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_lotallocation.cpp LIBS vel_logic)
