# Tests of the listing library: the Unix line rules, the line parse, real listings captured
# from GNU ls, pyftpdlib and vsftpd (data/), and the choice of parser for a whole listing.
set(listing_test_dir ${CMAKE_CURRENT_LIST_DIR}/listing)
# Each entry is "test name:source file".
foreach(entry tst_ftp_list_unix_rules:TestFtpListUnixRules tst_ftp_list_unix_line:TestFtpListUnixLine
              tst_ftp_list_fixtures:TestFtpListFixtures tst_ftp_listing:TestFtpListing)
    string(REPLACE ":" ";" entry ${entry})
    list(GET entry 0 test)
    list(GET entry 1 source)
    vexo_test(${test}
        SOURCES ${listing_test_dir}/${source}.cpp ${listing_test_dir}/ListingTestSupport.h
        LIBS vexo_ftp_listing
        LABELS ftp listing
        TIMEOUT 60)
    target_compile_definitions(${test} PRIVATE VEXO_LISTING_DATA="${listing_test_dir}/data")
endforeach()
