# Puts the default settings file beside the executable unless one is there already: the
# program rewrites it at every exit, and a rebuild must not throw the user's settings away.
#   cmake -DSOURCE=<default file> -DDESTINATION=<settings file> -P InstallDefaultSettings.cmake
if(NOT EXISTS "${DESTINATION}")
    file(COPY_FILE "${SOURCE}" "${DESTINATION}")
endif()
