#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <iostream>
#include <limits>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "SavePattern.h"
#include "formats/BmpWriter.h"
#include "support/ByteArrays.h"

namespace lumbra {
namespace {

// 40 megapixels: a save that takes long enough to be killed in the middle of each of its steps.
constexpr int kWidth = 8000;
constexpr int kHeight = 5000;
constexpr int kKills = 20;
constexpr unsigned kSeedByDefault = 20261226;

// The seed of the kill moments: the same in every run, so that a failure comes back; another one through
// LUMBRA_KILLED_SAVE_SEED.
unsigned killSeed() {
    bool given = false;
    const unsigned chosen = qEnvironmentVariable("LUMBRA_KILLED_SAVE_SEED").toUInt(&given);
    return given ? chosen : kSeedByDefault;
}

QByteArray bmpOf(const Surface& canvas) { return byteArrayOf(encodeBmp(canvas)); }

class KilledSave : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }

    void writeOldFile() const {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(oldFile), oldFile.size());
    }
    QByteArray fileNow() const {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Starts a save of the 40-megapixel canvas over the file; true once it says it is saving.
    bool startSave(QProcess& child) const {
        child.start(QStringLiteral(LUMBRA_SAVE_CANVAS),
                    {path, QString::number(kWidth), QString::number(kHeight)});
        while (child.waitForReadyRead(60000))
            if (child.canReadLine() && child.readLine().trimmed() == "saving") return true;
        return false;
    }
    // Kills the saving child; true if the kill cut the save short: it had not said "saved", and it died of
    // the kill instead of ending by itself.
    static bool killMidSave(QProcess& child) {
        child.kill();
        if (!child.waitForFinished(60000)) return false;
        return child.exitStatus() == QProcess::CrashExit && !child.readAllStandardOutput().contains("saved");
    }

    QTemporaryDir folder;
    QString path = folder.filePath(QStringLiteral("dibujo.bmp"));
    QByteArray oldFile = bmpOf(savePattern(64, 48));
    QByteArray newFile = bmpOf(savePattern(kWidth, kHeight));
};

TEST_F(KilledSave, LeavesTheOldFileAsItWasOrTheNewOneWholeNeverAMixOrAStub) {
    // How long a whole save takes, so that the kills fall from its start to just past its end: the shorter
    // of two, as the first also finds the disk cold.
    std::int64_t wholeSave = std::numeric_limits<std::int64_t>::max();
    for (int save = 0; save < 2; ++save) {
        writeOldFile();
        QProcess whole;
        ASSERT_TRUE(startSave(whole));
        QElapsedTimer saving;
        saving.start();
        ASSERT_TRUE(whole.waitForFinished(120000));
        wholeSave = std::min<std::int64_t>(wholeSave, std::max<std::int64_t>(saving.elapsed(), 1));
        ASSERT_TRUE(fileNow() == newFile) << "a save left to finish did not write the new file";
    }

    const unsigned seed = killSeed();
    std::cout << "kill moments from seed " << seed
              << " (LUMBRA_KILLED_SAVE_SEED chooses another), a whole save "
              << "taking " << wholeSave << " ms" << std::endl;
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<std::int64_t> moment(0, wholeSave * 5 / 4);
    int keptOld = 0, madeNew = 0, midSave = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        writeOldFile();
        QProcess child;
        ASSERT_TRUE(startSave(child));
        const std::int64_t after = moment(random);
        std::this_thread::sleep_for(std::chrono::milliseconds(after));
        const bool cutShort = killMidSave(child);
        midSave += cutShort;
        const QByteArray now = fileNow();
        if (now == oldFile)
            ++keptOld;
        else if (now == newFile)
            ++madeNew;
        else
            ADD_FAILURE() << "killed " << after << " ms into the save: " << now.size()
                          << " bytes, neither the old file nor the new one";
    }
    std::cout << midSave << " of " << kKills << " kills landed during the save" << std::endl;
    // Kills that all came before or after the save would prove nothing about the file in between.
    EXPECT_GE(midSave, kKills / 4) << "too few kills landed while the save was in progress";
    std::cout << "old file kept " << keptOld << " times, new one complete " << madeNew << " times"
              << std::endl;
}

}  // namespace
}  // namespace lumbra
