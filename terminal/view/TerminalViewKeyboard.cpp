#include "terminal/view/TerminalView.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <cstring>

// Key strokes: the key-down hook, key-definition capture, the key tables, letters with
// Ctrl / Shift / Caps Lock and the dead accent key; then typed characters.

namespace {

// Key-definition capture is armed for the whole program, whichever view sees the next key.
bool s_captureArmed = false;

// Caps Lock state as Qt shows it: a letter typed in the case Shift alone would not give.
bool ShiftLockFromText(const QKeyEvent& event, TShiftState shift) {
    const QString text = event.text();
    if (text.size() != 1 || !text[0].isLetter())
        return false;
    return text[0].isUpper() != bool(shift & ssShift);
}

char Replace(char ch, const char* from, const char* to) {
    const char* hit = std::strrchr(from, ch);
    return hit != nullptr && ch != '\0' ? to[hit - from] : ch;
}

} // namespace

bool TCustomTerminalView::event(QEvent* event) {
    // Keys typed into the terminal go to the host before any window shortcut sees them;
    // only Alt combinations stay free for the window's own accelerators.
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (!(key->modifiers() & Qt::AltModifier)) {
            key->accept();
            return true;
        }
    }
    return QWidget::event(event);
}

void TCustomTerminalView::keyPressEvent(QKeyEvent* event) {
    try {
        if (!HandleKeyDown(*event))
            QWidget::keyPressEvent(event);
    } catch (const std::exception& error) {
        // A key handler or the log failed: reported, never passed on into Qt's event loop.
        if (ShowMessage)
            ShowMessage(QApplication::applicationName(), QString::fromLocal8Bit(error.what()));
    }
}

bool TCustomTerminalView::HandleKeyDown(QKeyEvent& event) {
    const TPcKey pc = PcKeyFromQt(event);
    int virtKey = pc.VirtKey;
    TShiftState shift = ShiftFromQt(event);
    bool shiftLock = ShiftLockFromText(event, shift);
    uint8_t scanCode = pc.ScanCode;
    bool ext = pc.Ext;
    if (OnKeyDown) {
        OnKeyDown(this, virtKey, shift, shiftLock, scanCode, ext);
        if (virtKey == 0)
            return true;
    }
    char produced = 0;
    bool hasChar = false;
    bool consumed = false;
    if (virtKey < VirtKeys::Shift || virtKey > VirtKeys::Menu) {
        const TShiftState keys = shift & (ssShift | ssAlt | ssCtrl);
        if (scanCode == 0x37 && !ext && keys == (ssCtrl | ssAlt)) {
            s_captureArmed = true;
            return true;
        }
        if (s_captureArmed) {
            s_captureArmed = false;
            ShowKeyDefinition(scanCode, shift, ext);
            return true;
        }
        if (const TFuncKey* entry = FindFuncKey(m_fkeys, scanCode, shift, ext)) {
            if (const int len = int(std::strlen(entry->Sequence)); len > 0)
                KeyBuffer(entry->Sequence, len);
            return true;
        }
        consumed = HandleVirtKey(virtKey, shift, shiftLock, scanCode, produced, hasChar);
    }
    if (consumed) {
        if (hasChar)
            KeyPress(produced);
        return true;
    }
    // Not a key of ours: the character the keyboard layout makes of it, if any.
    const QString text = event.text();
    for (const QChar ch : text) {
        if (ch.unicode() == 0 || ch.unicode() > 255)
            continue;
        char key = char(ch.unicode());
        KeyPress(key);
    }
    return !text.isEmpty();
}

bool TCustomTerminalView::HandleVirtKey(int virtKey, TShiftState shift, bool shiftLock,
                                        uint8_t scanCode, char& produced, bool& hasChar) {
    switch (virtKey) {
    case VirtKeys::Back:
    case VirtKeys::Tab:
    case VirtKeys::Return:
    case VirtKeys::Escape:
        produced = char(virtKey);
        hasChar = true;
        return true;
    case VirtKeys::DeadAccent:
        if (shift & ssAlt)
            return false;
        (shift & ssShift ? m_deadDiaeresis : m_deadCircumflex) = true;
        return true;
    default:
        break;
    }
    if (virtKey >= VirtKeys::Prior && virtKey <= VirtKeys::Down) {
        // Page keys, End, Home and arrows typed on the keypad: looked up as extended keys.
        const TFuncKey* entry = FindFuncKey(m_fkeys, scanCode, shift, true);
        if (entry == nullptr)
            return false;
        if (const int len = int(std::strlen(entry->Sequence)); len > 0)
            KeyBuffer(entry->Sequence, len);
        return true;
    }
    if (virtKey >= 'A' && virtKey <= 'Z') {
        char ch = char(virtKey);
        if (shift & ssCtrl)
            ch = char(ch & 31);
        else if (!shiftLock && !(shift & ssShift))
            ch = char(ch | 32);
        produced = ApplyDeadKeys(ch);
        hasChar = true;
        return true;
    }
    return false;
}

char TCustomTerminalView::ApplyDeadKeys(char ch) {
    if (m_deadCircumflex) {
        ch = Replace(ch, "aeiou", "\xe2\xea\xee\xf4\xfb");
        m_deadCircumflex = false;
    }
    if (m_deadDiaeresis) {
        ch = Replace(ch, "aeiou", "\xe4\xeb\xef\xf6\xfc");
        m_deadDiaeresis = false;
    }
    return ch;
}

void TCustomTerminalView::ShowKeyDefinition(uint8_t scanCode, TShiftState shift, bool ext) {
    const QString text =
        KeyDefinitionText(scanCode, shift, ext, FindFuncKey(m_fkeys, scanCode, shift, ext));
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(text);
    if (ShowMessage)
        ShowMessage(QString("Key definition from keymap%1.cfg").arg(m_fkeys), text);
}

void TCustomTerminalView::KeyPress(char& key) {
    if (!m_screen->Translate)
        key = char(m_screen->OutputTable()[uint8_t(key)]);
    if (OnKeyPress)
        OnKeyPress(this, key);
    if (m_localEcho) {
        WriteChar(key);
        if (!m_autoRepaint)
            UpdateScreen();
    }
}

void TCustomTerminalView::KeyBuffer(const char* buffer, int len) {
    if (OnKeyBuffer) {
        OnKeyBuffer(this, buffer, len);
        return;
    }
    for (int i = 0; i < len; ++i) {
        char key = buffer[i];
        KeyPress(key);
    }
}
