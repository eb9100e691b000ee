target_sources(vel_logic PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/generalstatements.h ${CMAKE_CURRENT_LIST_DIR}/generalstatements.cpp
  ${CMAKE_CURRENT_LIST_DIR}/generaljobstart.h ${CMAKE_CURRENT_LIST_DIR}/generaljobstart.cpp
)
target_sources(vel_ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/handover.h ${CMAKE_CURRENT_LIST_DIR}/handover.cpp
  ${CMAKE_CURRENT_LIST_DIR}/generallistscreen.h ${CMAKE_CURRENT_LIST_DIR}/generallistscreen.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frm_s_jakupjisi_list.h ${CMAKE_CURRENT_LIST_DIR}/frm_s_jakupjisi_list.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frm_s_jakupjisi_list_22inch.h ${CMAKE_CURRENT_LIST_DIR}/frm_s_jakupjisi_list_22inch.cpp
)
