#pragma once
// The start-up splash: the picture TARNIK65 with the product's text over it, shown
// over the frame until its timer ends it. A QImage stands for a packed
// device-independent bitmap.

#include "resources/SplashPicture.h"

#include <QImage>
#include <QString>
#include <QWidget>

class QPainter;

inline constexpr char SplashWindowClassName[] = "Wobrix##SplashScreenClass";
constexpr int SplashMilliseconds = 4000;

QImage CopyDib(const QImage& picture);
int DibBitCount(const QImage& picture);  // 0 for a null picture
int DibWidth(const QImage& picture);
int DibHeight(const QImage& picture);
// Draws the whole picture with its top-left corner at x, y.
bool DrawDib(const QImage& picture, QPainter& painter, int x, int y);

class SplashWindow : public QWidget {
    Q_OBJECT
public:
    SplashWindow(QWidget* owner, const QImage& picture, int milliseconds);
    ~SplashWindow() override;

    // The window text, drawn in red under the product lines; empty: no text at all.
    void setSplashText(const QString& text);
    QString splashText() const { return text; }
    int timerId() const { return timer; }  // 0: none

protected:
    void paintEvent(QPaintEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    // The owner's client area as it is laid out and shown: the splash stays centred on it.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QImage picture;
    QColor textColour = Qt::black;
    QString text;
    int timer = 0;
};

// A splash over owner for the given time (0: until the owner goes), centred on
// the owner's client area and kept there while the owner is laid out, shown and
// resized; null without an owner or a picture.
SplashWindow* ShowSplashScreen(QWidget* owner, const QImage& picture, int milliseconds);

// Start-up's step: TARNIK65 over the frame for four seconds with the licence notice.
SplashWindow* ShowStartupSplash(QWidget* frame);
