#pragma once
// The Output window: the one MDI child that shows the program's reports, over its
// line model (OutputModel.h). A double-click on a diagnostic line opens the named
// file in an editor at the named line.

#include "platform/MdiChild.h"
#include "platform/PaintPacing.h"
#include "shell/OutputModel.h"

#include <QAbstractScrollArea>

class OutputChild : public QAbstractScrollArea, public platform::MdiChild {
    Q_OBJECT
public:
    explicit OutputChild(QWidget* parent = nullptr);
    ~OutputChild() override;

    void Append(const char* text);
    void Clear();
    const OutputWindowData& model() const { return data; }

    void updateMenuState(platform::MenuState& menus) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void scrollBy(int delta);
    void syncScrollBar();

    OutputWindowData data;
    // Lines that pour in are painted at once at most once an interval.
    platform::PaintPacing pacing;
};

// The Output window, null while there is none.
extern OutputChild* OutputWindow;

// Empties the Output window, asking the frame to create it when there is none, and
// clears the editors' error arrows.
void ClearOutputWindow();

// The editor that holds the file of a diagnostic line, opened at its line when no
// editor holds it yet; null when the line is no diagnostic or no editor could open
// it. The 1-based line number comes back through number.
QWidget* OpenDiagnosticFile(const char* line, int& number);
