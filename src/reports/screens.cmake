# The three report screens: their statements and print counts in vel_logic,
# the screens in vel_ui. The results screen places the day's chart, so the
# screens' library links vel_chart.
target_sources(vel_logic PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/reportsql.h ${CMAKE_CURRENT_LIST_DIR}/reportsql.cpp
)
target_sources(vel_ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/reportscreen.h ${CMAKE_CURRENT_LIST_DIR}/reportscreen.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frm_s_report_sangsan.h ${CMAKE_CURRENT_LIST_DIR}/frm_s_report_sangsan.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frm_s_report_badqty.h ${CMAKE_CURRENT_LIST_DIR}/frm_s_report_badqty.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frm_s_report_bigadong.h ${CMAKE_CURRENT_LIST_DIR}/frm_s_report_bigadong.cpp
)
target_link_libraries(vel_ui PUBLIC vel_chart)
