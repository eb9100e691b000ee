# Bad-quantity entry of the general-edition run screen: its statements and
# save in vel_logic, the dialog in vel_ui.
target_sources(vel_logic PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/badqtysql.h ${CMAKE_CURRENT_LIST_DIR}/badqtysql.cpp
)
target_sources(vel_ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/frm_s_badqty.h ${CMAKE_CURRENT_LIST_DIR}/frm_s_badqty.cpp
)
