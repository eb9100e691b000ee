# The product picture: stored paths, the mounted share, the hook.
vel_add_test(tst_productpicture SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_productpicture.cpp LIBS vel_logic)
