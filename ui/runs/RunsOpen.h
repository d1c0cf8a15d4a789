#pragma once

#include "RunHistory.h"
#include "RunsReader.h"

#include <QCoreApplication>
#include <QStringList>

class QMimeData;
class QWidget;

namespace morvane {

// The Open runs command: files the pupils saved, chosen with the file dialog or dropped on the
// runs window, join the kept runs, each file whole or not at all. A file refused is named in one
// message with its line and its fault; the others of the same Open still join.
class RunsOpen {
    Q_DECLARE_TR_FUNCTIONS(RunsOpen)
public:
    // Asks for one or more files with the file dialog, then opens them over `parent`.
    static void choose(RunHistory& history, QWidget* parent);
    // Reads the files on a worker thread, with a progress dialog and Cancel once it takes longer
    // than 100 ms, then joins the good ones and says in a message box which were refused and
    // why. The runs joined, or -1 when cancelled (nothing joins then).
    static int open(RunHistory& history, const QStringList& paths, QWidget* parent);
    // The files among what is dragged over a window; empty unless every item is a local file.
    static QStringList droppedFiles(const QMimeData* data);
    // The header words a file may have: the English source words, then the Japanese.
    static const std::vector<RunsTableWords>& headerLanguages();
    // What the message says of a refused file, in the window's language.
    static QString refusal(const QString& path, const RunsReadResult& result);
};

} // namespace morvane
