#pragma once

// The About window: a picture and five lines about the product, with a tune playing while it
// is open. Closing it stops the tune, gives the main window its ABOUT button back and frees
// the window.

#include <QWidget>

class QAbstractButton;
class TMainWindow;
class TMusicPlayer;

class TAboutWindow : public QWidget {
    Q_OBJECT
public:
    // A window of the main window (it closes with it); aboutButton is enabled again on close.
    TAboutWindow(QWidget* mainWindow, TMusicPlayer& music, QAbstractButton* aboutButton);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildControls();

    TMusicPlayer& m_music;
    QAbstractButton* m_aboutButton;
};

// The ABOUT button of the main window: opens the About window and starts its tune.
class TAboutFeature : public QObject {
public:
    explicit TAboutFeature(TMainWindow& form);

    void OnAboutClicked();

private:
    TMainWindow& m_window;
};
