# vexo_ftp_listing: remote directory listings and their parsers. Pure text in, entries out;
# no sockets, QtCore only.
vexo_library(vexo_ftp_listing
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/FtpListErrors.h
        ${CMAKE_CURRENT_LIST_DIR}/FtpListItem.h
        ${CMAKE_CURRENT_LIST_DIR}/FtpListItem.cpp
        ${CMAKE_CURRENT_LIST_DIR}/FtpListItems.h
        ${CMAKE_CURRENT_LIST_DIR}/FtpListItems.cpp
        ${CMAKE_CURRENT_LIST_DIR}/FtpListRaw.h
        ${CMAKE_CURRENT_LIST_DIR}/FtpListRaw.cpp
        ${CMAKE_CURRENT_LIST_DIR}/FtpListParser.h
        ${CMAKE_CURRENT_LIST_DIR}/FtpListParser.cpp
        ${CMAKE_CURRENT_LIST_DIR}/FtpListRegistry.h
        ${CMAKE_CURRENT_LIST_DIR}/FtpListRegistry.cpp
        ${CMAKE_CURRENT_LIST_DIR}/FtpListParseNlst.h
        ${CMAKE_CURRENT_LIST_DIR}/FtpListParseNlst.cpp
        ${CMAKE_CURRENT_LIST_DIR}/FtpListParseMlst.h
        ${CMAKE_CURRENT_LIST_DIR}/FtpListParseMlst.cpp
        ${CMAKE_CURRENT_LIST_DIR}/FtpListTextPool.h
        ${CMAKE_CURRENT_LIST_DIR}/FtpListUnixRules.h
        ${CMAKE_CURRENT_LIST_DIR}/FtpListUnixRules.cpp
        ${CMAKE_CURRENT_LIST_DIR}/FtpListParseUnix.h
        ${CMAKE_CURRENT_LIST_DIR}/FtpListParseUnix.cpp
        ${CMAKE_CURRENT_LIST_DIR}/FtpListUnixLine.cpp
        ${CMAKE_CURRENT_LIST_DIR}/FtpListing.h
        ${CMAKE_CURRENT_LIST_DIR}/FtpListing.cpp
    LIBS Qt6::Core)
