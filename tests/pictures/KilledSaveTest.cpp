#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <chrono>
#include <cstdint>
#include <iostream>
#include <random>
#include <thread>
#include <vector>

#include "SavePattern.h"
#include "pictures/BmpWriter.h"

namespace lumbra {
namespace {

// 40 megapixels: a save that takes long enough to be killed in the middle of each of its steps.
constexpr int kWidth = 8000;
constexpr int kHeight = 5000;
constexpr int kKills = 20;

QByteArray bmpOf(const Surface& canvas) {
    const std::vector<std::uint8_t> bytes = encodeBmp(canvas);
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
}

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

    QTemporaryDir folder;
    QString path = folder.filePath(QStringLiteral("dibujo.bmp"));
    QByteArray oldFile = bmpOf(savePattern(64, 48));
    QByteArray newFile = bmpOf(savePattern(kWidth, kHeight));
};

TEST_F(KilledSave, LeavesTheOldFileAsItWasOrTheNewOneWholeNeverAMixOrAStub) {
    // How long a whole save takes, so that the kills fall from its start to just past its end.
    writeOldFile();
    QProcess whole;
    ASSERT_TRUE(startSave(whole));
    QElapsedTimer saving;
    saving.start();
    ASSERT_TRUE(whole.waitForFinished(120000));
    const std::int64_t wholeSave = std::max<std::int64_t>(saving.elapsed(), 1);
    ASSERT_TRUE(fileNow() == newFile) << "a save left to finish did not write the new file";

    const unsigned seed = std::random_device{}();
    std::cout << "kill moments from seed " << seed << ", a whole save taking " << wholeSave << " ms"
              << std::endl;
    std::mt19937 random(seed);
    std::uniform_int_distribution<std::int64_t> moment(0, wholeSave * 5 / 4);
    int keptOld = 0, madeNew = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        writeOldFile();
        QProcess child;
        ASSERT_TRUE(startSave(child));
        const std::int64_t after = moment(random);
        std::this_thread::sleep_for(std::chrono::milliseconds(after));
        child.kill();
        ASSERT_TRUE(child.waitForFinished(60000));
        const QByteArray now = fileNow();
        if (now == oldFile)
            ++keptOld;
        else if (now == newFile)
            ++madeNew;
        else
            ADD_FAILURE() << "killed " << after << " ms into the save (seed " << seed << "): " << now.size()
                          << " bytes, neither the old file nor the new one";
    }
    std::cout << "old file kept " << keptOld << " times, new one complete " << madeNew << " times"
              << std::endl;
}

}  // namespace
}  // namespace lumbra
