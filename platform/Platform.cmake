# Message-box and file-dialog interface with its recording test implementation: no Qt.
add_library(tarnik_platform_dialogs STATIC Dialogs.cpp RecordingDialogs.cpp)
target_include_directories(tarnik_platform_dialogs PUBLIC ${PROJECT_SOURCE_DIR})

# The Qt part: MDI frame and command routing, accelerator filter, Qt dialogs.
if(Qt6Widgets_FOUND)
  add_library(tarnik_platform_qt STATIC
    MdiChild.h MdiFrame.h MdiFrame.cpp Accelerators.h Accelerators.cpp Calls.h QtDialogs.h QtDialogs.cpp)
  # POSITION_INDEPENDENT_CODE: libpanelux.so asks its questions through QtDialogs.
  set_target_properties(tarnik_platform_qt PROPERTIES AUTOMOC ON POSITION_INDEPENDENT_CODE ON)
  target_include_directories(tarnik_platform_qt PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(tarnik_platform_qt PUBLIC tarnik_platform_dialogs tarnik_platform_core Qt6::Widgets Qt6::PrintSupport)
endif()
