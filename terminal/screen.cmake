# VT100 screen model and escape-sequence interpreter; no GUI dependency.
vexo_library(vexo_terminal_screen
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/TerminalLine.h
        ${CMAKE_CURRENT_LIST_DIR}/TerminalCharsets.h
        ${CMAKE_CURRENT_LIST_DIR}/TerminalCharsets.cpp
        ${CMAKE_CURRENT_LIST_DIR}/TerminalScreen.h
        ${CMAKE_CURRENT_LIST_DIR}/TerminalScreen.cpp
        ${CMAKE_CURRENT_LIST_DIR}/TerminalScreenParams.h
        ${CMAKE_CURRENT_LIST_DIR}/TerminalScreenEscape.cpp
        ${CMAKE_CURRENT_LIST_DIR}/TerminalScreenCsi.cpp
        ${CMAKE_CURRENT_LIST_DIR}/TerminalScreenModes.cpp
        ${CMAKE_CURRENT_LIST_DIR}/TerminalScreenDump.h
        ${CMAKE_CURRENT_LIST_DIR}/TerminalScreenDump.cpp)
