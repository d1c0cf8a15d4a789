#include "ScriptedRandom.h"
#include "StartupEnvironment.h"
#include "WidgetTestMain.h"
#include "common/Pictures.h"
#include "main/CoinPicture.h"
#include "main/Form1.h"
#include "main/TallyTable.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <optional>
#include <private/qfont_p.h>
#include <private/qfontengine_ft_p.h>
#include <private/qfontengine_p.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace morvane;

namespace {

// A listening Unix socket at path, as a user bus is; closed with the object.
class SocketAt {
public:
    explicit SocketAt(const QString& path)
    {
        const QByteArray name = QFile::encodeName(path);
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        if (std::size_t(name.size()) >= sizeof address.sun_path)
            return;
        std::copy(name.begin(), name.end(), address.sun_path);
        fd_ = socket(AF_UNIX, SOCK_STREAM, 0);
        if (fd_ < 0 || bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0
            || listen(fd_, 1) != 0) {
            close(fd_);
            fd_ = -1;
        }
    }
    ~SocketAt()
    {
        if (fd_ >= 0)
            close(fd_);
    }
    SocketAt(const SocketAt&) = delete;
    SocketAt& operator=(const SocketAt&) = delete;
    bool isListening() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

QStringList imagePluginsLoaded()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return { QStringLiteral("(no /proc/self/maps)") };
    QStringList found;
    for (const QByteArray& line : maps.readAll().split('\n')) {
        if (line.contains("/imageformats/") || line.contains("libjpeg") || line.contains("Svg"))
            found << QString::fromLocal8Bit(line.mid(line.lastIndexOf(' ') + 1));
    }
    found.removeDuplicates();
    return found;
}

// Whether the glyph of 表 in this font is rasterised already, in a cache for the window's
// painting at scale 1: the first toss would otherwise pay for it, and its font engine's.
bool faceGlyphCached(const QFont& font)
{
    QFontEngine* engine = QFontPrivate::get(font)->engineForScript(QChar::Script_Han);
    if (engine->type() != QFontEngine::Freetype)
        return false;
    auto* freetype = static_cast<QFontEngineFT*>(engine);
    return freetype->loadGlyphSet(QTransform())->getGlyph(engine->glyphIndex(U'表')) != nullptr;
}

// Runs prepareStartupEnvironment() with the variables given (an empty value unsets one) and
// puts the test's own environment back afterwards.
QByteArray sessionBusAfterPreparing(const QList<QPair<const char*, QByteArray>>& variables,
    std::span<const char* const> machineIdFiles)
{
    QList<QPair<const char*, std::optional<QByteArray>>> saved;
    for (const auto& [name, value] : variables) {
        saved.append({ name,
            qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt });
        if (value.isEmpty())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    prepareStartupEnvironment(machineIdFiles);
    const QByteArray address = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    for (const auto& [name, value] : saved) {
        if (value)
            qputenv(name, *value);
        else
            qunsetenv(name);
    }
    return address;
}

} // namespace

// What keeps the main window's start-up short without changing what anyone sees or hears.
class StartupTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { form_ = std::make_unique<Form1>(cues_, random_, clock_); }

    void noImagePluginIsLoaded()
    {
        // Before anything here builds a QIcon or a QPixmap from a file the Qt way.
        QVERIFY2(imagePluginsLoaded().isEmpty(), qPrintable(imagePluginsLoaded().join(u' ')));
        QVERIFY(!form_->windowIcon().isNull());
    }

    void picturesAsQtReadsThem_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addRow("coin front") << QStringLiteral(":/coin1.png");
        QTest::addRow("coin back, dense drawing") << QStringLiteral(":/coin2@2x.png");
        QTest::addRow("window icon") << QStringLiteral(":/icon.png");
    }

    void picturesAsQtReadsThem()
    {
        QFETCH(QString, path);
        const QPixmap ours = readPicture(path);
        const QPixmap qts(path);
        QVERIFY(!ours.isNull());
        QCOMPARE(ours.devicePixelRatio(), qts.devicePixelRatio());
        QCOMPARE(ours.toImage(), qts.toImage());
        const QIcon icon = pictureIcon(path);
        const QIcon qtIcon(path);
        QCOMPARE(icon.availableSizes(), qtIcon.availableSizes());
        for (const QSize& size : qtIcon.availableSizes())
            QCOMPARE(icon.pixmap(size).toImage(), qtIcon.pixmap(size).toImage());
    }

    void cellsTakeFontAndColoursFromTheirSheet_data()
    {
        QTest::addColumn<QString>("cell");
        QTest::addRow("number") << QStringLiteral("Lab(7)");
        QTest::addRow("face") << QStringLiteral("Labme(7)");
        QTest::addRow("balance") << QStringLiteral("tm(7)");
    }

    void cellsTakeFontAndColoursFromTheirSheet()
    {
        QFETCH(QString, cell);
        const TallyTable* sheet = form_->findChild<TallyTable*>();
        const TallyCell* drawn = sheet->cell(cell);
        QVERIFY(drawn);
        QCOMPARE(drawn->font, sheet->font());
        QCOMPARE(drawn->colour, QColor(Qt::black));
        QCOMPARE(sheet->palette().color(QPalette::WindowText), QColor(Qt::black));
        QCOMPARE(drawn->font.pixelSize(), 20);
        QVERIFY(drawn->font.bold());
    }

    void onlyACaptionTooWideHasAFontOfItsOwn()
    {
        const TallyTable* table = form_->findChild<TallyTable*>();
        const QFont sheet = table->font();
        const TallyCell* hundred = table->cell(QStringLiteral("Lab(100)"));
        QVERIFY(hundred->font != sheet);
        QVERIFY(hundred->font.stretch() > 0 && hundred->font.stretch() < 100);

        const TallyCell* balance = table->cell(QStringLiteral("tm(9)"));
        QCOMPARE(balance->font, sheet);
        form_->setTmCaption(9, "-100");
        QVERIFY(balance->font != sheet);
        QVERIFY(balance->font.stretch() > 0 && balance->font.stretch() < 100);
        form_->setTmCaption(9, "1");
        QVERIFY2(balance->font == sheet, "a caption that fits again takes the sheet's font");
        QCOMPARE(balance->font.stretch(), sheet.stretch());
        form_->setTmCaption(9, "");
    }

    void startupEnvironment_data()
    {
        QTest::addColumn<bool>("addressGiven");
        QTest::addColumn<QString>("atBusPath"); // what lies where the user bus would be
        QTest::addColumn<QString>("machineId"); // empty: no machine-id file
        QTest::addColumn<QString>("autolaunchedFor"); // the machine a bus record names, if any
        QTest::addColumn<QString>("runtimeName");
        QTest::addColumn<QString>("expected"); // %1 is the runtime folder; empty: left unset

        const QString id = QStringLiteral("0123456789abcdef0123456789abcdef");
        const QString other = QStringLiteral("fedcba9876543210fedcba9876543210");
        const QString bus = QStringLiteral("unix:path=%1/bus");
        QTest::addRow("bus address given") << true << "" << id << ""
                                           << "run" << QStringLiteral("unix:path=/given");
        QTest::addRow("user bus at its usual place") << false << "socket" << id << ""
                                                     << "run"
                                                     << "";
        QTest::addRow("bus autolaunched before") << false << "" << id << id << "run"
                                                 << "";
        QTest::addRow("bus autolaunched for another machine")
            << false << "" << id << other << "run" << bus;
        // Without an id libdbus's own records cannot be read, so it is left to look as usual.
        QTest::addRow("no machine id") << false << ""
                                       << ""
                                       << ""
                                       << "run"
                                       << "";
        // Only a socket is a bus: a file left there must not keep libdbus from failing at once.
        QTest::addRow("a plain file where the user bus would be") << false << "file" << id << ""
                                                                  << "run" << bus;
        QTest::addRow("no bus anywhere") << false << "" << id << ""
                                         << "run" << bus;
        QTest::addRow("runtime folder with a space") << false << "" << id << ""
                                                     << "my run" << bus;
    }

    void startupEnvironment()
    {
        QFETCH(bool, addressGiven);
        QFETCH(QString, atBusPath);
        QFETCH(QString, machineId);
        QFETCH(QString, autolaunchedFor);
        QFETCH(QString, runtimeName);
        QFETCH(QString, expected);
        QTemporaryDir scratch;
        QVERIFY(scratch.isValid());
        const QString runtime = scratch.filePath(runtimeName);
        const QString home = scratch.filePath(QStringLiteral("home"));
        QVERIFY(QDir().mkpath(runtime) && QDir().mkpath(home));
        std::optional<SocketAt> bus;
        if (atBusPath == QLatin1String("socket")) {
            bus.emplace(runtime + QStringLiteral("/bus"));
            QVERIFY(bus->isListening());
        } else if (atBusPath == QLatin1String("file")) {
            QFile file(runtime + QStringLiteral("/bus"));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        // The machine's id as libdbus reads it: one line, the first of the files that exists.
        const QByteArray idFile = QFile::encodeName(scratch.filePath(QStringLiteral("machine-id")));
        if (!machineId.isEmpty()) {
            QFile file(QFile::decodeName(idFile));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(machineId.toLatin1() + '\n');
        }
        const QByteArray missingFile = QFile::encodeName(scratch.filePath(QStringLiteral("none")));
        const char* const idFiles[] { missingFile.constData(), idFile.constData() };
        if (!autolaunchedFor.isEmpty()) {
            const QString records = home + QStringLiteral("/.dbus/session-bus");
            QVERIFY(QDir().mkpath(records));
            QFile record(records + u'/' + autolaunchedFor + QStringLiteral("-0"));
            QVERIFY(record.open(QIODevice::WriteOnly));
        }
        QByteArray runtimeEscaped = QFile::encodeName(runtime);
        runtimeEscaped.replace(' ', "%20");
        const QByteArray want = expected.isEmpty()
            ? QByteArray()
            : expected.toLocal8Bit().replace("%1", runtimeEscaped);
        const QByteArray address = sessionBusAfterPreparing(
            {
                { "DBUS_SESSION_BUS_ADDRESS", addressGiven ? QByteArray("unix:path=/given") : "" },
                { "XDG_RUNTIME_DIR", QFile::encodeName(runtime) },
                { "HOME", QFile::encodeName(home) },
            },
            idFiles);
        QCOMPARE(address, want);
    }

    void firstTossCostsArePaidAfterTheFirstFrame()
    {
        // A window of its own, never shown before: the faces' glyphs are rasterised neither while
        // the window is built (that would slow the start) nor later than its first frame (the
        // first toss would pay for it), and again for the font of every scale.
        Form1 form(cues_, random_, clock_);
        TallyTable* table = form.findChild<TallyTable*>();
        const TallyCell* face = table->cell(QStringLiteral("Labme(1)"));
        QVERIFY(!faceGlyphCached(face->font));
        // Read as the table's first paint begins: nothing may have warmed up before it.
        struct FirstPaint : QObject {
            const QFont* font = nullptr;
            std::optional<bool> cached;
            bool eventFilter(QObject* watched, QEvent* event) override
            {
                if (event->type() == QEvent::Paint && !cached)
                    cached = faceGlyphCached(*font);
                return QObject::eventFilter(watched, event);
            }
        } firstPaint;
        firstPaint.font = &face->font;
        table->installEventFilter(&firstPaint);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QTRY_VERIFY(firstPaint.cached.has_value());
        QVERIFY2(!*firstPaint.cached, "the warm-up ran before the first frame");
        QTRY_VERIFY(faceGlyphCached(face->font));
        table->removeEventFilter(&firstPaint);

        form.resize(form.size() * 3 / 2);
        QTRY_COMPARE(face->font.pixelSize(), 30);
        QTRY_VERIFY(faceGlyphCached(face->font));
    }

private:
    test::RecordingCues cues_;
    test::ScriptedRandom random_;
    test::FixedTimeOfDay clock_;
    std::unique_ptr<Form1> form_;
};

MORVANE_TEST_MAIN(StartupTest)
#include "startup_test.moc"
