// Pictures of the lesson for the README: the runs window after one class run past toss 35, after
// 300 quick runs with 11 coins chosen, maximised, and the printed page (A4 portrait at 100 dpi).
// The user's language applies as in the program (LANG=ja_JP.UTF-8 for Japanese). On xcb the
// window pictures are read back from the screen, as the class sees them.
// Usage: lesson_shots OUTPUT_FOLDER [SUFFIX]
#include "RunHistory.h"
#include "ShownForm1.h"
#include "Translation.h"
#include "common/Fonts.h"
#include "runs/RunsPage.h"
#include "runs/RunsWindow.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTest>
#include <cstdio>

namespace {

using morvane::RunsWindow;

class Lesson : public morvane::test::ShownForm1 {
public:
    const morvane::RunHistory& history() const { return *history_; }
};

void settle()
{
    for (int i = 0; i < 10; ++i) {
        QCoreApplication::processEvents();
        QTest::qWait(30);
    }
}

bool save(RunsWindow* window, const QString& path)
{
    settle();
    const QRect frame(window->mapToGlobal(QPoint(0, 0)), window->size());
    const QImage picture = window->screen()
                               ->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height())
                               .toImage();
    std::printf("%s %dx%d\n", qPrintable(path), picture.width(), picture.height());
    return picture.save(path);
}

} // namespace

int main(int argc, char* argv[])
{
    qputenv("XDG_DATA_HOME", QDir::tempPath().toLocal8Bit() + "/lesson-shots-journal");
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: lesson_shots OUTPUT_FOLDER [SUFFIX]\n");
        return 2;
    }
    morvane::installFontSubstitutes();
    // The fixture installs English plural forms of its own: the user's language goes after it,
    // to be asked first.
    Lesson lesson;
    morvane::installTranslations(app);
    const QDir out(QString::fromLocal8Bit(argv[1]));
    const QString suffix = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    const auto name = [&](const char* base) {
        return out.filePath(QStringLiteral("%1%2.png").arg(QLatin1String(base), suffix));
    };

    if (!lesson.tryOpenForm1(morvane::test::Timers::Virtual))
        return 1;
    // Down to -4 by toss 9, back above zero by toss 30, then a few more.
    const QString faces = QStringLiteral(
        "表裏裏表裏裏裏表裏表表表裏表表表表裏表表表表裏表表表裏表表表裏裏表裏表表裏");
    if (!lesson.playFaces(faces))
        return 1;
    RunsWindow* window = lesson.openRunsWindow();
    if (!window || !QTest::qWaitForWindowExposed(window))
        return 1;
    window->setGeometry(QRect(window->screen()->availableGeometry().topLeft() + QPoint(720, 0),
        RunsWindow::designedSize));
    bool saved = save(window, name("screenshot-lesson-class"));

    for (int i = 0; i < 3; ++i)
        QTest::mouseClick(
            window->findChild<QPushButton*>(QStringLiteral("quickRuns")), Qt::LeftButton);
    if (auto* coins = window->findChild<QSpinBox*>())
        coins->setValue(11);
    saved = save(window, name("screenshot-lesson-quick")) && saved;

    window->showMaximized();
    if (!QTest::qWaitFor([&] { return window->width() > RunsWindow::designedSize.width(); }))
        std::fprintf(stderr, "lesson_shots: the window was not maximised\n");
    saved = save(window, name("screenshot-lesson-max")) && saved;

    QImage page(827, 1169, QImage::Format_RGB32); // A4 at 100 dpi
    page.setDotsPerMeterX(3937);
    page.setDotsPerMeterY(3937);
    page.fill(Qt::white);
    {
        QPainter painter(&page);
        morvane::RunsPage::paint(painter, QRectF(40, 40, 747, 1089), lesson.history(), 11);
    }
    saved = page.save(name("screenshot-page")) && saved;
    return saved ? 0 : 1;
}
