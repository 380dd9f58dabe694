#pragma once
// A fresh frame with recording dialogs and hooks, the program's services and
// fake children.

#include "platform/RecordingDialogs.h"
#include "shell/FileDialogs.h"
#include "shell/Frame.h"
#include "shell/FrameServices.h"
#include "tests/support/FakeChild.h"
#include "tests/support/RecordingShellHooks.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

class ShellFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        GetFileDialogState() = FileDialogState();
        frame = std::make_unique<Frame>();
        frame->BuildMainMenu();
        frame->resize(1000, 700);
        frame->show();
    }
    void TearDown() override
    {
        frame.reset();
        SimulatorWindow = nullptr;
    }

    FakeChild* addChild(const QString& title)
    {
        auto* child = new FakeChild(title);
        frame->addChild(child);
        return child;
    }
    // A fake editor of a file: GetEditorFilePath knows it.
    FakeChild* addEditor(const std::string& path)
    {
        FakeChild* editor = addChild(QString::fromStdString(path));
        hooks.editorPaths[editor] = path;
        return editor;
    }

    // Where a dialog of its shown size sits when centred in the frame's client area.
    QPoint centredInFrame(const QWidget* dialog) const
    {
        QWidget* client = frame->centralWidget();
        QSize outer = dialog->frameGeometry().size();
        return client->mapToGlobal(QPoint(
            client->width() / 2 - outer.width() / 2, client->height() / 2 - outer.height() / 2));
    }

    platform::RecordingDialogs dialogs;
    RecordingShellHooks hooks;
    FrameServices services;
    platform::ScopedInstall<platform::ShellServices> installServices {services};
    std::unique_ptr<Frame> frame;
};
