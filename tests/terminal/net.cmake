# Socket and telnet protocol tests: pure parser tables, the socket against loopback servers,
# and the telnet connection against a scripted server and a real telnetd.

# Loopback servers, the recording relay and the transcript helpers, built once for the socket,
# telnet and component tests.
vexo_library(vexo_telnet_test_support
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/net/LoopbackPeer.h
        ${CMAKE_CURRENT_LIST_DIR}/net/LoopbackPeer.cpp
        ${CMAKE_CURRENT_LIST_DIR}/net/RecordingRelay.h
        ${CMAKE_CURRENT_LIST_DIR}/net/RecordingRelay.cpp
        ${CMAKE_CURRENT_LIST_DIR}/net/TelnetTranscript.h
        ${CMAKE_CURRENT_LIST_DIR}/net/TelnetTranscript.cpp
    LIBS vexo_telnet Qt6::Network Qt6::Test)

vexo_test(tst_telnet_parser
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/net/TestTelnetParser.cpp
    LIBS vexo_telnet_test_support
    LABELS terminal
    TIMEOUT 60)
vexo_test(tst_async_socket
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/net/TestAsyncSocket.cpp
    LIBS vexo_telnet_test_support
    LABELS terminal
    TIMEOUT 60)
vexo_test(tst_telnet_connection
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/net/TestTelnetConnection.cpp
    LIBS vexo_telnet_test_support vexo_test_support
    LABELS terminal peers
    TIMEOUT 90)
