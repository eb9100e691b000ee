# The general-edition job end on fresh embedded plants: lots, ledgers, lot
# history, the step and the record, two terminals on one record.
vel_add_test(tst_generaljobend SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_generaljobend.cpp LIBS vel_logic)
