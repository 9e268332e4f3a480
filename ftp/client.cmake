# vexo_ftp: the FTP session. Replies and their reader, line I/O over blocking sockets, the
# open sequence and commands, data channels, transfers with progress, and the session side of
# listings (their parsing is vexo_ftp_listing). QtCore only.
vexo_library(vexo_ftp
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/ByteQueue.cpp
        ${CMAKE_CURRENT_LIST_DIR}/DownloadTarget.cpp
        ${CMAKE_CURRENT_LIST_DIR}/FtpClient.cpp
        ${CMAKE_CURRENT_LIST_DIR}/FtpClientListing.cpp
        ${CMAKE_CURRENT_LIST_DIR}/FtpCommands.cpp
        ${CMAKE_CURRENT_LIST_DIR}/FtpDataAddress.cpp
        ${CMAKE_CURRENT_LIST_DIR}/FtpDataChannel.cpp
        ${CMAKE_CURRENT_LIST_DIR}/FtpDataChannelSetup.cpp
        ${CMAKE_CURRENT_LIST_DIR}/FtpFeatures.cpp
        ${CMAKE_CURRENT_LIST_DIR}/FtpFileTransfer.cpp
        ${CMAKE_CURRENT_LIST_DIR}/FtpLogin.cpp
        ${CMAKE_CURRENT_LIST_DIR}/FtpProgress.cpp
        ${CMAKE_CURRENT_LIST_DIR}/FtpReply.cpp
        ${CMAKE_CURRENT_LIST_DIR}/FtpReplyReader.cpp
        ${CMAKE_CURRENT_LIST_DIR}/FtpTransfer.cpp
        ${CMAKE_CURRENT_LIST_DIR}/FtpTypes.cpp
        ${CMAKE_CURRENT_LIST_DIR}/OneShotListener.cpp
        ${CMAKE_CURRENT_LIST_DIR}/OneTimePassword.cpp
        ${CMAKE_CURRENT_LIST_DIR}/SocketApi.cpp
        ${CMAKE_CURRENT_LIST_DIR}/SocketIO.cpp
        ${CMAKE_CURRENT_LIST_DIR}/TcpConnection.cpp
        ${CMAKE_CURRENT_LIST_DIR}/TextEncoding.cpp
    LIBS Qt6::Core vexo_ftp_listing)
if(WIN32)
    target_link_libraries(vexo_ftp PUBLIC ws2_32)
endif()
