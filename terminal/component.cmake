# vexo_telnet_terminal: the terminal view bound to a telnet connection.
vexo_library(vexo_telnet_terminal
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/TelnetTerminal.h
        ${CMAKE_CURRENT_LIST_DIR}/TelnetTerminal.cpp
        ${CMAKE_CURRENT_LIST_DIR}/TelnetTerminalSelection.cpp
    LIBS vexo_telnet vexo_terminal_view Qt6::Widgets)
