# The source editor, its colouring lexer, the Assemble command and the debug
# target. Included from Shell.cmake (CMAKE_CURRENT_SOURCE_DIR is shell/).

# Headless: the assembly colouring, the editor's file work and save question, Assemble and
# the debug target.
add_library(tarnik_asm_lexer STATIC editor/AsmLexer.h editor/AsmLexer.cpp)
target_include_directories(tarnik_asm_lexer PUBLIC ${PROJECT_SOURCE_DIR})

add_library(tarnik_ada_folding STATIC editor/AdaFolding.h editor/AdaFolding.cpp)
target_include_directories(tarnik_ada_folding PUBLIC ${PROJECT_SOURCE_DIR})

# The find dialog's state, histories and walk order.
add_library(tarnik_find_core STATIC editor/FindReplaceState.h editor/FindReplaceState.cpp)
target_include_directories(tarnik_find_core PUBLIC ${PROJECT_SOURCE_DIR})

add_library(tarnik_editor_files STATIC editor/EditorFiles.h editor/EditorFiles.cpp
            editor/EditorWindowData.h editor/SaveQuestion.h editor/SaveQuestion.cpp)
target_include_directories(tarnik_editor_files PUBLIC ${PROJECT_SOURCE_DIR})
# The disc controller in libpanelux.so writes its images back through it.
set_target_properties(tarnik_editor_files PROPERTIES POSITION_INDEPENDENT_CODE ON)

add_library(tarnik_assemble_core STATIC AssembleCommand.h AssembleCommand.cpp DebugTarget.h DebugTarget.cpp)
target_link_libraries(tarnik_assemble_core PUBLIC tarnik_shell_core tarnik_assembler tarnik_simulator)

# The editor window on the editing component.
if(TARGET tarnik_shell_ui)
  find_path(QSCINTILLA_INCLUDE_DIR Qsci/qsciscintillabase.h
            PATHS /usr/include/x86_64-linux-gnu/qt6 /usr/include/qt6 REQUIRED)
  find_library(QSCINTILLA_LIBRARY NAMES qscintilla2_qt6 REQUIRED)

  add_library(tarnik_editor STATIC
    editor/EditorWindowData.h editor/EditorSetup.h editor/EditorSetup.cpp
    editor/EditorWindow.h editor/EditorWindow.cpp editor/AskAboutSaveDialog.h editor/AskAboutSaveDialog.cpp
    editor/AssembleHooks.h editor/AssembleHooks.cpp editor/FindDialog.h editor/FindDialog.cpp
    editor/PrintEditor.h editor/PrintEditor.cpp)
  set_target_properties(tarnik_editor PROPERTIES AUTOMOC ON)
  target_include_directories(tarnik_editor PUBLIC ${QSCINTILLA_INCLUDE_DIR})
  target_link_libraries(tarnik_editor PUBLIC tarnik_shell_ui tarnik_asm_lexer tarnik_ada_folding tarnik_editor_files
                        tarnik_find_core tarnik_assemble_core ${QSCINTILLA_LIBRARY})
  # Start-up installs the editor's hooks, so the frame's library needs this one.
  target_link_libraries(tarnik_shell_ui PUBLIC tarnik_editor)
endif()
