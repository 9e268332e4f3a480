# Telnet terminal component tests, on the offscreen platform: scripted servers and a real
# telnetd.
vexo_test(tst_telnet_terminal
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/component/TestTelnetTerminal.cpp
    LIBS vexo_telnet_terminal vexo_telnet_test_support vexo_test_support Qt6::Widgets
    LABELS terminal peers
    TIMEOUT 120
    GUI)
