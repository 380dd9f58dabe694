# The simulator window (Qt): the front panel over the headless panel model, its
# pictures, and the hooks that let the frame create it and load into it.
if(TARGET tarnik_shell_ui)
  add_library(tarnik_simulator_window STATIC
    ${CMAKE_CURRENT_SOURCE_DIR}/window/SimulatorWindow.h
    ${CMAKE_CURRENT_SOURCE_DIR}/window/SimulatorWindow.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/window/BreakpointsDialog.h
    ${CMAKE_CURRENT_SOURCE_DIR}/window/BreakpointsDialog.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/window/SimulatorPictures.h
    ${CMAKE_CURRENT_SOURCE_DIR}/window/SimulatorPictures.cpp)
  set_target_properties(tarnik_simulator_window PROPERTIES AUTOMOC ON)
  target_link_libraries(tarnik_simulator_window PUBLIC tarnik_simulator tarnik_binding
                        tarnik_shell_ui tarnik_assemble_core tarnik_target_ui)
  # Start-up installs the window's hooks.
  target_link_libraries(tarnik_shell_ui PUBLIC tarnik_simulator_window)
endif()
