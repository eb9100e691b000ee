target_sources(vel_logic PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/jobregister.h ${CMAKE_CURRENT_LIST_DIR}/jobregister.cpp
)
target_sources(vel_ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/frm_s_jakup.h ${CMAKE_CURRENT_LIST_DIR}/frm_s_jakup.cpp
)
