# The process sheet offered after a job end: the dialog in vel_ui, its page
# and barcode in vel_print.
target_sources(vel_ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/frm_s_operation_sheet.h ${CMAKE_CURRENT_LIST_DIR}/frm_s_operation_sheet.cpp
)
