#pragma once
// The frame's two-part status bar: part 0 for what the program is doing ("Ready"),
// part 1 for the editor's "Ln %d Col %d".

#include <QStatusBar>

class QLabel;

class StatusBar : public QStatusBar {
    Q_OBJECT
public:
    explicit StatusBar(QWidget* parent = nullptr);
    void setPartText(int part, const QString& text);
    QString partText(int part) const;

private:
    QLabel* parts[2];
};

// The frame's status bar, null while there is no frame.
extern StatusBar* StatusBarWindow;

void SetStatusText(const char* text);
void SetStatusReady();
void SetStatusPartText(int part, const char* text);
