// The live output of a shell command between its markers.

#include "receiver/CommandOutputStream.h"

#include "receiver/ShellCommand.h"

#include <QRegularExpression>
#include <utility>

namespace {

// Longer than the echo's tail that may hold the begin marker with its line end.
constexpr qsizetype kBeforeOutputKept = 256;
// Longer than any exit marker ("<vexo-exit:255>").
constexpr qsizetype kMarkerLength = 16;

} // namespace

TCommandOutputStream::TCommandOutputStream(TSink sink)
    : m_sink(std::move(sink)) {}

void TCommandOutputStream::Start() {
    m_phase = TPhase::BeforeOutput;
    m_pending.clear();
}

void TCommandOutputStream::Feed(const char* data, int len) {
    if (m_phase == TPhase::Idle || len <= 0)
        return;
    m_pending.append(data, len);
    if (m_phase == TPhase::BeforeOutput) {
        const qsizetype begin = m_pending.indexOf(ShellCommand::kBeginMarker);
        const qsizetype lineEnd = begin < 0 ? -1 : m_pending.indexOf('\n', begin);
        if (lineEnd < 0) {
            m_pending = m_pending.right(kBeforeOutputKept);
            return;
        }
        m_pending.remove(0, lineEnd + 1);
        m_phase = TPhase::Output;
    }
    PassOutput();
}

void TCommandOutputStream::PassOutput() {
    static const QRegularExpression marker(QStringLiteral("<vexo-exit:[0-9]{1,3}>"));
    const QRegularExpressionMatch found = marker.match(QString::fromLatin1(m_pending));
    qsizetype end = m_pending.size();
    if (found.hasMatch()) {
        end = found.capturedStart(); // Latin-1: one character a byte
        m_phase = TPhase::Idle;
    } else {
        const qsizetype open = m_pending.lastIndexOf('<');
        if (open >= 0 && open > m_pending.size() - kMarkerLength)
            end = open;
    }
    if (end > 0 && m_sink)
        m_sink(m_pending.left(end));
    m_pending = m_phase == TPhase::Idle ? QByteArray() : m_pending.mid(end);
}

void TCommandOutputStream::Finish() {
    if (m_phase == TPhase::Output && !m_pending.isEmpty() && m_sink)
        m_sink(m_pending);
    m_phase = TPhase::Idle;
    m_pending.clear();
}
