#include "app/KeyFilter.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <optional>

namespace {

constexpr char16_t kBackspace = 8;

bool IsDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// The character a key press types, as the system would deliver it: Ctrl+letter types the
// control character (Ctrl+V is 22). Nothing when the key types no character.
std::optional<QChar> TypedCharacter(const QKeyEvent& event) {
    switch (event.key()) {
    case Qt::Key_Backspace:
        return QChar(kBackspace);
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Delete:
        // They move the focus or delete; some platforms attach a control character to them
        // (DEL on X11), which must not make the filter swallow the key.
        return std::nullopt;
    default:
        break;
    }
    const QString text = event.text();
    if (text.isEmpty())
        return std::nullopt;
    QChar c = text.front();
    const bool control = event.modifiers().testFlag(Qt::ControlModifier) &&
                         !event.modifiers().testFlag(Qt::AltModifier);
    if (control && c.isLetter() && c.unicode() < 128)
        c = QChar(c.toUpper().unicode() & 0x1F);
    return c;
}

class TKeyFilterObject : public QObject {
public:
    TKeyFilterObject(TKeyFilterKind kind, int maxLength, QLineEdit* field)
        : QObject(field)
        , m_kind(kind)
        , m_maxLength(maxLength)
        , m_field(field) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const std::optional<QChar> typed = TypedCharacter(*static_cast<QKeyEvent*>(event));
            if (typed && (!KeyFilterAccepts(m_kind, *typed) || WouldExceedLimit(*typed)))
                return true;
        }
        // Shortcut overrides would let the field's own shortcuts (paste, undo) act on keys
        // this filter swallows; refuse them for swallowed characters too.
        if (event->type() == QEvent::ShortcutOverride) {
            const std::optional<QChar> typed = TypedCharacter(*static_cast<QKeyEvent*>(event));
            if (typed && !KeyFilterAccepts(m_kind, *typed)) {
                event->accept();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // A printable character typed into a full field (not replacing a selection).
    bool WouldExceedLimit(QChar typed) const {
        if (m_maxLength <= 0 || typed.unicode() < 32)
            return false;
        return m_field->text().size() - m_field->selectedText().size() >= m_maxLength;
    }

    TKeyFilterKind m_kind;
    int m_maxLength;
    QLineEdit* m_field;
};

} // namespace

bool KeyFilterAccepts(TKeyFilterKind kind, QChar typed) {
    switch (kind) {
    case TKeyFilterKind::kfAnything:
        return true;
    case TKeyFilterKind::kfIpAddress:
        return typed == QChar(kBackspace) || typed == u'.' || IsDigit(typed);
    case TKeyFilterKind::kfPort:
        return typed == QChar(kBackspace) || IsDigit(typed);
    case TKeyFilterKind::kfNothing:
        return false;
    }
    return false;
}

void InstallKeyFilter(QLineEdit* field, TKeyFilterKind kind, int maxLength) {
    field->installEventFilter(new TKeyFilterObject(kind, maxLength, field));
    field->setProperty("MaxLength", maxLength);
}
