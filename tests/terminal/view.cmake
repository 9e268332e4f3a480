# Terminal view tests, on the offscreen platform.
vexo_test(tst_terminal_view
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/view/TestTerminalView.cpp
    LIBS vexo_terminal_view Qt6::Widgets
    LABELS terminal
    TIMEOUT 120
    GUI)
vexo_test(tst_terminal_view_keys
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/view/TestTerminalViewKeys.cpp
    LIBS vexo_terminal_view Qt6::Widgets
    LABELS terminal
    TIMEOUT 120
    GUI)
