#include "desktop/WindowHints.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <array>
#include <cstdint>
#include <cstring>
#include <xcb/xcb.h>

namespace morvane {

namespace {

// The Motif window manager hints, as every X11 window manager reads them.
constexpr std::uint32_t functionsFlag = 1;
constexpr std::uint32_t decorationsFlag = 2;
constexpr std::uint32_t functionResize = 2;
constexpr std::uint32_t functionMove = 4;
constexpr std::uint32_t decorationBorder = 2;
constexpr std::uint32_t decorationResizeHandle = 4;
constexpr std::uint32_t decorationTitle = 8;

void writeHints(QWidget* window)
{
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || !window->testAttribute(Qt::WA_WState_Created))
        return;
    xcb_connection_t* connection = x11->connection();
    static constexpr char name[] = "_MOTIF_WM_HINTS";
    const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(connection, 0, std::strlen(name), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    if (reply == nullptr)
        return;
    const xcb_atom_t atom = reply->atom;
    std::free(reply);
    // flags, functions, decorations, input mode, status
    const std::array<std::uint32_t, 5> hints { functionsFlag | decorationsFlag,
        functionMove | functionResize, decorationBorder | decorationResizeHandle | decorationTitle,
        0, 0 };
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE,
        static_cast<xcb_window_t>(window->winId()), atom, atom, 32, hints.size(), hints.data());
    xcb_flush(connection);
}

// Qt writes its own hints whenever it creates the native window or changes its flags, always
// before the window is shown; writing ours on every show keeps them last.
class HintsKeeper : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            writeHints(static_cast<QWidget*>(watched));
        return false;
    }
};

} // namespace

void forbidWindowButtons(QWidget* window)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    window->installEventFilter(new HintsKeeper(window));
    if (window->isVisible())
        writeHints(window);
}

} // namespace morvane
