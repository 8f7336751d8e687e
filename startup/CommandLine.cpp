#include "CommandLine.h"

#include "records/GradesFileLocation.h"
#include "startup/PrintCommand.h"
#include "startup/ProgramNames.h"

#include <QCommandLineParser>
#include <QStringList>
#include <cstdio>

namespace startup {

namespace {

const QCommandLineOption helpOption({QStringLiteral("h"), QStringLiteral("help")},
                                    QStringLiteral("show this help and exit"));
const QCommandLineOption versionOption({QStringLiteral("V"), QStringLiteral("version")},
                                       QStringLiteral("show the version and exit"));
const QCommandLineOption printOption(
    QStringLiteral("print"),
    QStringLiteral("print the grade report on the default printer, with no window, and exit"));
const QCommandLineOption pdfOption(
    QStringLiteral("print-to-pdf"),
    QStringLiteral("save the grade report as the PDF file FILE, with no window, and exit"),
    QStringLiteral("FILE"));

// Every option the program takes, in the order the help lists them.
const QList<QCommandLineOption> options{helpOption, versionOption, printOption, pdfOption};

void print(std::FILE* stream, const QString& text)
{
    // Nothing more can be said when the output itself fails.
    (void)std::fputs(text.toLocal8Bit().constData(), stream);
}

// "-h | --help | -V | --version": each option's names, and its value's name if it takes one.
QString usageOfOptions()
{
    QStringList forms;
    for (const QCommandLineOption& option : options) {
        for (const QString& name : option.names()) {
            QString form = (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
            if (!option.valueName().isEmpty())
                form += u' ' + option.valueName();
            forms.append(form);
        }
    }
    return forms.join(QStringLiteral(" | "));
}

QString helpText(const QCommandLineParser& parser)
{
    const QString name = QString::fromLatin1(program::commandName);
    // Qt's own help lists the options, aligned, after a line "Options:".
    const QString qtHelp = parser.helpText();
    const QString optionsPart = qtHelp.mid(qtHelp.indexOf(QStringLiteral("Options:\n")));
    return QStringLiteral(
               "Usage: %1 [%2]\n"
               "\n"
               "Vantelle turns three exam scores into a letter grade from A to E, adds each\n"
               "student's name and letter to the grades file on drive A:, and prints a grade\n"
               "report of every saved grade on the default printer.\n"
               "\n"
               "The grades file is %3: the file grades.dat in the folder that stands\n"
               "for drive A:. Drive A: is the folder named by the environment variable\n"
               "%4 (it must exist), or else ~/.local/share/%5,\n"
               "created on first use.\n"
               "\n")
               .arg(name, usageOfOptions(), QString::fromLatin1(records::gradesFileProgramPath),
                    QString::fromLatin1(records::driveA.variable),
                    QString::fromLatin1(records::driveA.userDataFolder)) +
           optionsPart +
           QStringLiteral("\n"
                          "With --print and --print-to-pdf no display is needed; a failure is one "
                          "line on\n"
                          "standard error, with exit status 1, and leaves no file behind.\n");
}

bool takesValue(QStringView name)
{
    for (const QCommandLineOption& option : options) {
        if (option.names().contains(name))
            return !option.valueName().isEmpty();
    }
    return false;
}

// The first argument, as the user typed it, that the program does not take: an option it does
// not know (a lone "-" or "--" too, and a value given to an option that takes none), an argument
// that is not an option, or an option whose file name is missing.
QString refusal(const QCommandLineParser& parser, const QStringList& arguments)
{
    const QStringList unknown = parser.unknownOptionNames();
    const QStringList positional = parser.positionalArguments();
    const QStringList typed = arguments.mid(1);
    for (const QString& argument : typed) {
        const QStringView name =
            QStringView(argument).mid(argument.startsWith(u"--") ? 2 : 1).split(u'=').first();
        if (argument == u"-" || argument == u"--" ||
            (argument.startsWith(u'-') &&
             (unknown.contains(name) || (argument.contains(u'=') && !takesValue(name)))))
            return QStringLiteral("unknown option '%1'").arg(argument);
        if (positional.contains(argument))
            return QStringLiteral("unexpected argument '%1'").arg(argument);
        if (argument.startsWith(u'-') && !argument.contains(u'=') && takesValue(name) &&
            &argument == &typed.last())
            return QStringLiteral("option '%1' needs a file name").arg(argument);
    }
    return parser.errorText();
}

} // namespace

std::optional<int> answerCommandLine(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));

    QCommandLineParser parser;
    // "-platform" is one unknown option, not -p -l -a …
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOptions(options);
    if (!parser.parse(arguments) || !parser.positionalArguments().isEmpty() ||
        arguments.contains(QStringLiteral("--"))) {
        const QString name = QString::fromLatin1(program::commandName);
        print(stderr, QStringLiteral("%1: %2\nTry '%1 --help' for more information.\n")
                          .arg(name, refusal(parser, arguments)));
        return 2;
    }
    if (parser.isSet(helpOption)) {
        print(stdout, helpText(parser));
        return 0;
    }
    if (parser.isSet(versionOption)) {
        print(stdout, QStringLiteral("%1 %2\n").arg(QString::fromLatin1(program::commandName),
                                                    QStringLiteral(VANTELLE_VERSION)));
        return 0;
    }
    if (parser.isSet(printOption) || parser.isSet(pdfOption))
        return printReportFromCommandLine(parser.value(pdfOption));
    return std::nullopt;
}

} // namespace startup
