#pragma once
// An MDI child for tests: records the commands and the downloads it is given,
// counts its close questions and answers them as told, enables the menu items
// it is told to, and says it is modified when told so.

#include "platform/MdiChild.h"

#include <QWidget>

#include <ostream>
#include <string>
#include <vector>

struct ReceivedCommand {
    int id;
    intptr_t param;
    bool fromAccelerator;
    bool operator==(const ReceivedCommand&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const ReceivedCommand& c)
{
    return out << "{" << c.id << ", " << c.param << (c.fromAccelerator ? ", accelerator}" : "}");
}

class FakeChild : public QWidget, public platform::MdiChild {
public:
    explicit FakeChild(const QString& title = "Fake") { setWindowTitle(title); }

    intptr_t command(int id, intptr_t param, bool fromAccelerator) override
    {
        commands.push_back({id, param, fromAccelerator});
        return id == answerId ? answer : 0;
    }
    bool queryClose() override
    {
        ++closeQuestions;
        return agrees;
    }
    void updateMenuState(platform::MenuState& menus) override
    {
        for (int id : enables)
            menus.Enable(id, true);
    }
    bool isModified() const override { return modified; }
    void downloadFile(const char* path) override { downloads.emplace_back(path); }

    // The commands received with one id.
    std::vector<ReceivedCommand> received(int id) const
    {
        std::vector<ReceivedCommand> list;
        for (const ReceivedCommand& c : commands)
            if (c.id == id)
                list.push_back(c);
        return list;
    }

    std::vector<ReceivedCommand> commands;
    int closeQuestions = 0;
    bool agrees = true;
    int answerId = 0;  // the command answered with answer
    intptr_t answer = 0;
    std::vector<int> enables;
    bool modified = false;
    std::vector<std::string> downloads;
};
