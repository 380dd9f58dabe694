#pragma once
// A sent message is a direct call; a posted one runs later from the event loop,
// after the caller has returned, and is dropped when its context object is gone.

#include <QMetaObject>
#include <QObject>

#include <utility>

namespace platform {

template <class F> void PostCall(QObject* context, F&& call)
{
    QMetaObject::invokeMethod(context, std::forward<F>(call), Qt::QueuedConnection);
}

}  // namespace platform
