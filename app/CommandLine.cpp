/*
 * Turns the argument list into a CommandLineAnswer, leaving the printing and exiting to the
 * caller. QCommandLineParser sorts the arguments; a parse failure or a positional argument goes
 * through the refuse lambda, which fills err and sets exit code 2. Help and version fill out and
 * leave the code at 0, and with nothing typed the answer keeps its defaults, so the program
 * starts.
 */
#include "CommandLine.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>

namespace morvane {

namespace {

// QCommandLineParser's own help text asks for a QCoreApplication, which would not exist yet.
QString usage(const QString& program)
{
    return QCoreApplication::translate("CommandLine",
        "Usage: %1 [--help | --version]\n"
        "Coin-toss simulation of the change a meeting secretary needs.\n"
        "Started without options, it opens its main window.\n"
        "\n"
        "Options:\n"
        "  -h, --help     Show this help and exit.\n"
        "  -v, --version  Show the version and exit.\n")
        .arg(program);
}

// The parser names an unknown option without its dashes or value; the user knows it as typed.
QString typedOption(const QStringList& arguments, const QString& name)
{
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        // After a bare "--" the parser takes everything as positional, so an unknown option can't
        // come from there.
        if (argument == QLatin1String("--"))
            break;
        if (!argument.startsWith(u'-'))
            continue;
        QString bare = argument.section(u'=', 0, 0);
        const QString dashes
            = bare.startsWith(QLatin1String("--")) ? QStringLiteral("--") : QStringLiteral("-");
        // With name "foo", the argument "--foo=3" gives bare "--foo"; without its two dashes it
        // matches, and "--foo" is returned without the value.
        if (bare.mid(dashes.size()) == name)
            return bare;
    }
    return name;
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
    // The parser takes the first entry for the program's name and skips it, so an empty list is
    // given one.
    const QStringList given = arguments.isEmpty() ? QStringList { program } : arguments;
    if (!parser.parse(given)) {
        if (!parser.unknownOptionNames().isEmpty()) {
            return refuse(QCoreApplication::translate("CommandLine", "Unknown option '%1'.")
                              .arg(typedOption(given, parser.unknownOptionNames().constFirst())));
        }
        // Reached when every option is known but misused, as in "--help=1", where a flag is given
        // a value.
        return refuse(parser.errorText());
    }
    if (!parser.positionalArguments().isEmpty()) {
        return refuse(QCoreApplication::translate(
            "CommandLine", "unexpected argument '%1'; the program takes no arguments")
                          .arg(parser.positionalArguments().constFirst()));
    }
    // Tested after the refusals, so "--help extra" is refused; with both options given, help wins.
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
