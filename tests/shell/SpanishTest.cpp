/*
 * Checks that speakSpanish() loads Qt's Spanish texts, seen in message box buttons and in key
 * names.
 */
#include "shell/Spanish.h"

#include <gtest/gtest.h>

#include <QKeySequence>
#include <QMessageBox>
#include <QPushButton>
#include <utility>

namespace lumbra {
namespace {

TEST(Spanish, QtsOwnButtonsSpeakSpanishWhateverTheDesktopsLanguage) {
    ASSERT_TRUE(speakSpanish()) << "Qt's Spanish translation (qt6-translations-l10n) is missing";
    QMessageBox box(QMessageBox::Question, "Velumbra", "?", QMessageBox::Yes | QMessageBox::No);
    // Button texts may carry an ampersand marking the access key, so it is removed before
    // comparing.
    EXPECT_EQ(box.button(QMessageBox::Yes)->text().remove('&'), "Sí");
    EXPECT_EQ(box.button(QMessageBox::No)->text().remove('&'), "No");
}

TEST(Spanish, ShortcutsShowTheShortKeyNamesOfASpanishDesktop) {
    ASSERT_TRUE(speakSpanish());
    const std::pair<QKeySequence, const char*> cases[] = {
        {QKeySequence(Qt::CTRL | Qt::Key_N), "Ctrl+N"},
        {QKeySequence(Qt::Key_Delete), "Supr"},
        {QKeySequence(Qt::CTRL | Qt::Key_F11), "Ctrl+F11"},
        {QKeySequence(Qt::Key_F4), "F4"},
    };
    // NativeText is the translated form; PortableText would give "Del" for Delete in any language.
    for (const auto& [keys, shown] : cases) EXPECT_EQ(keys.toString(QKeySequence::NativeText), shown);
}

}  // namespace
}  // namespace lumbra
