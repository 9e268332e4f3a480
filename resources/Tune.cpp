/*
 * Wraps the embedded module array as a view without copying it.
 */
#include "resources/Tune.h"

#include "resources/EmbeddedData.h"

QByteArrayView ThemeModule() {
    return QByteArrayView(reinterpret_cast<const char*>(kThemeModule), qsizetype(kThemeModuleSize));
}
