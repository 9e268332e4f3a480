# What "cmake --install" puts where, and the Debian package CPack makes of it
# (scripts/package). Installed: the program as "vexo", its command line vexo-cli with its
# manual page, the two command-line tools, the desktop entry and the icon. No settings file is
# installed: an installed program keeps its settings and backups in the user's data folder
# (receiver/DataFolder.h).
include(GNUInstallDirs)

if(TARGET VEXO)
    if(WIN32)
        install(TARGETS VEXO RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    else()
        # Program names on Linux are lower case; the build tree keeps VEXO. A renamed file is
        # not stripped by "install/strip" and CPack as targets are, so it is done here.
        install(PROGRAMS $<TARGET_FILE:VEXO> DESTINATION ${CMAKE_INSTALL_BINDIR} RENAME vexo)
        install(CODE "
            if(CMAKE_INSTALL_DO_STRIP)
                execute_process(COMMAND \"${CMAKE_STRIP}\"
                    \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/vexo\")
            endif()")
        install(FILES ${PROJECT_SOURCE_DIR}/program/vexo.desktop
                DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
        install(FILES ${PROJECT_SOURCE_DIR}/resources/data/vexo.png
                DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)
    endif()
endif()
foreach(tool rxftp vtreplay vexo-cli)
    if(TARGET ${tool})
        install(TARGETS ${tool} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    endif()
endforeach()
# The command line's manual page, gzipped as Debian keeps them (gzip -n: no name or time in
# the header, so the package is the same from build to build).
if(TARGET vexo-cli AND NOT WIN32)
    find_program(VEXO_GZIP gzip REQUIRED)
    set(page ${PROJECT_BINARY_DIR}/cli/vexo-cli.1)
    set(manual ${page}.gz)
    add_custom_command(OUTPUT ${manual}
        COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/cli/vexo-cli.1 ${page}
        COMMAND ${VEXO_GZIP} -9nf ${page}
        DEPENDS ${PROJECT_SOURCE_DIR}/cli/vexo-cli.1 VERBATIM)
    add_custom_target(vexo-cli-manual ALL DEPENDS ${manual})
    install(FILES ${manual} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()

set(CPACK_PACKAGE_NAME vexo)
set(CPACK_PACKAGE_VENDOR "The VEXO team")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "desktop manager for Enigma2 satellite receivers")
set(CPACK_PACKAGE_DESCRIPTION "VEXO looks after an Enigma2-based satellite receiver over \
the home network: a telnet console, backup and restore of the channel settings, moving \
recordings to and from the receiver, channel list upload, package installation and disk \
formatting, for every receiver of the household, found on the local network. It talks to the receiver through FTP, telnet and its web interface, and keeps passwords in the system's keyring.")
set(CPACK_PACKAGE_CONTACT "The VEXO team <vexo@example.org>")
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT) # vexo_<version>_<arch>.deb
set(CPACK_DEBIAN_PACKAGE_SECTION net)
# The libraries the programs link (Qt, libjpeg, libopenmpt, PortAudio) become the package's
# dependencies, with the versions the build saw; Qt's X11 platform plugin comes with its GUI
# library.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Finding receivers asks the system's mDNS daemon, and passwords go to the system's keyring;
# without either VEXO still works (the subnet probe, passwords in VEXO.ini).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "avahi-daemon, gnome-keyring | libkf5wallet-bin")
include(CPack)
