/*
 * Stands in for the windows, boxes and file dialogs, so that a DeviceLibrary can be driven in a
 * test with no GUI. LibraryFixture joins a FakeHost and a library: the library calls the host, the
 * host hands out a FakeView for each device window, and both keep what was asked of them for the
 * test to check. Answers to questions and file choices must be set before the call that asks. Time
 * is virtual and moves only through Advance, which feeds due timers back into the library.
 */
#pragma once
// A host that records what the library asks of its windows and boxes.

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "devices/DeviceLibrary.h"

namespace panelux::test {

struct FakeView final : DeviceView {
    struct Mark {
        bool whole;
        DeviceRect area;
        bool erase;
    };
    void Invalidate(const DeviceRect* area, bool erase) override
    {
        marks.push_back({area == nullptr, area ? *area : DeviceRect {}, erase});
    }
    void UpdateNow() override { ++updates; }
    void CheckMenuItem(int id, bool checked) override { checks[id] = checked; }
    void SetTimer(int id, int periodMs) override
    {
        // Setting a running timer again replaces its period and counts from the present virtual
        // time.
        timers[id] = periodMs;
        due[id] = now + periodMs;
    }
    void KillTimer(int id) override
    {
        timers.erase(id);
        due.erase(id);
    }

    std::vector<Mark> marks;
    int updates = 0;
    std::map<int, bool> checks;
    std::map<int, int> timers;
    // The virtual clock: when each running timer fires next.
    long now = 0;
    std::map<int, long> due;
    bool shown = false;
};

struct FakeHost final : DeviceHost {
    void ShowMessage(const char* text, const char* caption) override
    {
        messages.push_back(std::string(caption) + ": " + text);
    }
    DeviceView* CreateDeviceWindow(SimDevice&) override
    {
        if (refuseWindows)
            return nullptr;
        views.push_back(std::make_unique<FakeView>());
        return views.back().get();
    }
    void ShowDeviceWindow(DeviceView& view) override { static_cast<FakeView&>(view).shown = true; }
    void DestroyDeviceWindow(DeviceView& view) override
    {
        // The view stays in views after this, so a test can still read its records.
        ++destroyed;
        // The real window reports its destruction, as this does.
        for (int slot = 0; slot < MaxDevices; ++slot)
            library->WindowDestroyed(slot, &view);
    }

    bool AskQuestion(DeviceView&, const char* text, const char* caption) override
    {
        messages.push_back(std::string(caption) + ": " + text);
        return answerYes;
    }
    // Answers with the next queued path; an empty queue cancels.
    bool ChooseFile(
        DeviceView&, const platform::FileDialogRequest& request, std::string& chosen) override
    {
        fileRequests.push_back(request);
        if (chosenFiles.empty())
            return false;
        chosen = chosenFiles.front();
        chosenFiles.pop_front();
        return true;
    }

    DeviceLibrary* library = nullptr;
    std::vector<std::unique_ptr<FakeView>> views;
    bool answerYes = false;
    std::deque<std::string> chosenFiles;
    std::vector<platform::FileDialogRequest> fileRequests;
    std::vector<std::string> messages;
    bool refuseWindows = false;
    int destroyed = 0;
};

struct LibraryFixture {
    LibraryFixture() { host.library = &library; }
    FakeView& ViewOf(int handle) { return static_cast<FakeView&>(*library.Find(handle)->window); }
    // Moves the device's virtual clock on, firing its timers in time order; like
    // window timers they repeat until stopped.
    void Advance(int handle, long ms)
    {
        FakeView& view = ViewOf(handle);
        const long until = view.now + ms;
        for (;;) {
            // The strict comparison below lets the lower id go first when two timers are due
            // together.
            auto next = view.due.end();
            for (auto it = view.due.begin(); it != view.due.end(); ++it)
                if (it->second <= until && (next == view.due.end() || it->second < next->second))
                    next = it;
            if (next == view.due.end())
                break;
            const int id = next->first;
            view.now = next->second;
            // The next due time is set before the handler runs, so the handler may stop or restart
            // this same timer. With a period of 50, Advance(handle, 120) from 0 fires at 50 and
            // 100 and leaves the next at 150.
            next->second += view.timers[id];
            library.Timer(handle, id);
        }
        view.now = until;
    }
    FakeHost host;
    // Declared after host, whose reference it takes, so it is built later and destroyed first.
    DeviceLibrary library {host};
};

}  // namespace panelux::test
