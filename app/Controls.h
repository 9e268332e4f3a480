#pragma once

// Small helpers that place a control of a form under its form name.

#include <QAbstractButton>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QRect>
#include <QString>
#include <QWidget>

// A new control of type T, child of parent, named and placed.
template <class T, class... Args>
T* NewControl(QWidget* parent, const char* name, const QRect& geometry, Args&&... args) {
    auto* control = new T(std::forward<Args>(args)..., parent);
    control->setObjectName(QString::fromLatin1(name));
    control->setGeometry(geometry);
    return control;
}

// A label sized to its text, its top-left corner at the point.
inline QLabel* NewLabel(QWidget* parent, const char* name, const QString& text, QPoint at) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->move(at);
    label->adjustSize();
    return label;
}

// Narrows the button's font until its caption fits the fixed width: first a condensed face
// where the system has one, then smaller sizes, never below 6 points.
inline void FitCaption(QAbstractButton* button, int padding = 8) {
    QFont font = button->font();
    auto fits = [&] {
        return QFontMetrics(font).horizontalAdvance(button->text()) + padding <= button->width();
    };
    if (!fits())
        font.setStretch(QFont::SemiCondensed);
    while (!fits() && font.pointSizeF() > 6.0)
        font.setPointSizeF(font.pointSizeF() - 0.5);
    button->setFont(font);
}

// Group boxes in the classic desktop look: the caption sits on the frame's top line, so the
// frame encloses the controls placed from the box's top edge on. Only the box takes this
// style; its controls keep the application's.
void UseClassicGroupBox(QGroupBox* group);
