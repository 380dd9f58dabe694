# Fails unless the library's dynamic symbol table defines exactly the twelve exports.
execute_process(COMMAND nm -D --defined-only --format=posix ${LIBRARY}
                OUTPUT_VARIABLE listing RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "nm could not read ${LIBRARY}")
endif()
string(REGEX MATCHALL "[^\n]+" lines "${listing}")
set(found)
foreach(line ${lines})
  string(REGEX REPLACE " .*" "" symbol "${line}")
  list(APPEND found ${symbol})
endforeach()
list(SORT found)
set(expected CloseSim GetDeviceIOType GetIOList GetIOVersion GetOptionSim InputSim
    IsPluxPendingIrq OpenSim OutputSim QueryIOListSize QuerySim SetOptionSim)
if(NOT found STREQUAL expected)
  message(FATAL_ERROR "libpanelux.so exports ${found}\nexpected ${expected}")
endif()
