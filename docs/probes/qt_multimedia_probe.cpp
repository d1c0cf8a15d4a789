// Plays a cue the way the program does (whatever sounds is stopped, then the cue starts) through
// QAudioSink, QSoundEffect or the program's own layer, and prints what docs/sound.md weighs: how
// long each call takes, whether events are delivered inside a call, how a process ends while a cue
// plays, what gets mapped. scripts/probe-qt-multimedia.sh runs it on a private PulseAudio server.
// Usage: qt_multimedia_probe sink|effect|pulse calls|reentry|maps|return|exit WAV [DELAY_MS]

#include "MMControl.h"

#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QTimer>
#include <QUrl>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <numbers>
#include <set>
#include <string>

namespace {

// Printed before and after, so that a call that never returns is named by the last line.
template <typename Call> void timed(const char* name, Call&& call)
{
    std::printf("calling %s\n", name);
    std::fflush(stdout);
    QElapsedTimer timer;
    timer.start();
    call();
    std::printf("returned %s %.2f ms\n", name, static_cast<double>(timer.nsecsElapsed()) / 1e6);
    std::fflush(stdout);
}

class Player {
public:
    Player() = default;
    virtual ~Player() = default;
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    virtual void play() = 0;
    // Whether sound is known to be flowing; the program's layer does not tell.
    virtual bool sounding() const { return true; }
};

// One sink per cue, as the first version of the layer had: the previous sink is deleted.
class SinkPlayer : public Player {
public:
    SinkPlayer()
    {
        constexpr int rate = 44100;
        QByteArray samples(rate * 2, Qt::Uninitialized);
        auto* sample = reinterpret_cast<qint16*>(samples.data());
        for (int i = 0; i < rate; ++i)
            sample[i] = static_cast<qint16>(
                8000 * std::sin(2 * std::numbers::pi * 660 * i / static_cast<double>(rate)));
        tone_.setData(samples);
        tone_.open(QIODevice::ReadOnly);
        format_.setSampleRate(rate);
        format_.setChannelCount(1);
        format_.setSampleFormat(QAudioFormat::Int16);
    }

    void play() override
    {
        timed("~QAudioSink()", [this] { sink_.reset(); });
        QAudioDevice device;
        timed("QMediaDevices::defaultAudioOutput()",
            [&device] { device = QMediaDevices::defaultAudioOutput(); });
        timed("QAudioSink()", [&] { sink_ = std::make_unique<QAudioSink>(device, format_); });
        tone_.seek(0);
        timed("QAudioSink::start()", [this] { sink_->start(&tone_); });
    }

    bool sounding() const override { return sink_ && sink_->processedUSecs() > 0; }

private:
    QBuffer tone_;
    QAudioFormat format_;
    std::unique_ptr<QAudioSink> sink_;
};

class EffectPlayer : public Player {
public:
    explicit EffectPlayer(const QString& file)
        : source_(QUrl::fromLocalFile(file))
    {
        timed("QSoundEffect()", [this] { effect_ = std::make_unique<QSoundEffect>(); });
    }

    void play() override
    {
        timed("QSoundEffect::stop()", [this] { effect_->stop(); });
        timed("QSoundEffect::setSource()", [this] { effect_->setSource(source_); });
        timed("QSoundEffect::play()", [this] { effect_->play(); });
    }

    bool sounding() const override { return effect_->isPlaying(); }

private:
    QUrl source_;
    std::unique_ptr<QSoundEffect> effect_;
};

class PulseCuePlayer : public Player {
public:
    explicit PulseCuePlayer(std::string file)
        : file_(std::move(file))
    {
        timed("MMControl()", [this] { control_ = std::make_unique<morvane::MMControl>(); });
    }

    void play() override
    {
        timed("playCue()", [this] { control_->playCue(file_); });
    }

private:
    std::string file_;
    std::unique_ptr<morvane::MMControl> control_;
};

std::unique_ptr<Player> makePlayer(const std::string& layer, const QString& file)
{
    if (layer == "sink")
        return std::make_unique<SinkPlayer>();
    if (layer == "effect")
        return std::make_unique<EffectPlayer>(file);
    if (layer == "pulse")
        return std::make_unique<PulseCuePlayer>(file.toStdString());
    return nullptr;
}

// Runs the event loop until the player sounds, for at most `limitMs`.
bool waitUntilSounding(const Player& player, int limitMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!player.sounding() && timer.elapsed() < limitMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return player.sounding();
}

void printMaps(const char* when)
{
    QFile maps("/proc/self/maps");
    std::set<QByteArray> libraries;
    if (maps.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : maps.readAll().split('\n')) {
            const qsizetype path = line.indexOf('/');
            if (path >= 0 && line.contains(".so"))
                libraries.insert(line.mid(path));
        }
    }
    const auto threads = QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    std::printf("figure %s: %zu libraries mapped, %lld threads\n", when, libraries.size(),
        static_cast<long long>(threads.size()));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr,
            "usage: %s sink|effect|pulse calls|reentry|maps|return|exit WAV [MS]\n", argv[0]);
        return 2;
    }
    const std::string layer = argv[1];
    const std::string action = argv[2];
    QCoreApplication app(argc, argv);
    if (action == "maps")
        printMaps("before the first cue");
    const auto player = makePlayer(layer, QString::fromLocal8Bit(argv[3]));
    if (!player)
        return 2;
    player->play();
    const bool sounding = waitUntilSounding(*player, 3000);
    std::printf("figure sounding: %s\n", sounding ? "yes" : "no");
    std::fflush(stdout);

    if (action == "calls") {
        // A layer may do its waiting later, in the event loop, once the call has returned.
        timed("the event loop for 500 ms", [] {
            QElapsedTimer timer;
            timer.start();
            while (timer.elapsed() < 500)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        });
    } else if (action == "maps") {
        printMaps("while the cue sounds");
    } else if (action == "reentry") {
        // playCue runs inside a button's slot; an event delivered within it runs the program's
        // other slots (a timer's next toss, Exit) on an object the call is still changing.
        bool inside = false;
        int delivered = 0;
        QTimer::singleShot(0, &app, [&] { delivered += inside ? 1 : 0; });
        inside = true;
        player->play();
        inside = false;
        std::printf("figure events delivered inside the second cue's calls: %d\n", delivered);
    } else if (action == "return" || action == "exit") {
        // The program ends while the cue sounds: by returning from main (the player is destroyed,
        // then the statics) or by std::exit (only the statics).
        const int delay = argc > 4 ? std::atoi(argv[4]) : 0;
        QTimer::singleShot(delay, &app, [&] {
            if (action == "exit")
                std::exit(0);
            QCoreApplication::quit();
        });
        return QCoreApplication::exec();
    }
    return 0;
}
