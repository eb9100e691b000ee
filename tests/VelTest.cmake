# vel_add_test(<name> SOURCES <files...> [LIBS <libs...>] [LABELS <labels...>])
# Builds a Qt Test executable and registers it with CTest. Every test links
# the widget-free test support (vel_testsupport, which brings vel_core); LIBS
# names the rest of what the test uses: vel_logic, vel_ui, vel_demodata, and
# vel_testsupport_ui for the dialog driver, screen cases and touches.
function(vel_add_test name)
  cmake_parse_arguments(T "" "TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE vel_testsupport Qt6::Test ${T_LIBS})
  target_compile_definitions(${name} PRIVATE
    VELMORAK_PANEL_SCREEN="${PROJECT_SOURCE_DIR}/tests/support/panel-screen.json")
  add_test(NAME ${name} COMMAND ${name})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  # Qt Test stops a test function after five minutes of its own; a test
  # given longer (the extended soak) gets as long for each function.
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen:configfile=${PROJECT_SOURCE_DIR}/tests/support/panel-screen.json;VELMORAK_SOURCE_DIR=${PROJECT_SOURCE_DIR};QTEST_FUNCTION_TIMEOUT=${T_TIMEOUT}000"
    TIMEOUT ${T_TIMEOUT}
    LABELS "${T_LABELS}")
endfunction()
