# Shared compile settings for every target of the project.

set(VEXO_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wcast-align
                  -Woverloaded-virtual -Wformat=2 -Wimplicit-fallthrough)

# A fuzz build instruments every library for coverage and always runs with the sanitizers;
# the fuzz programs add libFuzzer's own main at link time (fuzz/CMakeLists.txt).
if(VEXO_FUZZ)
    set(VEXO_SANITIZE ON)
    add_compile_options(-fsanitize=fuzzer-no-link)
endif()

if(VEXO_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer
                        -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
endif()

# vexo_target(<target>): warnings, C++20 and the project's include root.
function(vexo_target target)
    target_compile_options(${target} PRIVATE ${VEXO_WARNINGS})
    target_compile_features(${target} PUBLIC cxx_std_20)
    if(WIN32)
        # <winsock2.h> brings in <windows.h>; lean, it leaves out the printer API, whose
        # SetPort macro would rename every member function called SetPort, and without
        # min/max macros std::min and std::max stay usable.
        target_compile_definitions(${target} PUBLIC WIN32_LEAN_AND_MEAN NOMINMAX)
    endif()
endfunction()

# vexo_library(<name> SOURCES ... [LIBS ...]): a static library whose headers are included
# by folder, e.g. #include "ftp/FtpClient.h".
function(vexo_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_LIBS})
    vexo_target(${name})
endfunction()

# vexo_executable(<name> SOURCES ... [LIBS ...])
function(vexo_executable name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS})
    vexo_target(${name})
endfunction()

# vexo_test(<name> SOURCES ... [LIBS ...] [LABELS ...] [TIMEOUT s] [GUI] [SECRET_SERVICE]
#           [PRIVATE_NETWORK])
# A Qt Test executable registered with CTest. GUI tests run on the offscreen platform.
# No test reaches the developer's keyring: the session bus is switched off for every test
# (D-Bus answers at once that there is none), except that a SECRET_SERVICE test runs on a
# private bus with a keyring of its own (tests/peers/secret-service; not on Windows).
# PRIVATE_NETWORK tests (those that search the network) run only through
# tests/peers/in-private-network, in a network namespace whose only interface is loopback.
function(vexo_test name)
    cmake_parse_arguments(ARG "GUI;SECRET_SERVICE;PRIVATE_NETWORK" "TIMEOUT" "SOURCES;LIBS;LABELS"
                          ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
    target_link_libraries(${name} PRIVATE Qt6::Test ${ARG_LIBS})
    vexo_target(${name})
    set(env "VEXO_SOURCE_DIR=${PROJECT_SOURCE_DIR}" "VEXO_BINARY_DIR=${PROJECT_BINARY_DIR}"
            "QT_QPA_PLATFORM=offscreen")
    set(wrappers)
    if(ARG_PRIVATE_NETWORK AND NOT WIN32)
        list(APPEND wrappers ${PROJECT_SOURCE_DIR}/tests/peers/in-private-network)
    endif()
    if(ARG_SECRET_SERVICE AND NOT WIN32)
        list(APPEND wrappers ${PROJECT_SOURCE_DIR}/tests/peers/secret-service)
    else()
        list(APPEND env "DBUS_SESSION_BUS_ADDRESS=disabled:")
    endif()
    if(wrappers)
        add_test(NAME ${name} COMMAND ${wrappers} $<TARGET_FILE:${name}>)
    else()
        add_test(NAME ${name} COMMAND ${name})
    endif()
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT 300)
    endif()
    set_tests_properties(${name} PROPERTIES TIMEOUT ${ARG_TIMEOUT} ENVIRONMENT "${env}"
                                            LABELS "${ARG_LABELS}")
endfunction()
