# vexo_telnet: the asynchronous socket and the telnet protocol on top of it. Qt Core only.
vexo_library(vexo_telnet
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/SocketErrors.cpp
        ${CMAKE_CURRENT_LIST_DIR}/SocketResolver.cpp
        ${CMAKE_CURRENT_LIST_DIR}/SocketSendQueue.cpp
        ${CMAKE_CURRENT_LIST_DIR}/SocketPlatform.cpp
        ${CMAKE_CURRENT_LIST_DIR}/SocketPlatformWin.cpp
        ${CMAKE_CURRENT_LIST_DIR}/AsyncSocket.h
        ${CMAKE_CURRENT_LIST_DIR}/AsyncSocket.cpp
        ${CMAKE_CURRENT_LIST_DIR}/AsyncSocketEvents.cpp
        ${CMAKE_CURRENT_LIST_DIR}/TelnetOptions.cpp
        ${CMAKE_CURRENT_LIST_DIR}/TelnetParser.cpp
        ${CMAKE_CURRENT_LIST_DIR}/TelnetConnection.h
        ${CMAKE_CURRENT_LIST_DIR}/TelnetConnection.cpp
    LIBS Qt6::Core)
if(WIN32)
    target_link_libraries(vexo_telnet PUBLIC ws2_32)
endif()
