# The device binding calls into libpanelux.so, so it stays out of the headless
# core and forms a library of its own.
get_target_property(_simulator_sources tarnik_simulator SOURCES)
list(REMOVE_ITEM _simulator_sources ${CMAKE_CURRENT_SOURCE_DIR}/DeviceBinding.cpp)
set_property(TARGET tarnik_simulator PROPERTY SOURCES ${_simulator_sources})

add_library(tarnik_binding STATIC ${CMAKE_CURRENT_SOURCE_DIR}/DeviceBinding.cpp)
target_include_directories(tarnik_binding PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(tarnik_binding PUBLIC tarnik_simulator panelux)
