# The layers of the program. Each library target lives in one folder and may use only the
# libraries listed for it, and whatever those use in turn: dependencies point one way, down.
# The program entry (program/main.cpp) composes every layer (it installs the feature panels into
# the main window); it, the tools, tests, benchmarks and fuzz targets sit on top and are not
# listed.
#
#   program ─> features (one panel a folder) ─> app ─> platform, resources, music
#                                                 ├─> telnet terminal ─> telnet, view
#                                                 └─> receiver jobs ─> receiver
#   cli ─> receiver jobs, discovery ─> receiver ─> ftp client ─> ftp listing ─> net
#    └──> passwords (the system's keyring; app uses it too)
#                                    └─> telnet ─> socket ─> net
#   telnet terminal ─> telnet, view ─> screen
#
# Each row: "target|folder|libraries it may use directly".
set(VEXO_LAYERS
    "vexo_net|net|"
    "vexo_ftp_listing|ftp/listing|vexo_net"
    "vexo_ftp|ftp/client|vexo_net vexo_ftp_listing"
    "vexo_terminal_screen|terminal/screen|"
    "vexo_socket|terminal/socket|vexo_net"
    "vexo_telnet|terminal/telnet|vexo_socket"
    "vexo_terminal_view|terminal/view|vexo_terminal_screen"
    "vexo_telnet_terminal|terminal/component|vexo_telnet vexo_terminal_view"
    "vexo_resources|resources|"
    "vexo_music|music|"
    "vexo_receiver|receiver|vexo_ftp vexo_telnet"
    "vexo_receiver_jobs|receiver/jobs|vexo_receiver"
    "vexo_passwords|receiver/passwords|"
    "vexo_discovery|receiver/discovery|vexo_receiver"
    "vexo_cli|cli|vexo_receiver_jobs vexo_passwords vexo_discovery"
    "vexo_platform|app/platform|vexo_receiver"
    "vexo_app|app|vexo_platform vexo_resources vexo_music vexo_receiver vexo_telnet_terminal vexo_passwords"
    "vexo_panel_common|features/common|vexo_app vexo_receiver_jobs"
    "vexo_panel_about|features/about|vexo_app"
    "vexo_panel_launchers|features/launchers|vexo_app"
    "vexo_panel_settings|features/settings|vexo_panel_common"
    "vexo_panel_media|features/media|vexo_panel_common"
    "vexo_panel_channels|features/channels|vexo_panel_common"
    "vexo_panel_packages|features/packages|vexo_panel_common"
    "vexo_panel_disk|features/disk|vexo_panel_common"
    "vexo_panel_console|features/console|vexo_panel_common"
    "vexo_panel_finder|features/finder|vexo_panel_common vexo_discovery"
    "vexo_features|features|vexo_panel_about vexo_panel_launchers vexo_panel_settings vexo_panel_media vexo_panel_channels vexo_panel_packages vexo_panel_disk vexo_panel_console vexo_panel_finder")

# The libraries that hold what VEXO does without a window: they may link Qt Core and Qt
# Network, never Qt Gui or Qt Widgets, so a command line or a scheduled run needs no display.
set(VEXO_GUILESS_LAYERS vexo_receiver vexo_receiver_jobs vexo_passwords vexo_discovery vexo_cli)

# vexo_layer_row(<row> <target-var> <folder-var> <uses-var>)
macro(vexo_layer_row row target_var folder_var uses_var)
    string(REPLACE "|" ";" _fields "${row};")
    list(GET _fields 0 ${target_var})
    list(GET _fields 1 ${folder_var})
    list(GET _fields 2 ${uses_var})
    separate_arguments(${uses_var})
endmacro()

# vexo_layer_below(<target> <out-var>): every library the target may use, directly or not.
function(vexo_layer_below target out_var)
    set(below)
    foreach(row IN LISTS VEXO_LAYERS)
        vexo_layer_row("${row}" name folder uses)
        if(name STREQUAL target)
            foreach(used IN LISTS uses)
                vexo_layer_below(${used} deeper)
                list(APPEND below ${used} ${deeper})
            endforeach()
        endif()
    endforeach()
    list(REMOVE_DUPLICATES below)
    set(${out_var} ${below} PARENT_SCOPE)
endfunction()

# vexo_layer_of_file(<path relative to the source root> <out-var>): the library whose folder
# holds the file (the deepest matching folder), or empty.
function(vexo_layer_of_file path out_var)
    set(best "")
    set(best_length 0)
    foreach(row IN LISTS VEXO_LAYERS)
        vexo_layer_row("${row}" name folder uses)
        string(LENGTH "${folder}/" length)
        string(SUBSTRING "${path}" 0 ${length} prefix)
        if(prefix STREQUAL "${folder}/" AND length GREATER best_length)
            set(best ${name})
            set(best_length ${length})
        endif()
    endforeach()
    set(${out_var} "${best}" PARENT_SCOPE)
endfunction()

# vexo_check_layer_links(): fails the configure step when a library links one that is not
# below it, or when a library of the program is missing from the table above.
function(vexo_check_layer_links)
    set(listed)
    foreach(row IN LISTS VEXO_LAYERS)
        vexo_layer_row("${row}" name folder uses)
        list(APPEND listed ${name})
        if(NOT TARGET ${name})
            continue()
        endif()
        vexo_layer_below(${name} below)
        get_target_property(links ${name} LINK_LIBRARIES)
        foreach(link IN LISTS links)
            if(link MATCHES "^vexo_" AND NOT link IN_LIST below)
                message(FATAL_ERROR "Layering: ${name} (${folder}/) links ${link}, which is not "
                                    "below it; see cmake/VexoLayers.cmake")
            endif()
        endforeach()
    endforeach()
    foreach(library IN LISTS VEXO_GUILESS_LAYERS)
        vexo_check_guiless(${library} ${library})
    endforeach()
    vexo_program_libraries(${PROJECT_SOURCE_DIR} libraries)
    foreach(library IN LISTS libraries)
        if(NOT library IN_LIST listed)
            message(FATAL_ERROR "Layering: the library ${library} has no row in "
                                "cmake/VexoLayers.cmake; give it its folder and its place")
        endif()
    endforeach()
endfunction()

# vexo_check_guiless(<library> <target>): fails when the target, or anything it links, is Qt's
# Gui or Widgets module.
function(vexo_check_guiless library target)
    if(NOT TARGET ${target})
        return()
    endif()
    get_target_property(links ${target} LINK_LIBRARIES)
    foreach(link IN LISTS links)
        if(link MATCHES "^Qt6?::(Gui|Widgets|OpenGL)")
            message(FATAL_ERROR "Layering: ${library} must run without a window, but links "
                                "${link} (through ${target}); see cmake/VexoLayers.cmake")
        endif()
        if(link MATCHES "^vexo_")
            vexo_check_guiless(${library} ${link})
        elseif(TARGET ${link} AND NOT link MATCHES "^Qt6?::")
            vexo_check_guiless_imported(${library} ${link})
        endif()
    endforeach()
endfunction()

# vexo_check_guiless_imported(<library> <target>): the same for a third-party library
# (qtkeychain, ...), whose link interface may bring Qt's Gui in behind its own name.
function(vexo_check_guiless_imported library target)
    get_target_property(links ${target} INTERFACE_LINK_LIBRARIES)
    foreach(link IN LISTS links)
        if(link MATCHES "^Qt6?::(Gui|Widgets|OpenGL)")
            message(FATAL_ERROR "Layering: ${library} must run without a window, but links "
                                "${link} (through ${target}); see cmake/VexoLayers.cmake")
        endif()
    endforeach()
endfunction()

# The program's own library targets: those outside tests/, bench/ and fuzz/.
function(vexo_program_libraries dir out_var)
    set(found)
    file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${dir})
    if(NOT relative MATCHES "^(tests|bench|fuzz)(/|$)")
        get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
        foreach(target IN LISTS targets)
            get_target_property(type ${target} TYPE)
            if(type MATCHES "LIBRARY$" AND target MATCHES "^vexo_")
                list(APPEND found ${target})
            endif()
        endforeach()
    endif()
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    foreach(subdir IN LISTS subdirs)
        vexo_program_libraries(${subdir} deeper)
        list(APPEND found ${deeper})
    endforeach()
    set(${out_var} ${found} PARENT_SCOPE)
endfunction()
