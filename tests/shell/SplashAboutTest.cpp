/*
 * Checks the splash window and the About box as they appear, by grabbing pixels and comparing
 * positions with the frame's client area. A picture is loaded by name and shown over the frame,
 * and its timer event is sent by hand so that no test waits for it. The About box is driven both
 * directly and through its menu command, where a queued callback must act while the modal loop
 * runs.
 */
#include "ShellFixture.h"

#include "shell/AboutBox.h"
#include "shell/Commands.h"
#include "shell/MessageBoxes.h"
#include "shell/Program.h"
#include "shell/Splash.h"

#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QTimerEvent>
#include <QtTest/QTest>

#include <cstdlib>

namespace {

class SplashAboutTest : public ShellFixture { };

// Offscreen grabs land where TARNIK_GRAB_DIR says, for a look at them.
void KeepGrab(const QImage& image, const char* name)
{
    // Without the variable nothing is written, and a failed save does not fail the test.
    if (const char* dir = std::getenv("TARNIK_GRAB_DIR"))
        image.save(QString(dir) + "/" + name);
}

// Counts clearly red pixels: (200, 40, 40) counts, (200, 120, 40) does not. The loops include
// right() and bottom(), which in a QRect are the last column and row inside it. The area must lie
// within the image.
int RedPixels(const QImage& image, const QRect& area)
{
    int red = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            QColor c = image.pixelColor(x, y);
            red += c.red() > 180 && c.green() < 90 && c.blue() < 90;
        }
    return red;
}

TEST_F(SplashAboutTest, PictureIsFoundByNameAtItsSize)
{
    QImage picture = LoadDibResource(SplashPictureName);
    EXPECT_EQ(DibWidth(picture), 400);
    EXPECT_EQ(DibHeight(picture), 294);
    EXPECT_EQ(DibBitCount(picture), 24);
    // An unknown name gives a null image, whose measures are all 0. The splash then refuses both a
    // null picture and a missing parent by returning null.
    QImage unknown = LoadDibResource("TARNIK66");
    EXPECT_TRUE(unknown.isNull());
    EXPECT_EQ(DibWidth(unknown) + DibHeight(unknown) + DibBitCount(unknown), 0);
    EXPECT_EQ(ShowSplashScreen(frame.get(), unknown, 4000), nullptr);
    EXPECT_EQ(ShowSplashScreen(nullptr, picture, 4000), nullptr);
}

TEST_F(SplashAboutTest, StartupSplashShowsOverTheFrameAndGoesWithItsTimer)
{
    InstallSubsystems();
    platform::Seam<ShellHooks>::Get().ShowSplash(frame.get());
    auto* splash = frame->findChild<SplashWindow*>(SplashWindowClassName);
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(splash->parentWidget(), frame.get());
    EXPECT_EQ(splash->size(), QSize(400, 294));
    EXPECT_TRUE(splash->isVisible());
    EXPECT_FALSE(splash->isEnabled());
    // The picture is 400 by 294, so half of it is 200 by 147. A client area of 1000 by 650 would
    // put the splash at (300, 178) within it.
    QWidget* client = frame->centralWidget();
    // Centred over the client area, below the menu bar.
    EXPECT_EQ(splash->pos(),
        client->pos() + QPoint(client->width() / 2 - 200, client->height() / 2 - 147));
    EXPECT_FALSE(splash->splashText().isEmpty());

    QImage shown = splash->grab().toImage();
    KeepGrab(shown, "splash.png");
    EXPECT_GT(RedPixels(shown, QRect(25, 260, 300, 14)), 20) << "the window text is red";

    ASSERT_NE(splash->timerId(), 0);
    // Turns null when the window is destroyed, so the deletion can be checked without touching a
    // dead pointer.
    QPointer<SplashWindow> watch(splash);
    QTimerEvent tick(splash->timerId());
    QCoreApplication::sendEvent(splash, &tick);
    // Deferred deletions do not run by themselves here, as the test is not inside an event loop;
    // this call carries them out for all objects.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watch.isNull());
}

TEST_F(SplashAboutTest, SplashStaysCentredWhileTheFrameIsLaidOutShownAndResized)
{
    // As at start-up: the splash comes before the frame is shown and laid out.
    frame.reset();
    // The old frame is gone before this line; assignment alone would build the new one while the
    // old still existed.
    frame = std::make_unique<Frame>();
    frame->BuildMainMenu();
    frame->setGeometry(0, 0, 1000, 700);
    SplashWindow* splash = ShowStartupSplash(frame.get());
    ASSERT_NE(splash, nullptr);
    QWidget* client = frame->centralWidget();
    // Computed anew at each call, since the client area changes size between the checks.
    const auto centred = [&] {
        return client->pos() + QPoint(client->width() / 2 - 200, client->height() / 2 - 147);
    };
    frame->show();
    QCoreApplication::processEvents();
    // Proves that the layout has run; otherwise the position would be compared with a client area
    // not yet sized.
    ASSERT_GT(client->height(), 600);
    EXPECT_EQ(splash->pos(), centred());
    frame->resize(700, 500);
    QCoreApplication::processEvents();
    EXPECT_EQ(splash->pos(), centred());
}

TEST_F(SplashAboutTest, WithoutTextOnlyThePictureAndWithoutTimeNoTimer)
{
    QImage picture = LoadDibResource(SplashPictureName);
    SplashWindow* splash = ShowSplashScreen(frame.get(), picture, 0);
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(splash->timerId(), 0) << "it stays until its parent goes";
    // QImage comparison takes the format into account, so the grab is converted to 24 bits like
    // the picture. Equality shows that no text at all is drawn while none is set.
    QImage plain = splash->grab().toImage().convertToFormat(QImage::Format_RGB888);
    EXPECT_EQ(plain, picture);

    splash->setSplashText("Licensed to the test");
    QImage text = splash->grab().toImage();
    EXPECT_GT(RedPixels(text, QRect(25, 260, 300, 14)), 20);
    // The title lines go over the picture at their place in the text colour.
    int dark = 0;
    for (int y = 100; y < 128; ++y)
        for (int x = 185; x < 390; ++x)
            dark += text.pixelColor(x, y).lightness() < 80;
    // The area holds 205 by 28, that is 5740 pixels; more than 40 dark ones are taken as
    // lettering.
    EXPECT_GT(dark, 40);
}

TEST_F(SplashAboutTest, AboutBoxShowsItsFieldsAndClosesOnlyThroughOk)
{
    AboutDialog box(frame.get());
    EXPECT_EQ(box.objectName(), "IDD_ABOUT");
    EXPECT_EQ(box.windowTitle(), ProgramTitle);
    EXPECT_TRUE(box.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(box.field(IDC_ABOUT_PRODUCT), "TARNIK 6\r\nIntegrated Development Environment");
    // Two line breaks, hence three lines of notices.
    EXPECT_EQ(box.field(IDC_ABOUT_NOTICES).count("\r\n"), 2);
    EXPECT_FALSE(box.field(IDC_ABOUT_VERSION).isEmpty());
    EXPECT_FALSE(box.field(IDC_ABOUT_TERMS).isEmpty());
    EXPECT_NE(box.findChild<QLabel*>("contact"), nullptr);
    auto* icon = box.findChild<QLabel*>(QString::number(ProgramIconId));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->pixmap().size(), QSize(32, 32));

    box.show();
    // The grab and the keys below need the box to be on screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    KeepGrab(box.grab().toImage(), "about.png");
    QTest::keyClick(&box, Qt::Key_Escape);
    box.close();
    EXPECT_TRUE(box.isVisible()) << "Escape and the close box leave it open";
    QTest::keyClick(&box, Qt::Key_Return);
    EXPECT_FALSE(box.isVisible());
    // The result is that of an accepted dialog, so Return went through OK.
    EXPECT_EQ(box.result(), 1);
}

TEST_F(SplashAboutTest, HelpAboutRunsTheModalBox)
{
    InstallSubsystems();
    bool seen = false;
    QPoint at, centred;
    // Queued before the command, because sendCommand does not return until the box closes. The
    // callback runs inside the modal loop, and its key press is what ends it.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<AboutDialog*>(QApplication::activeModalWidget());
        seen = box != nullptr;
        if (box) {
            at = box->frameGeometry().topLeft();
            // Measured while the box is open, as centring depends on its shown outer size.
            centred = centredInFrame(box);
            QTest::keyClick(box, Qt::Key_Enter);
        }
    });
    frame->sendCommand(IDM_ABOUT);
    EXPECT_TRUE(seen);
    EXPECT_EQ(at, centred) << "centred in the frame at the size it shows";
}

}  // namespace
