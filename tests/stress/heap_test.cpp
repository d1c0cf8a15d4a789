#include "ScriptedRandom.h"
#include "VirtualClock.h"
#include "WidgetTestMain.h"
#include "help/Form2.h"
#include "main/Form1.h"

#include <QPushButton>
#include <QtTest>
#include <malloc.h>

#if defined(__SANITIZE_ADDRESS__)
// From libasan; GCC ships no header for it. Under ASan malloc is not glibc's, so mallinfo2 sees
// nothing.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

using namespace morvane;
using namespace morvane::test;

namespace {

// Growth that a few thousand rounds could not explain by caches filling up.
constexpr qint64 clearGrowthBytes = 1 << 20;

qint64 heapInUse()
{
#if defined(__SANITIZE_ADDRESS__)
    return static_cast<qint64>(__sanitizer_get_current_allocated_bytes());
#else
    const struct mallinfo2 info = mallinfo2();
    return static_cast<qint64>(info.uordblks + info.hblkhd);
#endif
}

QtMessageHandler testLogHandler = nullptr;

// The offscreen platform warns on every raise() of the help window; a thousand of them would
// bury the figures.
void dropRaiseWarnings(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (!text.contains(QLatin1String("does not support raise()")))
        testLogHandler(type, context, text);
}

void settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

} // namespace

// Repeated use must leave the heap where it was; the figures go to the test log.
class HeapTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { testLogHandler = qInstallMessageHandler(dropRaiseWarnings); }

    void init()
    {
        // On the virtual clock, so that full runs take milliseconds instead of 75 s each.
        form_ = std::make_unique<Form1>(cues_, random_, timeOfDay_, clock_);
        form_->show();
        QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    }

    void cleanup() { form_.reset(); }

    void openingAndClosingHelpLeavesTheHeap()
    {
        QPushButton* help = form_->findChild<QPushButton*>(QStringLiteral("Command6"));
        auto openAndClose = [&] {
            QTest::mouseClick(help, Qt::LeftButton);
            QPushButton* close = form_->helpWindow()->findChild<QPushButton*>("Command1");
            QTest::mouseClick(close, Qt::LeftButton);
            while (form_->helpWindow())
                settle();
            settle();
        };
        measure("help window opened and closed", 1000, openAndClose);
    }

    void fullRunsWithInitLeaveTheHeap()
    {
        QPushButton* autoStart = form_->findChild<QPushButton*>(QStringLiteral("Command4"));
        QPushButton* init = form_->findChild<QPushButton*>(QStringLiteral("Command2"));
        int draw = 0;
        auto fullRun = [&] {
            // Fronts and backs in turn keep every balance short; a few long streaks widen them.
            for (int k = 0; k < 100; ++k)
                random_.draws.push_back(((draw++ / 7) % 2) ? 0.75f : 0.25f);
            autoStart->click();
            QVERIFY2(clock_.runUntilIdle(), "the run did not stop by itself");
            QCOMPARE(form_->experiment().state().tossNo, 100);
            init->click();
            settle();
        };
        measure("full runs with Init", 200, fullRun);
    }

private:
    template <typename Round> void measure(const char* what, int rounds, Round round)
    {
        for (int i = 0; i < 20; ++i)
            round();
        cues_.played.clear();
        settle();
        const qint64 before = heapInUse();
        std::array<qint64, 4> quarters {}; // plain numbers, so that measuring allocates nothing
        for (int i = 1; i <= rounds; ++i) {
            round();
            // The fake keeps every cue it hears; its own record is not the program's heap.
            cues_.played.clear();
            if (QTest::currentTestFailed())
                return;
            if (i % (rounds / 4) == 0) {
                settle();
                quarters[i / (rounds / 4) - 1] = heapInUse() - before;
            }
        }
        settle();
        const qint64 after = heapInUse();
        const qint64 growth = after - before;
        qInfo("%s, %d times after 20 to warm up: heap %lld -> %lld bytes, %+lld bytes "
              "(%+.1f per round; after each quarter %+lld, %+lld, %+lld, %+lld)",
            what, rounds, before, after, growth, double(growth) / rounds, quarters[0], quarters[1],
            quarters[2], quarters[3]);
        QVERIFY2(growth < clearGrowthBytes, "the heap grew by more than 1 MB");
    }

    RecordingCues cues_;
    ScriptedRandom random_;
    FixedTimeOfDay timeOfDay_;
    VirtualClock clock_;
    std::unique_ptr<Form1> form_;
};

MORVANE_TEST_MAIN(HeapTest)
#include "heap_test.moc"
