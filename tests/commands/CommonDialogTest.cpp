/*
 * These tests drive CommonDialog through its properties and check both what it asks of the dialog
 * port and what it keeps of the answer. A test sets title, filter, flags and the like, queues an
 * answer in the scripted port, and sets the action, which opens the dialog at once. The port
 * records the request and plays back the answer: a path, a colour, a cancel or an error. Results
 * are then read from the properties, which also carry over to the next dialog, so the order of
 * settings matters.
 */
#include "commands/CommonDialog.h"

#include <gtest/gtest.h>

#include "DialogPrinters.h"
#include "ProgramFilters.h"
#include "commands/DialogFilter.h"
#include "runtime/RuntimeError.h"
#include "support/ErrorNumberOf.h"
#include "support/ScriptedDialogPort.h"

namespace lumbra {
namespace {

using FileDialog = ScriptedDialogPort::FileDialog;
using Cancel = ScriptedDialogPort::Cancel;

// Of these two bits, the tests follow the first into the request, where it appears as mustExist.
constexpr std::int32_t kFileCommandFlags = CommonDialog::kFileMustExist | CommonDialog::kHideReadOnly;

class CommonDialogTest : public testing::Test {
protected:
    // The settings every file command makes, in its order.
    void configureFileDialog(const QString& filter) {
        // The index is set before the filter it counts in, so it cannot be checked against the new
        // pairs at this point. An index outside them is accepted and dealt with when the dialog
        // opens.
        dialog.setFilterIndex(1);
        dialog.setFilter(filter);
        dialog.setFlags(kFileCommandFlags);
        dialog.setCancelError(true);
        dialog.setFileName("");
    }

    // The answer must be queued first, because setAction returns only after the port has used it.
    // An error or a raised cancel leaves through this call, so tests that expect one wrap it in
    // errorNumberOf.
    void choose(int action, ScriptedDialogPort::Answer answer) {
        port.answers.push_back(std::move(answer));
        dialog.setAction(action);
    }

    // The port must be declared before the dialog, which is built on it and calls it later.
    ScriptedDialogPort port;
    CommonDialog dialog{port};
};

TEST_F(CommonDialogTest, AFileDialogShowsWhatItsCommandConfigured) {
    const struct {
        QString title;
        QString filter;
        int action;
        FileDialog shown;
    } commands[] = {
        {"Abrir Imagen", testdata::kOpenFilter, CommonDialog::Open, FileDialog::Open},
        {"Pegar desde...", testdata::kPasteFromFilter, CommonDialog::Open, FileDialog::Open},
        {"Guardar Como...", testdata::kSaveFilter, CommonDialog::Save, FileDialog::Save},
    };
    for (const auto& command : commands) {
        SCOPED_TRACE(command.title.toStdString());
        // One dialog serves the three commands, so the old calls are removed to keep the new one
        // at index 0. The path chosen by the previous command is still in the file name until
        // configureFileDialog empties it.
        port.fileCalls.clear();
        dialog.setDialogTitle(command.title);
        configureFileDialog(command.filter);
        choose(command.action, QStringLiteral("/home/ana/casa.bmp"));

        ASSERT_EQ(port.fileCalls.size(), 1u);
        const ScriptedDialogPort::FileCall& call = port.fileCalls[0];
        EXPECT_EQ(call.dialog, command.shown);
        EXPECT_EQ(call.request.title, command.title);
        // The expected pairs come from the same parser, so this checks that the filter reaches the
        // port, not how it is parsed.
        EXPECT_EQ(call.request.filters, parseDialogFilter(command.filter));
        EXPECT_EQ(call.request.selectedFilter, 0);
        EXPECT_EQ(call.request.fileName, "") << "the name field starts empty, whatever was chosen before";
        EXPECT_TRUE(call.request.mustExist);
    }
}

TEST_F(CommonDialogTest, TheNameFieldAndTheMustExistBitFollowTheProperties) {
    dialog.setFileName("borrador.bmp");
    dialog.setFlags(CommonDialog::kHideReadOnly);
    // CancelError is not set here, and the cancel returns quietly. The request is recorded even
    // though nothing was chosen.
    choose(CommonDialog::Open, Cancel{});
    ASSERT_EQ(port.fileCalls.size(), 1u);
    EXPECT_EQ(port.fileCalls[0].request.fileName, "borrador.bmp");
    EXPECT_FALSE(port.fileCalls[0].request.mustExist);
}

TEST_F(CommonDialogTest, FilterIndexPreselectsItsPairCountingFromOne) {
    const struct {
        int filterIndex;
        // Index 4 becomes 3 in the request, which counts from zero. Zero, a negative number or one
        // past the eighth pair selects the first pair.
        int selected;
    } cases[] = {{1, 0}, {4, 3}, {8, 7}, {0, 0}, {9, 0}, {-3, 0}};
    configureFileDialog(testdata::kOpenFilter);
    for (const auto& c : cases) {
        port.fileCalls.clear();
        dialog.setFilterIndex(c.filterIndex);
        choose(CommonDialog::Open, QStringLiteral("/tmp/x.bmp"));
        ASSERT_EQ(port.fileCalls.size(), 1u);
        EXPECT_EQ(port.fileCalls[0].request.selectedFilter, c.selected) << "FilterIndex " << c.filterIndex;
    }
}

TEST_F(CommonDialogTest, FilterIndexIsSixteenBits) {
    dialog.setFilterIndex(32767);
    // 32767 is the largest value held; one more raises an overflow and leaves the old value in
    // place.
    EXPECT_EQ(errorNumberOf([&] { dialog.setFilterIndex(32768); }), kOverflow);
    EXPECT_EQ(dialog.filterIndex(), 32767);
}

TEST_F(CommonDialogTest, AChosenFileGivesItsFullPathAndItsNameWithoutTheFolder) {
    // The title is what follows the last slash, with its dots and extension kept. A name without
    // an extension comes through whole.
    const struct {
        QString path;
        QString title;
    } cases[] = {
        {"/home/ana/dibujos/casa.bmp", "casa.bmp"},
        {"/tmp/LEEME", "LEEME"},
        {"/datos/foto.de.verano.jpg", "foto.de.verano.jpg"},
    };
    configureFileDialog(testdata::kSaveFilter);
    for (const int action : {CommonDialog::Open, CommonDialog::Save}) {
        for (const auto& c : cases) {
            choose(action, c.path);
            EXPECT_EQ(dialog.fileName(), c.path);
            EXPECT_EQ(dialog.fileTitle(), c.title);
        }
    }
}

TEST_F(CommonDialogTest, CancelRaisesOnlyWithCancelErrorAndChangesNothing) {
    const Colour before = Colour::rgb(1, 2, 3);
    for (const bool cancelError : {true, false}) {
        for (const int action : {CommonDialog::Open, CommonDialog::Save, CommonDialog::ChooseColor}) {
            SCOPED_TRACE(testing::Message() << "CancelError " << cancelError << ", Action " << action);
            configureFileDialog(testdata::kOpenFilter);
            // A successful choice first gives the name and title values that the cancel could
            // wrongly clear.
            choose(CommonDialog::Open, QStringLiteral("/home/ana/casa.bmp"));
            dialog.setColor(before);
            // This has to follow configureFileDialog, which turns CancelError on; set earlier, the
            // false case would never be tested.
            dialog.setCancelError(cancelError);

            // errorNumberOf gives 0 when nothing is raised, which is the quiet cancel.
            EXPECT_EQ(errorNumberOf([&] { choose(action, Cancel{}); }), cancelError ? kDialogCancelled : 0);
            EXPECT_EQ(dialog.fileName(), "/home/ana/casa.bmp");
            EXPECT_EQ(dialog.fileTitle(), "casa.bmp");
            EXPECT_EQ(dialog.color(), before);
        }
    }
}

TEST_F(CommonDialogTest, AFailingDialogPassesItsErrorOnAndChangesNothing) {
    dialog.setFileName("previo.bmp");
    // The port's error passes through setAction with its number unchanged. The title stays empty
    // because setting a file name does not fill it; only a choice does.
    EXPECT_EQ(errorNumberOf([&] { choose(CommonDialog::Open, RuntimeError{kOutOfMemory}); }), kOutOfMemory);
    EXPECT_EQ(dialog.fileName(), "previo.bmp");
    EXPECT_EQ(dialog.fileTitle(), "");
}

TEST_F(CommonDialogTest, TheColourDialogStartsFromColorAndReturnsTheChoiceInIt) {
    dialog.setColor(Colour(0));
    dialog.setFlags(0);
    choose(CommonDialog::ChooseColor, Colour::rgb(0x12, 0x34, 0x56));
    EXPECT_EQ(dialog.color(), Colour::rgb(0x12, 0x34, 0x56));

    dialog.setDialogTitle("Colores");
    // The colour is not set again in between, so this dialog has to start from the one chosen
    // before. The title set just above applies from this call on.
    choose(CommonDialog::ChooseColor, Colour::rgb(0xFF, 0, 0));
    EXPECT_EQ(dialog.color(), Colour::rgb(0xFF, 0, 0));

    ASSERT_EQ(port.colourCalls.size(), 2u);
    EXPECT_EQ(port.colourCalls[0].initial, Colour(0));
    EXPECT_EQ(port.colourCalls[0].title, "") << "no title: the dialog keeps its own";
    EXPECT_EQ(port.colourCalls[1].initial, Colour::rgb(0x12, 0x34, 0x56));
    EXPECT_EQ(port.colourCalls[1].title, "Colores");
    EXPECT_TRUE(port.fileCalls.empty());
}

TEST_F(CommonDialogTest, AnActionThatIsNoDialogIsAnInvalidPropertyValueAndShowsNothing) {
    configureFileDialog(testdata::kOpenFilter);
    // setAction is called directly, with no answer queued, since no dialog opens to use one. 65537
    // would become 1 if cut to 16 bits, so it must be judged at its full width.
    for (const int action : {0, 4, 5, 6, -1, 65537})
        EXPECT_EQ(errorNumberOf([&] { dialog.setAction(action); }), kInvalidPropertyValue) << action;
    EXPECT_TRUE(port.fileCalls.empty());
    EXPECT_TRUE(port.colourCalls.empty());
}

TEST_F(CommonDialogTest, AMalformedFilterIsRefusedAndTheOldOneStays) {
    configureFileDialog(testdata::kSaveFilter);
    // The third part is a description with no pattern after it. The filter is refused when it is
    // assigned, not when a dialog opens.
    EXPECT_EQ(errorNumberOf([&] { dialog.setFilter("Mapa de Bits|*.bmp|Meta Archivo"); }),
              kInvalidPropertyValue);
    EXPECT_EQ(dialog.filter(), testdata::kSaveFilter);
    // The next dialog still works and gets the pairs of the filter that was kept.
    choose(CommonDialog::Save, QStringLiteral("/tmp/x.bmp"));
    ASSERT_EQ(port.fileCalls.size(), 1u);
    EXPECT_EQ(port.fileCalls[0].request.filters, parseDialogFilter(testdata::kSaveFilter));
}

}  // namespace
}  // namespace lumbra
