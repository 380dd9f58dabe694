# Headless shell logic: Output line model, diagnostic lines, message boxes, file dialogs.
add_library(tarnik_shell_core STATIC
  Commands.h OutputModel.h OutputModel.cpp DiagnosticLine.h DiagnosticLine.cpp
  MessageBoxes.h MessageBoxes.cpp FileDialogs.h FileDialogs.cpp)
target_include_directories(tarnik_shell_core PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(tarnik_shell_core PUBLIC tarnik_strings tarnik_platform_dialogs)

# The shell's windows: frame, menus, status bar, Output window, start-up.
if(TARGET tarnik_platform_qt)
  add_library(tarnik_shell_ui STATIC
    ShellHooks.h MainMenu.h MainMenu.cpp Frame.h Frame.cpp StatusBar.h StatusBar.cpp
    OutputWindow.h OutputWindow.cpp WindowPlacement.h WindowPlacement.cpp
    FrameServices.h FrameServices.cpp Startup.h Startup.cpp ProgramIcon.h ProgramIcon.cpp
    Splash.h Splash.cpp AboutBox.h AboutBox.cpp)
  set_target_properties(tarnik_shell_ui PROPERTIES AUTOMOC ON)
  target_link_libraries(tarnik_shell_ui PUBLIC tarnik_shell_core tarnik_platform_qt)

  add_executable(korvane main.cpp)
  target_link_libraries(korvane PRIVATE tarnik_shell_ui)
endif()

# The source editor and the Assemble command.
include(${CMAKE_CURRENT_SOURCE_DIR}/editor/Editor.cmake)

# The serial terminal and the S-record download.
include(${CMAKE_CURRENT_SOURCE_DIR}/terminal/Terminal.cmake)
