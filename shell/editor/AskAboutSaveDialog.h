#pragma once
// "ASKABOUTSAVE": File: 'name' is not yet saved. Save it now? with Yes, No and
// Escape; answers 1, 0 and -1.

#include <QDialog>

class AskAboutSaveDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int NoAnswer = 2;  // rejecting already gives 0
    explicit AskAboutSaveDialog(const char* title, QWidget* owner);
};

int AskAboutSave(const char* title);
