# Lot selection of a component row of the general-edition run screen: its
# statements in vel_logic, the dialog in vel_ui.
target_sources(vel_logic PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/lotselectsql.h ${CMAKE_CURRENT_LIST_DIR}/lotselectsql.cpp
)
target_sources(vel_ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/frm_s_lot_select.h ${CMAKE_CURRENT_LIST_DIR}/frm_s_lot_select.cpp
)
