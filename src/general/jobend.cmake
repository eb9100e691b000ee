# The job end of the general-edition run screen: no widgets, so vel_logic.
target_sources(vel_logic PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/generaljobend.h ${CMAKE_CURRENT_LIST_DIR}/generaljobend.cpp
)
