#include "PrivateCups.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <iostream>
#include <stdexcept>

#include "WaitFor.h"
#include "XTool.h"

namespace lumbra::e2e {
namespace {

// Where Debian keeps the programs that CUPS runs: its helpers and filters, borrowed as they are.
const QString kSystemServerBin = QStringLiteral("/usr/lib/cups");
const QString kQueue = QStringLiteral("lumbra");
const QString kBackend = QStringLiteral("printedfile");

// Asked with no arguments, CUPS wants to know what the backend offers; given a job, it writes the
// document to the file that the device's address names, under a passing name first so that a reader
// never sees half of it.
constexpr char kBackendScript[] = R"(#!/bin/sh
[ $# -eq 0 ] && { echo 'file printedfile "Lumbra" "Lumbra test output"'; exit 0; }
target="${DEVICE_URI#printedfile:}"
if [ -n "$6" ]; then cat "$6"; else cat; fi > "$target.part" && mv "$target.part" "$target"
)";

// A colour printer of A4 pages whose queue passes a PDF on untouched.
QString printerDescription() {
    // The printable area from its lower left corner, in the page's own upward coordinates; the margins
    // right and below play no part in the tests.
    const int top = PrivateCups::kPageHeight - PrivateCups::kPrintableTop;
    const int bottom = 36;
    const QString area = QStringLiteral("%1 %2 %3 %4")
                             .arg(PrivateCups::kPrintableLeft)
                             .arg(bottom)
                             .arg(PrivateCups::kPageWidth - PrivateCups::kPrintableLeft)
                             .arg(top);
    const QString page = QStringLiteral("%1 %2").arg(PrivateCups::kPageWidth).arg(PrivateCups::kPageHeight);
    return QStringLiteral(
               "*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n*FileVersion: \"1.0\"\n"
               "*LanguageVersion: English\n*LanguageEncoding: ISOLatin1\n*PCFileName: \"LUMBRA.PPD\"\n"
               "*Manufacturer: \"Lumbra\"\n*Product: \"(Lumbra test printer)\"\n"
               "*ModelName: \"Lumbra test printer\"\n*ShortNickName: \"Lumbra test printer\"\n"
               "*NickName: \"Lumbra test printer\"\n*PSVersion: \"(3010.000) 0\"\n*LanguageLevel: \"3\"\n"
               "*ColorDevice: True\n*DefaultColorSpace: RGB\n*FileSystem: False\n*Throughput: \"1\"\n"
               "*LandscapeOrientation: Plus90\n*TTRasterizer: Type42\n"
               "*cupsFilter: \"application/pdf 0 -\"\n"
               "*OpenUI *PageSize/Media Size: PickOne\n*OrderDependency: 10 AnySetup *PageSize\n"
               "*DefaultPageSize: A4\n*PageSize A4/A4: \"<</PageSize[%1]/ImagingBBox null>>setpagedevice\"\n"
               "*CloseUI: *PageSize\n"
               "*OpenUI *PageRegion/Media Size: PickOne\n*OrderDependency: 10 AnySetup *PageRegion\n"
               "*DefaultPageRegion: A4\n*PageRegion A4/A4: \"<</PageSize[%1]/ImagingBBox "
               "null>>setpagedevice\"\n"
               "*CloseUI: *PageRegion\n"
               "*DefaultImageableArea: A4\n*ImageableArea A4/A4: \"%2\"\n"
               "*DefaultPaperDimension: A4\n*PaperDimension A4/A4: \"%1\"\n")
        .arg(page, area);
}

void writeFile(const QString& path, const QByteArray& content, QFileDevice::Permissions permissions) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() ||
        !file.setPermissions(permissions))
        throw std::runtime_error("cannot write " + path.toStdString());
}

// The account that the server runs its helpers under: lp when the server runs as root (it will not run
// them as root), and otherwise the server's own.
struct Account {
    QString user;
    QString group;
};

Account helperAccount() {
    if (geteuid() == 0) return {QStringLiteral("lp"), QStringLiteral("lp")};
    const passwd* user = getpwuid(geteuid());
    const group* primary = getgrgid(getegid());
    if (user == nullptr || primary == nullptr) throw std::runtime_error("no name for this account");
    return {QString::fromLocal8Bit(user->pw_name), QString::fromLocal8Bit(primary->gr_name)};
}

}  // namespace

PrivateCups::PrivateCups() {
    if (!folder_.isValid()) throw std::runtime_error("no temporary folder for the CUPS server");
    clients_ = QProcessEnvironment::systemEnvironment();
    clients_.insert(QStringLiteral("CUPS_SERVER"), server());
    // No settings of the user's own (~/.cups) reach the client tools.
    clients_.insert(QStringLiteral("HOME"), folder_.path());
    writeConfiguration();
    server_.start(
        QStringLiteral("cupsd"),
        {"-f", "-c", path(QStringLiteral("cupsd.conf")), "-s", path(QStringLiteral("cups-files.conf"))},
        clients_, path(QStringLiteral("cupsd.log")));
    try {
        waitUntilAnswering();
        addDefaultQueue();
    } catch (...) {
        keepEvidence();
        throw;
    }
}

PrivateCups::~PrivateCups() {
    if (testing::Test::HasFailure()) keepEvidence();
    server_.stop();
}

void PrivateCups::writeConfiguration() const {
    const QDir root(folder_.path());
    for (const char* name : {"bin/backend", "spool", "tmp", "cache", "state", "log", "ssl"})
        if (!root.mkpath(QString::fromLatin1(name))) throw std::runtime_error("cannot make the CUPS folders");
    for (const char* helpers : {"daemon", "filter", "monitor", "notifier"}) {
        const QString name = QString::fromLatin1(helpers);
        if (!QFile::link(kSystemServerBin + QLatin1Char('/') + name, path(QStringLiteral("bin/")) + name))
            throw std::runtime_error("cannot link the CUPS helpers");
    }
    // Mode 0700: the server runs the backend under its own account, which may write the output anywhere.
    writeFile(path(QStringLiteral("bin/backend/")) + kBackend, kBackendScript,
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    const Account helpers = helperAccount();
    // Every place the server writes to is inside the folder, so that nothing of the system's is touched.
    const QString files =
        QStringLiteral(
            "ServerRoot %1\nServerBin %1/bin\nDataDir /usr/share/cups\nRequestRoot %1/spool\n"
            "TempDir %1/tmp\nCacheDir %1/cache\nStateDir %1/state\nServerKeychain %1/ssl\n"
            "Printcap %1/printcap\nErrorLog %1/log/error_log\nAccessLog %1/log/access_log\n"
            "PageLog %1/log/page_log\nUser %2\nGroup %3\nFileDevice No\n")
            .arg(folder_.path(), helpers.user, helpers.group);
    const QString daemon = QStringLiteral(
                               "Listen %1\nLogLevel info\nBrowsing No\nBrowseLocalProtocols none\n"
                               "WebInterface No\nDefaultAuthType None\n"
                               "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                               "<Policy default>\n  <Limit All>\n    Order deny,allow\n    Allow all\n"
                               "  </Limit>\n</Policy>\n")
                               .arg(server());
    const auto readable =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    writeFile(path(QStringLiteral("cups-files.conf")), files.toUtf8(), readable);
    writeFile(path(QStringLiteral("cupsd.conf")), daemon.toUtf8(), readable);
    writeFile(path(QStringLiteral("lumbra.ppd")), printerDescription().toLatin1(), readable);
}

void PrivateCups::waitUntilAnswering() const {
    const bool answering = waitFor([this] {
        return runXTool(clients_, QStringLiteral("lpstat"), {"-r"}).output.contains("scheduler is running");
    });
    if (!answering) throw std::runtime_error("the private CUPS server did not answer");
}

void PrivateCups::addDefaultQueue() const {
    runClient(QStringLiteral("lpadmin"),
              {"-p", kQueue, "-E", "-v", kBackend + QLatin1Char(':') + printedFile(), "-P",
               path(QStringLiteral("lumbra.ppd"))});
    runClient(QStringLiteral("lpadmin"), {"-d", kQueue});
}

void PrivateCups::refuseJobs() const { runClient(QStringLiteral("cupsreject"), {kQueue}); }

void PrivateCups::stop() { server_.stop(); }

void PrivateCups::runClient(const QString& tool, const QStringList& arguments) const {
    const ToolResult result = runXTool(clients_, tool, arguments);
    if (!result.succeeded)
        throw std::runtime_error((tool + QLatin1Char(' ') + arguments.join(QLatin1Char(' '))).toStdString() +
                                 " failed: " + result.errors.toStdString());
}

void PrivateCups::keepEvidence() const {
    for (const char* name : {"cupsd.log", "log/error_log"}) {
        QFile log(path(QString::fromLatin1(name)));
        if (log.open(QIODevice::ReadOnly) && log.size() > 0)
            std::cerr << "cups " << name << ":\n" << log.readAll().toStdString() << '\n';
    }
}

}  // namespace lumbra::e2e
