/*
 * Gives group boxes one shared "Windows" style, created on first use.
 */
#include "app/Controls.h"

#include <QApplication>
#include <QPointer>
#include <QStyle>
#include <QStyleFactory>

namespace {

QStyle* ClassicGroupStyle() {
    static QPointer<QStyle> style;
    // No style is made before an application object exists; QPointer turns null if the style is
    // deleted, so it is created again.
    if (!style && QApplication::instance()) {
        style = QStyleFactory::create(QStringLiteral("Windows"));
        if (style)
            style->setParent(QApplication::instance()); // lives as long as the application
    }
    return style;
}

} // namespace

void UseClassicGroupBox(QGroupBox* group) {
    if (QStyle* style = ClassicGroupStyle())
        group->setStyle(style);
}
