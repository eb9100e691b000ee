# The self-inspection screen and its records: judging, statements and the
# save without widgets in vel_logic, the screen and the inspector picker in
# vel_ui.
target_sources(vel_logic PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/inspectionjudge.h ${CMAKE_CURRENT_LIST_DIR}/inspectionjudge.cpp
  ${CMAKE_CURRENT_LIST_DIR}/inspectionsql.h ${CMAKE_CURRENT_LIST_DIR}/inspectionsql.cpp
  ${CMAKE_CURRENT_LIST_DIR}/inspectionsave.h ${CMAKE_CURRENT_LIST_DIR}/inspectionsave.cpp
)
target_sources(vel_ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/frm_s_jajutest.h ${CMAKE_CURRENT_LIST_DIR}/frm_s_jajutest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frm_s_jaju_employee.h ${CMAKE_CURRENT_LIST_DIR}/frm_s_jaju_employee.cpp
)
