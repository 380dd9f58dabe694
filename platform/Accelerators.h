#pragma once
// The accelerator table as one application-wide key filter: a listed key with
// exactly its modifiers becomes a command to the frame, flagged as coming from an
// accelerator. It leaves modal dialogs and open menus alone, and acts only on keys
// from the user, so a window can send itself the key again.

#include <QObject>

#include <vector>

namespace platform {

class MdiFrame;

struct Accelerator {
    int key;  // Qt::Key
    int modifiers;  // Qt::KeyboardModifiers, matched exactly (keypad ignored)
    int command;
};

class AcceleratorFilter : public QObject {
    Q_OBJECT
public:
    AcceleratorFilter(MdiFrame* frame, std::vector<Accelerator> table, QObject* parent = nullptr);
    // The command of a key, or 0 when the table has none.
    int find(int key, int modifiers) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    MdiFrame* frame;
    std::vector<Accelerator> table;
};

}  // namespace platform
