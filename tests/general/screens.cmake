# The general-edition work-order screens on the embedded engine: the step
# list and the 22-inch job list.
vel_add_test(tst_generallist SOURCES tst_generallist.cpp generalfixture.h LIBS vel_testsupport_ui)
vel_add_test(tst_list22inch SOURCES tst_list22inch.cpp generalfixture.h LIBS vel_testsupport_ui)
