/*
 * Turns a refused wave file into one finished line of text. The fault picks a translated phrase,
 * which is filled in with the refusal's figure, a fixed limit or the system's error text, then
 * placed after the path and converted to the local 8-bit encoding. Nothing is kept between calls.
 * PulsePlayer calls this on its decoder threads and uses the whole line as the key for saying it
 * only once.
 */
#include "CueReport.h"

#include <QCoreApplication>

#include <cstring>
#ifdef _WIN32
#include <windows.h>
#endif

namespace morvane {

namespace {

class CueReport {
    Q_DECLARE_TR_FUNCTIONS(CueReport)

public:
    static QByteArray line(const QString& path, const WaveRefusal& refusal)
    {
        // Both values go into a single arg() call, so a path that itself contains "%2" is not
        // taken for a place marker.
        return tr("morvane: cannot play %1: %2\n").arg(path, reason(refusal)).toLocal8Bit();
    }

private:
#ifdef _WIN32
    // Windows' own words for an error, in the language of its display.
    static QString errorText(std::int64_t figure)
    {
        wchar_t* text = nullptr;
        const DWORD length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER
                | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
            nullptr, static_cast<DWORD>(figure), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
        // The system allocates the text, which has to be copied before LocalFree. If no text is
        // found, the bare number stands in. Trimming removes the closing line break, which would
        // otherwise hide the full stop from the loop below.
        QString message = length > 0
            ? QString::fromWCharArray(text, static_cast<qsizetype>(length)).trimmed()
            : QString::number(figure);
        LocalFree(text);
        // Windows ends its sentences with a full stop, which the line does not want.
        while (message.endsWith(u'.') || message.endsWith(u'。'))
            message.chop(1);
        return message;
    }
#else
    // The C library's words for an errno, in the user's language.
    static QString errorText(std::int64_t figure)
    {
        char buffer[256];
        // The returned pointer is used, not `buffer`, because GNU strerror_r may return a string
        // of its own and leave the buffer untouched.
        return QString::fromLocal8Bit(strerror_r(static_cast<int>(figure), buffer, sizeof buffer));
    }
#endif

    static QString reason(const WaveRefusal& refusal)
    {
        // What the figure means depends on the fault: an error number for Unreadable, hertz for
        // SampleRate, a count for Channels.
        const auto figure = static_cast<qlonglong>(refusal.figure);
        switch (refusal.fault) {
        case WaveFault::Unreadable:
            return tr("it cannot be read (%1)").arg(errorText(refusal.figure));
        case WaveFault::Folder:
            return tr("it is a folder");
        case WaveFault::NotARegularFile:
            return tr("it is not a regular file");
        case WaveFault::TooLarge:
            // Shifting by 20 divides by 1048576, so a limit of 67108864 bytes would read as 64.
            return tr("it is larger than %1 MiB").arg(WaveLimits::fileBytes >> 20);
        case WaveFault::Changed:
            return tr("it changed while it was read");
        case WaveFault::NotAWave:
            return tr("it is not a wave file");
        case WaveFault::Encoding:
            return tr("it is in an encoding this program does not play");
        case WaveFault::SampleRate:
            return tr("its sample rate of %1 Hz is above the %2 Hz the sound server takes")
                .arg(figure)
                .arg(WaveLimits::sampleRate);
        case WaveFault::Channels:
            return tr("its channel count of %1 is above the %2 the sound server takes")
                .arg(figure)
                .arg(WaveLimits::channels);
        case WaveFault::TooLong:
            return tr("it lasts a minute or longer");
        case WaveFault::TooManySamples:
            return tr("it holds more than %1 samples").arg(WaveLimits::samples);
        case WaveFault::NoSamples:
            return tr("it holds no sound");
        case WaveFault::None:
        case WaveFault::Missing:
        case WaveFault::Damaged:
            break;
        }
        return tr("it is damaged");
    }
};

} // namespace

QByteArray cueReportLine(const QString& path, const WaveRefusal& refusal)
{
    return CueReport::line(path, refusal);
}

} // namespace morvane
