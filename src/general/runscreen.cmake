# The general-edition run screen: its statements in vel_logic, the screen in
# vel_ui.
target_sources(vel_logic PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/dayreportsql.h ${CMAKE_CURRENT_LIST_DIR}/dayreportsql.cpp
)
target_sources(vel_ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/frm_s_dayreport.h ${CMAKE_CURRENT_LIST_DIR}/frm_s_dayreport.cpp
)
