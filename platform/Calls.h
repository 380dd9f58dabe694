#pragma once
// A sent message is a direct call; a posted one runs later from the event loop,
// after the caller has returned, and is dropped when its context object is gone.

#include <QEvent>
#include <QGuiApplication>
#include <QMetaObject>
#include <QObject>

#include <functional>
#include <utility>

namespace platform {

template <class F> void PostCall(QObject* context, F&& call)
{
    QMetaObject::invokeMethod(context, std::forward<F>(call), Qt::QueuedConnection);
}

inline void PostCallAfterClick(QObject* context, std::function<void()> call);

namespace detail {

// Holds a call until the next button release reaches the program.
class ReleaseWaiter final : public QObject {
public:
    ReleaseWaiter(QObject* context, std::function<void()> call)
        : QObject(context), context(context), call(std::move(call))
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonRelease && call) {
            qApp->removeEventFilter(this);
            PostCallAfterClick(context, std::move(call));
            call = nullptr;
            deleteLater();
        }
        return false;
    }

private:
    QObject* context;
    std::function<void()> call;
};

}  // namespace detail

// Posts a call that runs once no mouse button is down: a modal box that opened
// while the button of a click was still down would take its release, and the
// widget that had the press would go on taking the next clicks.
inline void PostCallAfterClick(QObject* context, std::function<void()> call)
{
    PostCall(context, [context, call = std::move(call)]() mutable {
        if (QGuiApplication::mouseButtons() == Qt::NoButton)
            call();
        else
            new detail::ReleaseWaiter(context, std::move(call));
    });
}

}  // namespace platform
