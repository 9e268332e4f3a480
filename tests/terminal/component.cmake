# Telnet terminal component tests, on the offscreen platform: scripted servers and a real
# telnetd.
vexo_test(tst_telnet_terminal
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/component/TestTelnetTerminal.cpp
        ${CMAKE_CURRENT_LIST_DIR}/net/LoopbackPeer.h
        ${CMAKE_CURRENT_LIST_DIR}/net/LoopbackPeer.cpp
    LIBS vexo_telnet_terminal vexo_test_support Qt6::Network Qt6::Widgets
    LABELS terminal peers
    TIMEOUT 120
    GUI)
