#include "runtime/QtPorts.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <algorithm>
#include <vector>

#include "runtime/MessageBoxCodes.h"
#include "runtime/RuntimeError.h"
#include "runtime/Twips.h"
#include "runtime/WindowFrame.h"

namespace lumbra {
namespace {

struct ButtonChoice {
    QMessageBox::StandardButton button;
    int result;
};

std::vector<ButtonChoice> buttonSet(int buttons) {
    using B = QMessageBox;
    switch (buttons & msgbox::kButtonSetMask) {
        case msgbox::kOkCancel:
            return {{B::Ok, msgbox::kOk}, {B::Cancel, msgbox::kCancel}};
        case msgbox::kAbortRetryIgnore:
            return {{B::Abort, msgbox::kAbort}, {B::Retry, msgbox::kRetry}, {B::Ignore, msgbox::kIgnore}};
        case msgbox::kYesNoCancel:
            return {{B::Yes, msgbox::kYes}, {B::No, msgbox::kNo}, {B::Cancel, msgbox::kCancel}};
        case msgbox::kYesNo:
            return {{B::Yes, msgbox::kYes}, {B::No, msgbox::kNo}};
        case msgbox::kRetryCancel:
            return {{B::Retry, msgbox::kRetry}, {B::Cancel, msgbox::kCancel}};
        default:
            return {{B::Ok, msgbox::kOk}};
    }
}

QMessageBox::Icon icon(int buttons) {
    switch (buttons & msgbox::kIconMask) {
        case msgbox::kCritical:
            return QMessageBox::Critical;
        case msgbox::kQuestion:
            return QMessageBox::Question;
        case msgbox::kExclamation:
            return QMessageBox::Warning;
        case msgbox::kInformation:
            return QMessageBox::Information;
        default:
            return QMessageBox::NoIcon;
    }
}

// A question without a Cancel button (Yes/No, Abort/Retry/Ignore) must be answered with one of its
// buttons: Escape and the close box do nothing, where Qt would take them for No.
class AnswerRequiredBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;
    bool answerRequired = false;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (answerRequired && event->matches(QKeySequence::Cancel)) return;
        QMessageBox::keyPressEvent(event);
    }
    void closeEvent(QCloseEvent* event) override {
        if (answerRequired) {
            event->ignore();
            return;
        }
        QMessageBox::closeEvent(event);
    }
    // Qt centres the box by the frame it guesses the window manager will give it; once the frame is
    // known, the box is centred over its window by the real ones.
    void showEvent(QShowEvent* event) override {
        QMessageBox::showEvent(event);
        if (event->spontaneous() || parentWidget() == nullptr) return;
        whenFrameKnown(*this, [this] {
            if (QWidget* window = parentWidget()) centreOverWindow(*this, *window);
        });
    }
};

// The picture formats taken from another program's offer, in this order: lossless ones first, each one
// that our picture loader reads.
constexpr const char* kPictureFormats[] = {"image/png",      "image/bmp",  "image/x-bmp",
                                           "image/x-ms-bmp", "image/jpeg", "image/gif"};
// What a Qt program offers its own decoded images as.
constexpr char kQtImageFormat[] = "application/x-qt-image";

bool hasCancel(const std::vector<ButtonChoice>& choices) {
    return std::any_of(choices.begin(), choices.end(),
                       [](const ButtonChoice& choice) { return choice.result == msgbox::kCancel; });
}

}  // namespace

int QtMessageBox::show(const QString& prompt, int buttons, const QString& title) {
    QWidget* over = QApplication::activeModalWidget();
    if (over == nullptr) over = owner_ != nullptr ? owner_.data() : QApplication::activeWindow();
    AnswerRequiredBox box(icon(buttons), title, prompt, QMessageBox::NoButton, over);
    const std::vector<ButtonChoice> choices = buttonSet(buttons);
    box.answerRequired = choices.size() > 1 && !hasCancel(choices);
    for (const ButtonChoice& choice : choices) box.addButton(choice.button);
    const std::size_t defaultIndex = std::size_t((buttons & msgbox::kDefaultButtonMask) >> 8);
    if (defaultIndex < choices.size()) box.setDefaultButton(choices[defaultIndex].button);
    box.exec();
    const QAbstractButton* clicked = box.clickedButton();
    for (const ButtonChoice& choice : choices)
        if (clicked == box.button(choice.button)) return choice.result;
    // Closed without a button (Escape on a box with a Cancel button): that button's answer.
    return choices.size() == 1 ? choices.front().result : msgbox::kCancel;
}

QSizeF QtScreen::sizeInTwips() const {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) return {};
    const QSize pixels = screen->geometry().size();
    return {pixelsToTwips(pixels.width()), pixelsToTwips(pixels.height())};
}

void QtClipboard::clear() { QGuiApplication::clipboard()->clear(); }

QtClipboard::QtClipboard(std::vector<ImageFileType> fileTypes) : fileTypes_(std::move(fileTypes)) {}

bool QtClipboard::mustWait(const QString& mimeType) const {
    return !offer_.isNull() && !offer_->ready(mimeType);
}

void QtClipboard::setImage(const QImage& image) {
    // The clipboard keeps its own copy: the image may only be a view of pixels that change later.
    QImage kept = image.copy();
    if (kept.isNull() != image.isNull()) raiseError(kOutOfMemory);
    if (!heldRequests_)
        heldRequests_ =
            HeldSelectionRequests::installOnX11([this](const QString& type) { return mustWait(type); });
    std::weak_ptr<HeldSelectionRequests> held = heldRequests_;
    auto* offer = new ImageFileOffer(std::move(kept), fileTypes_, [held] {
        if (const auto requests = held.lock()) requests->release();
    });
    offer_ = offer;
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setMimeData(offer);
    // The clipboard hands back whatever its owner offers: when that is not our offer, another program
    // kept the clipboard.
    if (clipboard->mimeData() != offer) raiseError(kCannotOpenClipboard);
}

ClipboardOffer QtClipboard::picture() const {
    const QMimeData* offer = QGuiApplication::clipboard()->mimeData();
    if (offer == nullptr) raiseError(kCannotOpenClipboard);
    const QStringList formats = offer->formats();
    for (const char* wanted : kPictureFormats) {
        for (const QString& format : formats) {
            if (format.compare(QLatin1String(wanted), Qt::CaseInsensitive) != 0) continue;
            QByteArray file = offer->data(format);
            // An owner that lists a picture and then does not hand it over has hung or gone away.
            if (file.isEmpty()) raiseError(kCannotOpenClipboard);
            return {std::move(file), {}};
        }
    }
    // A Qt program of this process (this one, after a copy) leaves an image that is decoded already.
    if (!formats.contains(QLatin1String(kQtImageFormat))) return {};
    QImage image = qvariant_cast<QImage>(offer->imageData());
    if (image.isNull()) raiseError(kCannotOpenClipboard);
    return {{}, std::move(image)};
}

void QtBeep::beep() { QApplication::beep(); }

void QtProgramEnd::end() {
    // Leaves every event loop, nested modal ones included, so no further handler runs.
    QCoreApplication::exit(0);
}

}  // namespace lumbra
