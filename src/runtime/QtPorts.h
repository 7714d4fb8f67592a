#pragma once

#include "runtime/Ports.h"

namespace lumbra {

class QtMessageBox : public MessageBoxPort {
public:
    int show(const QString& prompt, int buttons, const QString& title) override;
};

class QtScreen : public ScreenPort {
public:
    QSizeF sizeInTwips() const override;
};

class QtClipboard : public ClipboardPort {
public:
    void clear() override;
    void setImage(const QImage& image) override;
    ClipboardOffer picture() const override;
};

class QtBeep : public BeepPort {
public:
    void beep() override;
};

class QtProgramEnd : public ProgramEndPort {
public:
    void end() override;
};

}  // namespace lumbra
