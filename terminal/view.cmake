# Terminal view: paints a screen with QPainter and turns key strokes into bytes.
vexo_library(vexo_terminal_view
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/TerminalView.h
        ${CMAKE_CURRENT_LIST_DIR}/TerminalView.cpp
        ${CMAKE_CURRENT_LIST_DIR}/TerminalViewPaint.cpp
        ${CMAKE_CURRENT_LIST_DIR}/TerminalViewKeyboard.cpp
        ${CMAKE_CURRENT_LIST_DIR}/TerminalViewKeys.h
        ${CMAKE_CURRENT_LIST_DIR}/TerminalViewKeys.cpp
        ${CMAKE_CURRENT_LIST_DIR}/TerminalViewGlyphs.h
        ${CMAKE_CURRENT_LIST_DIR}/TerminalViewGlyphs.cpp
    LIBS vexo_terminal_screen Qt6::Widgets)
