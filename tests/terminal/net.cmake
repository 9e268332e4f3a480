# Socket and telnet protocol tests: pure parser tables, the socket against loopback servers,
# and the telnet connection against a scripted server and a real telnetd.
vexo_test(tst_telnet_parser
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/net/TestTelnetParser.cpp
        ${CMAKE_CURRENT_LIST_DIR}/net/TelnetTranscript.cpp
    LIBS vexo_telnet Qt6::Core
    LABELS terminal
    TIMEOUT 60)
vexo_test(tst_async_socket
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/net/TestAsyncSocket.cpp
        ${CMAKE_CURRENT_LIST_DIR}/net/LoopbackPeer.h
        ${CMAKE_CURRENT_LIST_DIR}/net/LoopbackPeer.cpp
    LIBS vexo_telnet Qt6::Network
    LABELS terminal
    TIMEOUT 60)
vexo_test(tst_telnet_connection
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/net/TestTelnetConnection.cpp
        ${CMAKE_CURRENT_LIST_DIR}/net/LoopbackPeer.h
        ${CMAKE_CURRENT_LIST_DIR}/net/LoopbackPeer.cpp
        ${CMAKE_CURRENT_LIST_DIR}/net/RecordingRelay.h
        ${CMAKE_CURRENT_LIST_DIR}/net/RecordingRelay.cpp
        ${CMAKE_CURRENT_LIST_DIR}/net/TelnetTranscript.h
        ${CMAKE_CURRENT_LIST_DIR}/net/TelnetTranscript.cpp
    LIBS vexo_telnet vexo_test_support Qt6::Network
    LABELS terminal peers
    TIMEOUT 90)
