#include "CommandLine.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>

namespace morvane {

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("CommandLine", text);
}

// QCommandLineParser's own help text asks for a QCoreApplication, which would not exist yet.
QString usage(const QString& program)
{
    return tr("Usage: %1 [--help | --version]\n"
              "Coin-toss simulation of the change a meeting secretary needs.\n"
              "Started without options, it opens its main window.\n"
              "\n"
              "Options:\n"
              "  -h, --help     Show this help and exit.\n"
              "  -v, --version  Show the version and exit.\n")
        .arg(program);
}

} // namespace

CommandLineAnswer parseCommandLine(const QStringList& arguments)
{
    const QString program
        = arguments.isEmpty() ? QStringLiteral("morvane") : QFileInfo(arguments[0]).fileName();
    QCommandLineParser parser;
    // "-qwindowtitle" is then one unknown option, not the letters q, w, i, ...
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help(QStringList { QStringLiteral("h"), QStringLiteral("help") });
    const QCommandLineOption version(
        QStringList { QStringLiteral("v"), QStringLiteral("version") });
    parser.addOption(help);
    parser.addOption(version);

    CommandLineAnswer answer;
    const auto refuse = [&](const QString& reason) {
        answer.start = false;
        answer.exitCode = 2;
        answer.err = QStringLiteral("%1: %2\n").arg(program, reason) + usage(program);
        return answer;
    };
    if (!parser.parse(arguments.isEmpty() ? QStringList { program } : arguments))
        return refuse(parser.errorText());
    if (!parser.positionalArguments().isEmpty()) {
        return refuse(tr("unexpected argument '%1'; the program takes no arguments")
                          .arg(parser.positionalArguments().constFirst()));
    }
    if (parser.isSet(help)) {
        answer.start = false;
        answer.out = usage(program);
    } else if (parser.isSet(version)) {
        answer.start = false;
        answer.out = QStringLiteral("%1 %2\n").arg(program, QStringLiteral(MORVANE_VERSION));
    }
    return answer;
}

} // namespace morvane
