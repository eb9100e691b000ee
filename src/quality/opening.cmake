# The quality buttons the run screens carry.
target_sources(vel_ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/qualitybuttons.h ${CMAKE_CURRENT_LIST_DIR}/qualitybuttons.cpp
)
