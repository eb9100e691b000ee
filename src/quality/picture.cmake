# The product picture of an inspection standard (mounted share, optional
# hook): no widgets, so vel_logic.
target_sources(vel_logic PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/qualityjob.h
  ${CMAKE_CURRENT_LIST_DIR}/productpicture.h ${CMAKE_CURRENT_LIST_DIR}/productpicture.cpp
)
