# Tests of the FTP session library (vexo_ftp): unit tables, transcripts against a scripted
# server, and integration against real servers on 127.0.0.1.
set(ftp_client_tests ${CMAKE_CURRENT_LIST_DIR}/client)

vexo_test(tst_ftp_reply SOURCES ${ftp_client_tests}/TestFtpReply.cpp
          LIBS vexo_ftp LABELS ftp)
