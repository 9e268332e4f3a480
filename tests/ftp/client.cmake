# Tests of the FTP session library (vexo_ftp): unit tables, transcripts against a scripted
# server, and integration against real servers on 127.0.0.1.
set(ftp_client_tests ${CMAKE_CURRENT_LIST_DIR}/client)

vexo_test(tst_ftp_reply SOURCES ${ftp_client_tests}/TestFtpReply.cpp
          LIBS vexo_ftp LABELS ftp)
vexo_test(tst_ftp_pieces SOURCES ${ftp_client_tests}/TestFtpPieces.cpp
          LIBS vexo_ftp LABELS ftp)

# The scripted server that transcript tests talk to.
add_library(vexo_ftp_scripted_server STATIC ${ftp_client_tests}/ScriptedFtpServer.cpp
                                            ${ftp_client_tests}/ScriptedFtpServer.h)
target_link_libraries(vexo_ftp_scripted_server PUBLIC Qt6::Core Qt6::Network)
target_include_directories(vexo_ftp_scripted_server PUBLIC ${ftp_client_tests})
vexo_target(vexo_ftp_scripted_server)

vexo_test(tst_ftp_session SOURCES ${ftp_client_tests}/TestFtpSession.cpp
          LIBS vexo_ftp vexo_ftp_scripted_server LABELS ftp TIMEOUT 120)
vexo_test(tst_ftp_transfer SOURCES ${ftp_client_tests}/TestFtpTransfer.cpp
          LIBS vexo_ftp vexo_ftp_scripted_server LABELS ftp TIMEOUT 120)

# Against real servers on 127.0.0.1 (needs the peers of tests/peers).
if(TARGET vexo_test_support)
    vexo_test(tst_ftp_peers SOURCES ${ftp_client_tests}/TestFtpPeers.cpp
              LIBS vexo_ftp vexo_test_support LABELS ftp peers TIMEOUT 180)
    # One file above 4 GiB down and up: slow by nature (about half a minute on loopback).
    vexo_test(tst_ftp_bigfile SOURCES ${ftp_client_tests}/TestFtpBigFile.cpp
              LIBS vexo_ftp vexo_test_support LABELS ftp peers slow TIMEOUT 300)
    if(TARGET rxftp)
        vexo_test(tst_rxftp SOURCES ${ftp_client_tests}/TestRxftp.cpp
                  LIBS vexo_test_support LABELS ftp peers tools TIMEOUT 120)
        target_compile_definitions(tst_rxftp PRIVATE VEXO_RXFTP_PATH="$<TARGET_FILE:rxftp>")
        add_dependencies(tst_rxftp rxftp)
    endif()
endif()
