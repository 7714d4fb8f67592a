#include "shell/Spanish.h"

#include <gtest/gtest.h>

#include <QMessageBox>
#include <QPushButton>

namespace lumbra {
namespace {

TEST(Spanish, QtsOwnButtonsSpeakSpanishWhateverTheDesktopsLanguage) {
    ASSERT_TRUE(speakSpanish()) << "Qt's Spanish translation (qt6-translations-l10n) is missing";
    QMessageBox box(QMessageBox::Question, "Velumbra", "?", QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(box.button(QMessageBox::Yes)->text().remove('&'), "Sí");
    EXPECT_EQ(box.button(QMessageBox::No)->text().remove('&'), "No");
}

}  // namespace
}  // namespace lumbra
