/*
 * Moves one window between two screens and checks that its coins and a grab of it take on the
 * pixel ratio of the screen it lands on. The rows share form_: the first opens the window, the
 * second finds it where the first left it, and closeForm1() waits until both are done. Pixmaps are
 * read only once the new ratio has arrived.
 */
#include "ShownForm1.h"
#include "WidgetTestMain.h"
#include "main/Form1.h"

#include <QLabel>
#include <QScreen>
#include <QWindow>
#include <QtTest>

using namespace morvane;

// Runs on two offscreen screens, the second twice as dense (two-screens.json).
class Form1ScreenChangeTest : public QObject, protected test::ShownForm1 {
    Q_OBJECT

private slots:
    void initTestCase() { QCOMPARE(QGuiApplication::screens().size(), 2); }

    void movingScreensRedrawsTheCoins_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<qreal>("ratio");
        QTest::addRow("onto the dense screen") << "dense" << 2.0;
        QTest::addRow("back onto the standard screen") << "standard" << 1.0;
    }

    // Coins kept from the first screen would be blurred, or drawn at half size, on the other.
    void movingScreensRedrawsTheCoins()
    {
        QFETCH(QString, screen);
        QFETCH(qreal, ratio);
        if (!form_) {
            QVERIFY(tryOpenForm1(test::Timers::Real, test::Shown::Exposed));
            QCOMPARE(form_->devicePixelRatioF(), 1.0);
        }
        QScreen* target = screenNamed(screen);
        QVERIFY(target);
        form_->move(target->geometry().topLeft() + QPoint(168, 99));
        // The screen and the ratio may change only after events are processed, so both are polled.
        QTRY_COMPARE(form_->screen(), target);
        QTRY_COMPARE(form_->devicePixelRatioF(), ratio);
        for (const char* name : { "coin(1)", "coin(2)" }) {
            const QPixmap coin = form_->findChild<QLabel*>(name)->pixmap();
            QCOMPARE(coin.devicePixelRatio(), ratio);
            // At ratio 2.0 this asks for 64 x 64 pixels, shown as 32 x 32.
            QCOMPARE(coin.size(), QSize(32, 32) * ratio);
        }
        QCOMPARE(form_->grab().size(), form_->size() * ratio);
    }

    void cleanupTestCase() { closeForm1(); }

private:
    static QScreen* screenNamed(const QString& name)
    {
        for (QScreen* screen : QGuiApplication::screens()) {
            if (screen->name() == name)
                return screen;
        }
        return nullptr;
    }
};

MORVANE_TEST_MAIN(Form1ScreenChangeTest)
#include "form1_screen_change_test.moc"
