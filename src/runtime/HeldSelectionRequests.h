#pragma once

#include <QAbstractNativeEventFilter>
#include <QString>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <vector>

struct xcb_connection_t;

namespace lumbra {

// Qt's X11 clipboard answers another program's request on the GUI thread, from data that it asks for
// there and waits for: a file of the clipboard's image still being written would hold the window still
// until it is. So a request for the CLIPBOARD selection in a type that must wait is taken from Qt's
// events and kept; once the file is written, release() sends the request again to the window it was
// meant for, and Qt answers it as if it had just come (the requestor is still waiting: X11 sets it no
// limit). Requests for several targets at once (MULTIPLE) go on to Qt as they are.
class HeldSelectionRequests : public QAbstractNativeEventFilter {
public:
    // `mustWait(mimeType)`: whether a request for the type must wait for now.
    using MustWait = std::function<bool(const QString& mimeType)>;

    // The filter, installed; nothing on a platform other than X11.
    static std::shared_ptr<HeldSelectionRequests> installOnX11(MustWait mustWait);
    ~HeldSelectionRequests() override;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;
    // Hands Qt again the requests kept for types that need not wait any more.
    void release();

    HeldSelectionRequests(xcb_connection_t* connection, MustWait mustWait);

private:
    using Event = std::array<char, 32>;
    QString typeNamed(std::uint32_t atom);

    xcb_connection_t* connection_;
    MustWait mustWait_;
    std::uint32_t clipboard_ = 0;
    std::map<std::uint32_t, QString> names_;
    std::vector<Event> held_;
};

}  // namespace lumbra
