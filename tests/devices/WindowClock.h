#pragma once
// A virtual clock over a device window's own timers: the test moves time on and
// the clock fires each running timer when its period has passed, in time order,
// without sleeping and without running the event loop.

#include <gtest/gtest.h>

#include <QMetaObject>
#include <QTimer>
#include <QWidget>
#include <map>

namespace panelux::test {

class WindowClock {
public:
    explicit WindowClock(QWidget* window) : window_(window) { }

    void Advance(long ms)
    {
        const long until = now_ + ms;
        for (;;) {
            Track();
            QTimer* next = nullptr;
            for (auto& [timer, t] : tracked_)
                if (timer->isActive() && t.due <= until && (!next || t.due < tracked_[next].due))
                    next = timer;
            if (!next)
                break;
            Tracked& t = tracked_[next];
            now_ = t.due;
            t.due += next->interval();
            QMetaObject::invokeMethod(next, "timeout", Qt::DirectConnection);
        }
        now_ = until;
    }
    // Whether the window's timer of this id runs, and its period.
    int Period(int id) const
    {
        auto* timer = window_->findChild<QTimer*>(QStringLiteral("timer %1").arg(id));
        return timer && timer->isActive() ? timer->interval() : 0;
    }

    // The window's running timers, shortest period first.
    std::multimap<int, QTimer*> Running() const
    {
        std::multimap<int, QTimer*> running;
        for (QTimer* t : window_->findChildren<QTimer*>(Qt::FindDirectChildrenOnly))
            if (t->isActive())
                running.emplace(t->interval(), t);
        return running;
    }

private:
    struct Tracked {
        int starts = 0;
        long due = 0;
    };
    // A timer started or restarted since the last look runs from now.
    void Track()
    {
        for (QTimer* timer : window_->findChildren<QTimer*>()) {
            const int starts = timer->property("starts").toInt();
            Tracked& t = tracked_[timer];
            if (t.starts != starts) {
                t.starts = starts;
                t.due = now_ + timer->interval();
                // A coarse timer may run 5 % off: a 3 s drilling would end anywhere
                // from 2.85 s to 3.15 s.
                EXPECT_EQ(timer->timerType(), Qt::PreciseTimer)
                    << timer->objectName().toStdString();
            }
        }
    }
    QWidget* window_;
    long now_ = 0;
    std::map<QTimer*, Tracked> tracked_;
};

}  // namespace panelux::test
