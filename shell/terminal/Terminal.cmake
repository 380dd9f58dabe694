# The serial terminal, its settings and the S-record download. Included from
# Shell.cmake (CMAKE_CURRENT_SOURCE_DIR is shell/).

# Headless: target types and port records, the character screen, the download's
# line reader, port writer and thread procedure, the Linux serial line.
find_package(Threads REQUIRED)
add_library(tarnik_terminal_core STATIC
  terminal/TerminalSettings.h terminal/TerminalSettings.cpp terminal/TerminalScreen.h
  terminal/TerminalScreen.cpp terminal/Download.h terminal/Download.cpp terminal/SerialLine.h
  terminal/SerialLine.cpp terminal/LineReadBack.cpp)
target_include_directories(tarnik_terminal_core PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(tarnik_terminal_core PUBLIC Threads::Threads)

# The terminal window and the settings dialog.
if(TARGET tarnik_shell_ui AND TARGET Qt6::SerialPort)
  add_library(tarnik_terminal STATIC
    terminal/TerminalCommands.h terminal/TerminalWindow.h terminal/TerminalWindow.cpp
    terminal/SerialSetupDialog.h terminal/SerialSetupDialog.cpp)
  set_target_properties(tarnik_terminal PROPERTIES AUTOMOC ON)
  target_link_libraries(tarnik_terminal PUBLIC tarnik_shell_ui tarnik_terminal_core Qt6::SerialPort)
  # Start-up installs the terminal's hooks, so the frame's library needs this one.
  target_link_libraries(tarnik_shell_ui PUBLIC tarnik_terminal)
endif()
