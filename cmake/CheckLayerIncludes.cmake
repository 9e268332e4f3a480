# Checks that no source file includes a header of a library above its own (the layers of
# cmake/VexoLayers.cmake). Run as a test:
#   cmake -DSOURCE_DIR=<source root> -P cmake/CheckLayerIncludes.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/VexoLayers.cmake)

set(violations)
set(checked 0)
foreach(row IN LISTS VEXO_LAYERS)
    vexo_layer_row("${row}" library folder uses)
    vexo_layer_below(${library} below)
    file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/${folder}/*.h
         ${SOURCE_DIR}/${folder}/*.cpp)
    foreach(file IN LISTS files)
        vexo_layer_of_file(${file} owner)
        # A deeper folder is a library of its own.
        if(NOT owner STREQUAL library)
            continue()
        endif()
        math(EXPR checked "${checked} + 1")
        file(STRINGS ${SOURCE_DIR}/${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]+\"")
        foreach(line IN LISTS includes)
            string(REGEX REPLACE "^[^\"]*\"([^\"]+)\".*$" "\\1" header "${line}")
            vexo_layer_of_file(${header} used)
            if(used AND NOT used STREQUAL library AND NOT used IN_LIST below)
                list(APPEND violations "${file} (${library}) includes ${header} (${used})")
            endif()
        endforeach()
    endforeach()
endforeach()

if(violations)
    list(JOIN violations "\n  " text)
    message(FATAL_ERROR "Includes against the layering:\n  ${text}")
endif()
message(STATUS "Layering: ${checked} source files include nothing above their library")
