# Lot allocation of the general-edition run screen: no widgets, so vel_logic.
target_sources(vel_logic PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/lotallocation.h ${CMAKE_CURRENT_LIST_DIR}/lotallocation.cpp
)
