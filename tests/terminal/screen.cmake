# Screen model and interpreter tests: GUI-less, fed byte tables and recorded sessions.
vexo_library(vexo_screen_test_support
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/screen/ScreenTestSupport.h
        ${CMAKE_CURRENT_LIST_DIR}/screen/ScreenTestSupport.cpp
    LIBS vexo_terminal_screen Qt6::Core)

foreach(entry tst_terminal_screen:TestTerminalScreen tst_terminal_recordings:TestTerminalRecordings)
    string(REPLACE ":" ";" entry ${entry})
    list(GET entry 0 test)
    list(GET entry 1 source)
    vexo_test(${test}
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/screen/${source}.cpp
        LIBS vexo_screen_test_support
        LABELS terminal
        TIMEOUT 120)
endforeach()
