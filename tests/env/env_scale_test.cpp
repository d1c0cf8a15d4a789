#include "ShownForm1.h"
#include "WidgetTestMain.h"
#include "main/Form1.h"

#include <QLabel>
#include <QtTest>

using namespace morvane;

// Run with QT_SCALE_FACTOR=2: the window must grow evenly and its coin must be drawn from the
// double-size pictures, not blown up from 32 x 32.
class EnvScaleTest : public QObject, protected test::ShownForm1 {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(tryOpenForm1(test::Timers::Real, test::Shown::Exposed));
        QCOMPARE(form_->devicePixelRatioF(), 2.0);
    }

    void cleanupTestCase() { closeForm1(); }

    void windowScalesEvenly()
    {
        // 10470 x 8685 twips at 15 twips a pixel.
        QCOMPARE(form_->size(), QSize(698, 579));
        const QPixmap shot = form_->grab();
        QCOMPARE(shot.devicePixelRatio(), 2.0);
        QCOMPARE(shot.size(), QSize(1396, 1158));
    }

    void coinIsCrisp_data()
    {
        QTest::addColumn<int>("k");
        QTest::addRow("front") << 1;
        QTest::addRow("back") << 2;
    }

    void coinIsCrisp()
    {
        QFETCH(int, k);
        auto* coin = form_->findChild<QLabel*>(QStringLiteral("coin(%1)").arg(k));
        QVERIFY(coin);
        const QPixmap pixmap = coin->pixmap();
        QCOMPARE(pixmap.devicePixelRatio(), 2.0);
        QCOMPARE(pixmap.size(), QSize(64, 64));
        const QImage sharp(QStringLiteral(":/coin%1@2x.png").arg(k));
        QCOMPARE(pixmap.toImage().convertToFormat(QImage::Format_ARGB32),
            sharp.convertToFormat(QImage::Format_ARGB32));
    }
};

MORVANE_TEST_MAIN(EnvScaleTest)
#include "env_scale_test.moc"
