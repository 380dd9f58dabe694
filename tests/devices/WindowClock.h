#pragma once
// A virtual clock over a device window's timers: advancing it sends each timer
// the events the event loop would, in the order they fall due; nothing waits.

#include <QCoreApplication>
#include <QTimer>
#include <QTimerEvent>
#include <QWidget>
#include <map>

namespace panelux::test {

class WindowClock {
public:
    explicit WindowClock(QWidget* window) : window_(window) { }

    void Advance(long ms)
    {
        const long end = now_ + ms;
        for (;;) {
            Track();
            QTimer* next = nullptr;
            long at = end + 1;
            for (const auto& [timer, due] : due_)
                if (due < at) {
                    next = timer;
                    at = due;
                }
            if (!next)
                break;
            now_ = at;
            due_[next] = at + next->interval();
            QTimerEvent tick(next->timerId());
            QCoreApplication::sendEvent(next, &tick);
        }
        now_ = end;
    }
    // The window's running timers' periods, shortest first.
    std::multimap<int, QTimer*> Running() const
    {
        std::multimap<int, QTimer*> running;
        for (QTimer* t : window_->findChildren<QTimer*>(Qt::FindDirectChildrenOnly))
            if (t->isActive())
                running.emplace(t->interval(), t);
        return running;
    }

private:
    // A timer seen running for the first time, or started anew, counts from now.
    void Track()
    {
        for (QTimer* t : window_->findChildren<QTimer*>(Qt::FindDirectChildrenOnly)) {
            if (!t->isActive()) {
                due_.erase(t);
                ids_.erase(t);
            } else if (!due_.count(t) || ids_[t] != t->timerId()) {
                due_[t] = now_ + t->interval();
                ids_[t] = t->timerId();
            }
        }
    }

    QWidget* window_;
    long now_ = 0;
    std::map<QTimer*, long> due_;
    std::map<QTimer*, int> ids_;
};

}  // namespace panelux::test
