#pragma once
// The disc controller's panel and its drive fronts, under the disc titles, head
// positions and write protection its window paints.

class QPainter;

namespace panelux {

// The label strip of each drive on the panel, where its disc's lines are written.
constexpr int StatusX = 210;
constexpr int StatusY[2] = {30, 100};

// The pictures "FLOPPY", "FD_OPEN", "FD_CLOSED", "FD_OPEN_ON", "FD_CLOSED_ON".
void DrawFloppyPanel(QPainter& p);
void DrawDriveOpen(QPainter& p);
void DrawDriveClosed(QPainter& p);
void DrawDriveOpenOn(QPainter& p);
void DrawDriveClosedOn(QPainter& p);

}  // namespace panelux
