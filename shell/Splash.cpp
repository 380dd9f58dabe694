#include "shell/Splash.h"

#include "shell/WindowPlacement.h"

#include <QMainWindow>
#include <QPainter>
#include <QTimerEvent>

namespace {

const char* const TitleLines[] = {"TARNIK 6", "Integrated Development Environment"};
const char TermsNotice[] = "Free for teaching and learning; provided as is, without warranty.";
const char* const ProductLines[] = {
    "Tarnik 6, MC68000 (Kaltu)",
    "Copyright (C) 2026 Tessik Laboratories. All rights reserved.",
};
const char LicenceNotice[] = "Licensed for free use in schools and universities";

QFont SplashFont()
{
    QFont font("DejaVu Sans");
    // A size in pixels, not points, keeps the text within the 14-pixel line step whatever the
    // screen's resolution.
    font.setPixelSize(11);
    return font;
}

}  // namespace

// QImage shares its pixels between plain copies; copy() gives the result pixels of its own.
QImage CopyDib(const QImage& picture) { return picture.copy(); }

int DibBitCount(const QImage& picture) { return picture.isNull() ? 0 : picture.depth(); }

int DibWidth(const QImage& picture) { return picture.isNull() ? 0 : picture.width(); }

int DibHeight(const QImage& picture) { return picture.isNull() ? 0 : picture.height(); }

bool DrawDib(const QImage& picture, QPainter& painter, int x, int y)
{
    // A painter that could not begin on its device is inactive, and drawing with it would only
    // give warnings.
    if (picture.isNull() || !painter.isActive())
        return false;
    painter.drawImage(x, y, picture);
    return true;
}

SplashWindow::SplashWindow(QWidget* owner, const QImage& picture, int milliseconds)
    : QWidget(owner), picture(CopyDib(picture))
{
    setObjectName(SplashWindowClassName);
    // Shown only: clicks go through and it never takes the focus.
    setEnabled(false);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedSize(DibWidth(this->picture), DibHeight(this->picture));
    if (milliseconds)
        timer = startTimer(milliseconds, Qt::PreciseTimer);
    // Shown before the frame, whose client area has its size only once the frame
    // is laid out on the screen (maximised by the window manager, later).
    auto* frame = qobject_cast<QMainWindow*>(owner);
    if (QWidget* client = frame && frame->centralWidget() ? frame->centralWidget() : owner)
        client->installEventFilter(this);
}

SplashWindow::~SplashWindow()
{
    if (timer)
        killTimer(timer);
}

void SplashWindow::setSplashText(const QString& newText)
{
    text = newText;
    update();
}

void SplashWindow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    DrawDib(picture, p, 0, 0);
    if (text.isEmpty())
        return;
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(SplashFont());
    p.setPen(textColour);
    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine;
    // Each line gets a box 14 pixels high that reaches from x to the right edge, so longer text is
    // clipped there.
    auto line = [&](int x, int y, const QString& s) {
        p.drawText(QRect(x, y, width() - x, 14), flags, s);
    };
    // The titles stand at y 100 and 114, just above the gold rule at 130. The count must match
    // TitleLines.
    for (int i = 0; i < 2; ++i)
        line(185, 100 + 14 * i, TitleLines[i]);
    line(25, 190, TermsNotice);
    int y = 210;
    for (const char* product : ProductLines) {
        if (y >= 490)
            break;
        line(25, y, product);
        y += 14;
    }
    p.setPen(QColor(255, 0, 0));
    // Lies between the grey rule at 244 and the gold one at 278.
    line(25, 260, text);
}

bool SplashWindow::eventFilter(QObject*, QEvent* event)
{
    if (event->type() == QEvent::Resize || event->type() == QEvent::Move)
        CenterWindowInFrame(this);
    return false;
}

void SplashWindow::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != timer)
        return;
    killTimer(timer);
    // Zero tells the destructor that there is no timer left to kill.
    timer = 0;
    hide();
    // Deleting at once would destroy the object while its own event handler still runs, so the
    // event loop does it later. A pointer kept from ShowSplashScreen is invalid after that.
    deleteLater();
}

SplashWindow* ShowSplashScreen(QWidget* owner, const QImage& picture, int milliseconds)
{
    if (!owner || picture.isNull())
        return nullptr;
    auto* splash = new SplashWindow(owner, picture, milliseconds);
    // Centring relies on the final size, which the constructor has fixed, and comes before show so
    // that the splash does not appear elsewhere first.
    CenterWindowInFrame(splash);
    splash->show();
    // Puts the splash above the owner's other child widgets.
    splash->raise();
    return splash;
}

SplashWindow* ShowStartupSplash(QWidget* frame)
{
    QImage picture = LoadDibResource(SplashPictureName);
    SplashWindow* splash = ShowSplashScreen(frame, picture, SplashMilliseconds);
    // The splash is null when there is no frame. The text is set after show, and setSplashText
    // asks for another paint.
    if (splash)
        splash->setSplashText(LicenceNotice);
    return splash;
}
