# Target description files and the logic of the setup dialogs: no Qt. The
# dialogs' messages are the shell's boxes; a save goes through the editor's
# safe replace.
add_library(tarnik_target STATIC
  ${CMAKE_CURRENT_SOURCE_DIR}/TargetDescription.cpp ${CMAKE_CURRENT_SOURCE_DIR}/TargetSetup.cpp)
target_include_directories(tarnik_target PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(tarnik_target PUBLIC tarnik_binding tarnik_shell_core tarnik_editor_files)

# The three dialogs as Qt dialogs.
if(TARGET tarnik_shell_ui)
  add_library(tarnik_target_ui STATIC
    ${CMAKE_CURRENT_SOURCE_DIR}/setup/TargetSetupDialog.h
    ${CMAKE_CURRENT_SOURCE_DIR}/setup/TargetSetupDialog.cpp)
  set_target_properties(tarnik_target_ui PROPERTIES AUTOMOC ON)
  target_link_libraries(tarnik_target_ui PUBLIC tarnik_target tarnik_shell_ui)
endif()
