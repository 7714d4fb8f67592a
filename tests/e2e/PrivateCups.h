#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

#include "ChildProcess.h"

namespace lumbra::e2e {

// A CUPS server of the test's own: its configuration, spool and logs in a temporary folder, a Unix
// socket of its own, and one queue, the default, that describes an A4 page and hands every job, as it
// came, to a backend script that writes it to a file. It reads and changes nothing of the system's CUPS
// configuration. Everything it started is stopped when it goes.
class PrivateCups {
public:
    // The page the queue describes, in points: A4, and the corner of its printable area counted from the
    // top left of the page.
    static constexpr int kPageWidth = 595;
    static constexpr int kPageHeight = 842;
    static constexpr int kPrintableLeft = 18;
    static constexpr int kPrintableTop = 27;

    PrivateCups();
    PrivateCups(const PrivateCups&) = delete;
    PrivateCups& operator=(const PrivateCups&) = delete;
    ~PrivateCups();

    // What a program names the server by in CUPS_SERVER.
    QString server() const { return path(QStringLiteral("cups.sock")); }
    // Where the queue writes the last job it printed; the file appears whole.
    QString printedFile() const { return path(QStringLiteral("printed.pdf")); }
    // The queue refuses every new job, as a queue that is set to reject them does.
    void refuseJobs() const;
    // The server goes away, as a CUPS that is not running.
    void stop();

private:
    QString path(const QString& name) const { return folder_.filePath(name); }
    void writeConfiguration() const;
    void waitUntilAnswering() const;
    void addDefaultQueue() const;
    void runClient(const QString& tool, const QStringList& arguments) const;
    void keepEvidence() const;

    QTemporaryDir folder_;
    QProcessEnvironment clients_;
    ChildProcess server_;
};

}  // namespace lumbra::e2e
