# The machine-condition sheet: its statements, load and save in vel_logic,
# the sheet in vel_ui.
target_sources(vel_logic PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/moldsheetsql.h ${CMAKE_CURRENT_LIST_DIR}/moldsheetsql.cpp
  ${CMAKE_CURRENT_LIST_DIR}/moldsheet.h ${CMAKE_CURRENT_LIST_DIR}/moldsheet.cpp
)
target_sources(vel_ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/frm_s_test.h ${CMAKE_CURRENT_LIST_DIR}/frm_s_test.cpp
)
