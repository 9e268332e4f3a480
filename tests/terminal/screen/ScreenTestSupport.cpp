/*
 * Builds test screens from a short config string, renders a screen and its interpreter state as
 * text, and checks that feeding bytes in pieces ends in the same state as one whole feed.
 * SplitMismatch calls MakeScreen once for each feed it tries and compares their StateDump texts.
 * Any state that StateDump leaves out is therefore never checked by a split test.
 */
#include "ScreenTestSupport.h"

#include "terminal/screen/TerminalScreenDump.h"

#include <QStringList>

std::unique_ptr<TScreen> MakeScreen(const QString& config) {
    auto screen = std::make_unique<TScreen>();
    // Items are "key" or "key=value". A bare flag such as "wrap" has an empty value part that
    // converts to 0 and is ignored. For example "rows=5 cols=8" calls SetRowCount(5) and then
    // SetColCount(8). An empty config yields no items and keeps the TScreen defaults.
    for (const QString& item : config.split(' ', Qt::SkipEmptyParts)) {
        const QString key = item.section('=', 0, 0);
        const int value = item.section('=', 1).toInt();
        if (key == "rows")
            screen->SetRowCount(value);
        else if (key == "cols")
            screen->SetColCount(value);
        else if (key == "back")
            screen->SetBackRowCount(value);
        else if (key == "wrap")
            screen->AutoWrap = true;
        else if (key == "noxlat")
            screen->Translate = screen->TranslateInitial = true;
        else if (key == "copyback")
            screen->Options |= vtoCopyBackOnClear;
        else if (key == "autolf")
            screen->AutoLF = true;
        else if (key == "autocr")
            screen->AutoCR = true;
        else
            qFatal("unknown screen config item %s", qPrintable(item));
    }
    // Clearing after all sizes are set, and then emptying the changed area, gives every test a
    // blank screen with nothing marked changed; the changed-area tests depend on this start.
    screen->ClearScreen();
    screen->ClearChangedArea();
    return screen;
}

QString StateDump(const TScreen& s) {
    // All of the state goes into one string, so a single comparison finds any difference. The
    // escape buffer is converted with its explicit size, so every byte in it is kept.
    QString out = QString::fromStdString(DumpScreen(s, true));
    out +=
        QString("attr=%1 rev=%2 ul=%3 high=%4 saved=%5,%6 region=%7-%8 esc=%9[%10]\n")
            .arg(s.Attribute())
            .arg(s.ReverseVideo())
            .arg(s.Underline())
            .arg(s.ForceHighBit())
            .arg(s.SavedRow())
            .arg(s.SavedCol())
            .arg(s.ScrollTop())
            .arg(s.ScrollBottom())
            .arg(s.Escaping())
            .arg(QString::fromLatin1(s.EscapeBuffer().data(), qsizetype(s.EscapeBuffer().size())));
    // tableB compares addresses, so it is true only when the input table is the very object that
    // CharTableB returns.
    out += QString("lit=%1 xlat=%2 tableB=%3 off=%4 wrap=%5 ckm=%6 g0=%7\n")
               .arg(s.LiteralCount())
               .arg(s.Translate)
               .arg(&s.InputTable() == &CharTableB())
               .arg(s.CursorOff())
               .arg(s.AutoWrap)
               .arg(s.CursorKeyMode())
               .arg(QChar(s.CharSet(0)));
    const TChangedArea& changed = s.ChangedArea();
    out += QString("changed all=%1 %2,%3-%4,%5\n")
               .arg(changed.AllChanged)
               .arg(changed.Top)
               .arg(changed.Left)
               .arg(changed.Bottom)
               .arg(changed.Right);
    return out;
}

QString SplitMismatch(const QString& config, const QByteArray& bytes) {
    auto whole = MakeScreen(config);
    whole->WriteStr(bytes.toStdString());
    const QString expected = StateDump(*whole);
    // Cuts run from 1 to size-1, so both halves are non-empty; a 3-byte input is tried at cuts 1
    // and 2. The loop returns at the first cut that differs.
    for (qsizetype cut = 1; cut < bytes.size(); ++cut) {
        auto split = MakeScreen(config);
        split->WriteStr(bytes.left(cut).toStdString());
        split->WriteStr(bytes.mid(cut).toStdString());
        if (StateDump(*split) != expected)
            return QString("split at %1 differs:\n%2\nexpected:\n%3")
                .arg(cut)
                .arg(StateDump(*split), expected);
    }
    // Feeding one WriteChar per byte checks that path as well as WriteStr, against the same
    // expected state.
    auto single = MakeScreen(config);
    for (char ch : bytes)
        single->WriteChar(uint8_t(ch));
    if (StateDump(*single) != expected)
        return "byte-at-a-time differs:\n" + StateDump(*single) + "\nexpected:\n" + expected;
    // An empty result means every feed matched; callers test it with isEmpty.
    return {};
}

QString RowString(const TScreen& screen, int row) {
    return QString::fromStdString(RowText(screen, row));
}
