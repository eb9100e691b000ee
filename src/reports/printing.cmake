# Box labels on the serial label printer and the process route sheet.
# Without widgets (vel_logic): the label's lines, the port and the sheet's
# staged row; the sheet's page and its preview in vel_ui.
# GLOBAL: the link reaches every executable that links vel_logic.
find_package(Qt6 REQUIRED COMPONENTS SerialPort GLOBAL)
target_sources(vel_logic PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/reportprinting.h
  ${CMAKE_CURRENT_LIST_DIR}/boxlabel.h ${CMAKE_CURRENT_LIST_DIR}/boxlabel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/labelport.h ${CMAKE_CURRENT_LIST_DIR}/labelport.cpp
  ${CMAKE_CURRENT_LIST_DIR}/routesheetplan.h ${CMAKE_CURRENT_LIST_DIR}/routesheetplan.cpp
)
target_link_libraries(vel_logic PRIVATE Qt6::SerialPort)
target_sources(vel_ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/routesheet.h ${CMAKE_CURRENT_LIST_DIR}/routesheet.cpp
)
