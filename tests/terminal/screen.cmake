# Screen model and interpreter tests: GUI-less, fed byte tables and recorded sessions.
vexo_test(tst_terminal_screen
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/screen/ScreenTestSupport.h
        ${CMAKE_CURRENT_LIST_DIR}/screen/ScreenTestSupport.cpp
        ${CMAKE_CURRENT_LIST_DIR}/screen/TestTerminalScreen.cpp
    LIBS vexo_terminal_screen Qt6::Core
    LABELS terminal
    TIMEOUT 120)
vexo_test(tst_terminal_recordings
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/screen/ScreenTestSupport.h
        ${CMAKE_CURRENT_LIST_DIR}/screen/ScreenTestSupport.cpp
        ${CMAKE_CURRENT_LIST_DIR}/screen/TestTerminalRecordings.cpp
    LIBS vexo_terminal_screen Qt6::Core
    LABELS terminal
    TIMEOUT 120)
