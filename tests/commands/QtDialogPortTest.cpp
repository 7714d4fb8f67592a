/*
 * Drives real Qt file and colour dialogs through CommonDialog and QtDialogPort, with the test
 * playing the user. Because setAction blocks until its dialog closes, each test first hands the
 * user's part to whenShown, which queues it to run inside the dialog's own event loop. That part
 * types, clicks or only records what it sees in local variables, and the checks follow once
 * setAction has returned. The RealDialogs fixture supplies a temporary folder of sample files and
 * a fresh dialog for each test.
 */
#include "runtime/QtDialogPort.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cerrno>
#include <cstring>
#include <functional>

#include "DialogPrinters.h"
#include "ProgramFilters.h"
#include "commands/CommonDialog.h"
#include "support/ErrorNumberOf.h"
#include "support/Patience.h"

namespace lumbra {
namespace {

// What a window manager does when a window comes up or the box over it goes; the offscreen platform has
// none, and without the focus a dialog's name field does not work as it does for a user.
void giveFocus(QWidget& window) {
    window.activateWindow();
    if (!QTest::qWaitForWindowActive(&window, kPatienceMs))
        ADD_FAILURE() << "the window did not become active";
}

// Finds a visible top-level window of the given type, or gives null. The visibility check passes
// over dialogs that exist but are not up, such as one already closed.
template <class Dialog>
Dialog* shownDialog() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<Dialog*>(widget); dialog != nullptr && dialog->isVisible())
            return dialog;
    return nullptr;
}

// Plays the user's part once the next dialog of this kind is up. Whatever that part does, the dialog ends
// closed, so a check that fails cannot leave the test waiting for a user.
template <class Dialog>
void whenShown(std::function<void(Dialog&)> user) {
    // Must be queued before the call that opens the dialog, since that call does not return until
    // the dialog closes. The function object is copied into the timer's callback, but what it
    // captures by reference has to outlive the dialog.
    QTimer::singleShot(0, [user] {
        Dialog* dialog = nullptr;
        // The wait keeps processing events, so a dialog that is still being set up gets the chance
        // to appear.
        if (!QTest::qWaitFor([&] { return (dialog = shownDialog<Dialog>()) != nullptr; }, kPatienceMs)) {
            ADD_FAILURE() << "no dialog came up";
            return;
        }
        giveFocus(*dialog);
        user(*dialog);
        // A dialog that the user's part has accepted or cancelled is no longer visible and keeps
        // its result; one still open is cancelled here so that setAction returns.
        if (dialog->isVisible()) dialog->reject();
    });
}

// Closes every message box that comes up while it lives and keeps its text: a question the dialog ought
// not to ask would otherwise wait for an answer for ever.
class MessageBoxWatch {
public:
    // A message box runs its own event loop inside the key press that caused it, so the code after
    // that key press cannot close it. The timer still fires in that loop, looks for a box every 10
    // ms and rejects it, which lets the key press return.
    MessageBoxWatch() {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (QMessageBox* box = shownDialog<QMessageBox>()) {
                texts << box->text();
                box->reject();
            }
        });
        timer_.start(10);
    }

    QStringList texts;

private:
    QTimer timer_;
};

void typeAndEnter(QFileDialog& shown, const QString& name) {
    // Qt's own file dialog gives its widgets fixed object names, and the tests find them by these;
    // a native platform dialog would have no such children.
    auto* field = shown.findChild<QLineEdit*>("fileNameEdit");
    field->clear();
    QTest::keyClicks(field, name);
    QTest::keyClick(field, Qt::Key_Return);
}

QStringList sorted(QStringList names) {
    names.sort();
    return names;
}

// The names the file list shows as choosable.
QStringList listedNames(const QFileDialog& shown) {
    // Reads the rows below the view's root index, which is the folder on show, and leaves out
    // disabled ones. The result is sorted so that comparisons do not depend on the order in which
    // the view lists files.
    const auto* view = shown.findChild<QListView*>("listView");
    const QAbstractItemModel* model = view->model();
    QStringList names;
    for (int row = 0; row < model->rowCount(view->rootIndex()); ++row) {
        const QModelIndex index = model->index(row, 0, view->rootIndex());
        if (index.flags().testFlag(Qt::ItemIsEnabled)) names << index.data().toString();
    }
    return sorted(names);
}

// Some names probe the edges of the patterns: "dibujo.wmf2" matches *.wmf* but not *.wmf, "LEEME"
// has no dot and is listed only if *.* reaches Qt as *, and "MAYUS.BMP" must match *.bmp despite
// its case.
const QStringList kAllFiles = {"anim.gif",  "casa.bmp", "codif.rle", "dibujo.wmf", "dibujo.wmf2", "foto.jpg",
                               "icono.ico", "LEEME",    "MAYUS.BMP", "notas.txt",  "plano.dib"};

class RealDialogs : public testing::Test {
protected:
    // Qt's file dialog keeps its history in a settings file; tests must not touch the user's.
    static void SetUpTestSuite() { QStandardPaths::setTestModeEnabled(true); }

    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        for (const QString& name : kAllFiles) {
            QFile file(folder.filePath(name));
            // The files stay empty, as the tests depend only on their names.
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
    }

    // Sets every property the file dialog tests rely on, so that one dialog object can serve
    // several rounds. The filter index counts from 1. With CancelError on, a cancelled dialog
    // shows up as kDialogCancelled, and the empty file name clears what an earlier round chose.
    void configureFileDialog(const QString& title, const QString& filter, int filterIndex = 1) {
        dialog.setDialogTitle(title);
        dialog.setFilterIndex(filterIndex);
        dialog.setFilter(filter);
        dialog.setFlags(CommonDialog::kFileMustExist | CommonDialog::kHideReadOnly);
        dialog.setCancelError(true);
        dialog.setFileName("");
    }

    QTemporaryDir folder;
    // Declared before the dialog that is built on it, so it is constructed first and destroyed
    // last.
    QtDialogPort port;
    CommonDialog dialog{port};
};

TEST_F(RealDialogs, TheTypeListShowsTheDescriptionsAndThePreselectedPairListsItsFiles) {
    const QStringList picturesFull = {
        "Archivos gráficos", "Mapa de Bits", "Meta Archivo", "Mapa de Bits Independiente",
        "Imagen Codificada", "Imagen Jpg",   "Imagen Gif",   "Todos los ficheros (*.*)"};
    const QStringList picturesSave = {"Mapa de Bits", "Mapa de Bits Independiente", "Imagen Codificada",
                                      "Todos los ficheros (*.*)"};
    const QStringList graphics = {"anim.gif", "casa.bmp",  "dibujo.wmf", "dibujo.wmf2",
                                  "foto.jpg", "icono.ico", "MAYUS.BMP",  "plano.dib"};
    // The first paste-from pair has no *.ico, so its listing is the open dialog's without the
    // icon.
    QStringList graphicsWithoutIcons = graphics;
    graphicsWithoutIcons.removeAll("icono.ico");
    const QStringList bitmaps = {"casa.bmp", "MAYUS.BMP"};

    const struct {
        QString title;
        QString filter;
        int action;
        int filterIndex;
        QStringList types;
        QStringList listed;
    } cases[] = {
        {"Abrir Imagen", testdata::kOpenFilter, CommonDialog::Open, 1, picturesFull, graphics},
        {"Abrir Imagen", testdata::kOpenFilter, CommonDialog::Open, 2, picturesFull, bitmaps},
        {"Abrir Imagen", testdata::kOpenFilter, CommonDialog::Open, 3, picturesFull, {"dibujo.wmf"}},
        {"Abrir Imagen", testdata::kOpenFilter, CommonDialog::Open, 4, picturesFull, {"plano.dib"}},
        {"Abrir Imagen", testdata::kOpenFilter, CommonDialog::Open, 5, picturesFull, {"codif.rle"}},
        {"Abrir Imagen", testdata::kOpenFilter, CommonDialog::Open, 6, picturesFull, {"foto.jpg"}},
        {"Abrir Imagen", testdata::kOpenFilter, CommonDialog::Open, 7, picturesFull, {"anim.gif"}},
        {"Abrir Imagen", testdata::kOpenFilter, CommonDialog::Open, 8, picturesFull, kAllFiles},
        {"Pegar desde...", testdata::kPasteFromFilter, CommonDialog::Open, 1, picturesFull,
         graphicsWithoutIcons},
        {"Guardar Como...", testdata::kSaveFilter, CommonDialog::Save, 1, picturesSave, bitmaps},
        {"Guardar Como...", testdata::kSaveFilter, CommonDialog::Save, 4, picturesSave, kAllFiles},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.title.toStdString() << " FilterIndex " << c.filterIndex);
        configureFileDialog(c.title, c.filter, c.filterIndex);
        QString title;
        QStringList types;
        QString selectedType;
        QStringList listed;
        // This part only looks and never accepts, so whenShown cancels the dialog and setAction
        // ends with kDialogCancelled.
        whenShown<QFileDialog>([&](QFileDialog& shown) {
            title = shown.windowTitle();
            const auto* typeList = shown.findChild<QComboBox*>("fileTypeCombo");
            for (int i = 0; i < typeList->count(); ++i) types << typeList->itemText(i);
            selectedType = typeList->currentText();
            shown.setDirectory(folder.path());
            // The folder is read in the background; a listing that never matches is reported below.
            (void)QTest::qWaitFor(
                [&] {
                    // Kept outside the wait, so that after a timeout the check below reports the
                    // last listing seen.
                    listed = listedNames(shown);
                    return listed == sorted(c.listed);
                },
                kPatienceMs);
        });
        EXPECT_EQ(errorNumberOf([&] { dialog.setAction(c.action); }), kDialogCancelled);
        EXPECT_EQ(title, c.title);
        EXPECT_EQ(types, c.types);
        // FilterIndex counts from 1 and the list from 0: index 3 of the open filter is types[2],
        // "Meta Archivo".
        EXPECT_EQ(selectedType, c.types[c.filterIndex - 1]);
        EXPECT_EQ(listed, sorted(c.listed));
    }
}

TEST_F(RealDialogs, OpeningTakesAnExistingFileButNoNameThatDoesNotExist) {
    configureFileDialog("Abrir Imagen", testdata::kOpenFilter);
    bool stayedOpen = false;
    QStringList messages;
    whenShown<QFileDialog>([&](QFileDialog& shown) {
        shown.setDirectory(folder.path());
        {
            // Lives only while the missing name is tried; its texts are copied out before the
            // block ends.
            const MessageBoxWatch watch;
            typeAndEnter(shown, "noexiste.bmp");
            messages = watch.texts;
        }
        // Tells a refused name from a dialog that closed on it; the second name can be typed only
        // if the dialog is still up.
        stayedOpen = shown.isVisible();
        giveFocus(shown);
        // "LEEME" matches no pattern of the selected first pair, yet an existing file typed by
        // name is accepted.
        typeAndEnter(shown, "LEEME");
    });
    EXPECT_EQ(errorNumberOf([&] { dialog.setAction(CommonDialog::Open); }), 0);
    EXPECT_TRUE(stayedOpen);
    EXPECT_LE(messages.size(), 1) << "at most Qt's own file-not-found message";
    EXPECT_EQ(dialog.fileName(), folder.filePath("LEEME"));
    EXPECT_EQ(dialog.fileTitle(), "LEEME");
}

TEST_F(RealDialogs, SavingTakesATypedNameAsItIsAndAnExistingFileWithoutAQuestion) {
    // The names cover one without an extension, to which none may be added, a new file, and an
    // existing one that must be taken without an overwrite question. If a question did come up,
    // the watch would reject it and record its text.
    for (const QString name : {"sinextension", "nuevo.dib", "casa.bmp"}) {
        SCOPED_TRACE(name.toStdString());
        configureFileDialog("Guardar Como...", testdata::kSaveFilter);
        QStringList questions;
        whenShown<QFileDialog>([&](QFileDialog& shown) {
            shown.setDirectory(folder.path());
            const MessageBoxWatch watch;
            typeAndEnter(shown, name);
            questions = watch.texts;
        });
        EXPECT_EQ(errorNumberOf([&] { dialog.setAction(CommonDialog::Save); }), 0);
        EXPECT_EQ(dialog.fileName(), folder.filePath(name));
        EXPECT_EQ(dialog.fileTitle(), name);
        EXPECT_TRUE(questions.isEmpty()) << questions.join('\n').toStdString();
    }
}

// Qt lists "dibujo\xFF.bmp" as "dibujo\uFFFD.bmp"; choosing what it lists names the file of those bytes,
// held with U+DCFF for the byte 0xFF. Two names that Qt lists alike stay as typed: neither is guessed.
TEST_F(RealDialogs, AListedNameWhoseBytesAreNotUtf8IsChosenAsItsBytes) {
    const QByteArray bytes = QFile::encodeName(folder.path());
    const char* const kNames[] = {"/dibujo\xFF.bmp", "/doble\xFE.bmp", "/doble\xFD.bmp"};
    for (const char* name : kNames) {
        // Created through the system call with raw bytes, because these names are not valid UTF-8.
        const int file = ::open((bytes + name).constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        ASSERT_GE(file, 0) << std::strerror(errno);
        ::close(file);
    }
    // Each undecodable byte is held as 0xDC00 plus its value, so 0xFF becomes 0xDCFF.
    const QString byteFF = QStringLiteral("dibujo") + QChar(0xDCFF) + QStringLiteral(".bmp");
    struct Case {
        const char* typed;
        CommonDialog::Action action;
        QString chosen;
    };
    const Case cases[] = {
        {"dibujo\uFFFD.bmp", CommonDialog::Open, byteFF},
        {"dibujo\uFFFD.bmp", CommonDialog::Save, byteFF},
        {"doble\uFFFD.bmp", CommonDialog::Save, QStringLiteral("doble\uFFFD.bmp")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        configureFileDialog("Abrir Imagen", testdata::kOpenFilter);
        whenShown<QFileDialog>([&](QFileDialog& shown) {
            shown.setDirectory(folder.path());
            // QTest types only ASCII: the name goes in as a paste would put it.
            auto* field = shown.findChild<QLineEdit*>("fileNameEdit");
            field->setText(QString::fromUtf8(c.typed));
            QTest::keyClick(field, Qt::Key_Return);
        });
        EXPECT_EQ(errorNumberOf([&] { dialog.setAction(c.action); }), 0);
        EXPECT_EQ(dialog.fileName(), folder.path() + '/' + c.chosen);
        EXPECT_EQ(dialog.fileTitle(), c.chosen);
    }
    // QTemporaryDir would not find them by their names.
    for (const char* name : kNames) ::unlink((bytes + name).constData());
}

TEST_F(RealDialogs, TheColourDialogStartsFromColorAndGivesTheChosenColourBack) {
    dialog.setColor(Colour::rgb(0x12, 0x34, 0x56));
    dialog.setFlags(0);
    QRgb shownColour = 0;
    QString title;
    whenShown<QColorDialog>([&](QColorDialog& shown) {
        shownColour = shown.currentColor().rgb();
        title = shown.windowTitle();
        shown.setCurrentColor(QColor(0xAB, 0xCD, 0xEF));
        // Clicking OK accepts the dialog, so whenShown finds it closed and does not cancel it.
        QTest::mouseClick(shown.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
    });
    EXPECT_EQ(errorNumberOf([&] { dialog.setAction(CommonDialog::ChooseColor); }), 0);
    EXPECT_EQ(shownColour, qRgb(0x12, 0x34, 0x56));
    // Compared with a fresh QColorDialog rather than a fixed text, so the check holds whatever
    // title Qt uses.
    EXPECT_EQ(title, QColorDialog().windowTitle()) << "with no title of ours, Qt's own";
    EXPECT_EQ(dialog.color(), Colour::rgb(0xAB, 0xCD, 0xEF));
}

TEST_F(RealDialogs, CancellingTheColourDialogLeavesColorAsItWas) {
    dialog.setDialogTitle("Colores");
    dialog.setColor(Colour::rgb(1, 2, 3));
    QString title;
    whenShown<QColorDialog>([&](QColorDialog& shown) {
        title = shown.windowTitle();
        // Changes the colour before cancelling; without this, a colour wrongly copied back after a
        // cancel would go unnoticed.
        shown.setCurrentColor(Qt::red);
        QTest::keyClick(&shown, Qt::Key_Escape);
    });
    // CancelError is not switched on in this test, so cancelling raises no error, unlike in the
    // file dialog tests.
    EXPECT_EQ(errorNumberOf([&] { dialog.setAction(CommonDialog::ChooseColor); }), 0);
    EXPECT_EQ(title, "Colores");
    EXPECT_EQ(dialog.color(), Colour::rgb(1, 2, 3));
}

TEST_F(RealDialogs, EachDialogIsModalOverTheActiveWindow) {
    QWidget window;
    window.show();
    configureFileDialog("Abrir Imagen", testdata::kOpenFilter);

    for (const int action : {CommonDialog::Open, CommonDialog::Save, CommonDialog::ChooseColor}) {
        SCOPED_TRACE(action);
        // Repeated in each round, because the previous dialog took the activation and the parent
        // is expected to be the window active when the action starts.
        giveFocus(window);
        const QWidget* parent = nullptr;
        bool modal = false;
        // Takes the common base class, so the same observer serves both kinds of dialog. It must
        // read the parent and modality while the dialog exists; only the copied values are checked
        // later.
        const auto observe = [&](QDialog& shown) {
            parent = shown.parentWidget();
            modal = shown.isModal();
        };
        if (action == CommonDialog::ChooseColor)
            whenShown<QColorDialog>(observe);
        else
            whenShown<QFileDialog>(observe);
        // The observer leaves the dialog open for whenShown to cancel, and the resulting error
        // number does not matter here.
        errorNumberOf([&] { dialog.setAction(action); });
        EXPECT_EQ(parent, &window);
        EXPECT_TRUE(modal);
    }
}

}  // namespace
}  // namespace lumbra
