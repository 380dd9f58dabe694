# The device binding calls into libpanelux.so, so it is a library of its own
# beside the headless core.
add_library(tarnik_binding STATIC ${CMAKE_CURRENT_SOURCE_DIR}/DeviceBinding.cpp)
target_include_directories(tarnik_binding PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(tarnik_binding PUBLIC tarnik_simulator panelux)
