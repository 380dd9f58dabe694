#pragma once
// The floppy disc controller: four drives behind a WD2797-style register set
// (status and command, track, sector, data), on disc image files the user
// inserts into drive 0 or 1 and that go back to their files on eject and when
// the controller closes.

#include <cstdint>
#include <string>

#include "devices/SimDevice.h"

namespace panelux {

constexpr int DriveCount = 4;
constexpr int SectorSize = 256;
constexpr int MaxImageSize = 1474560;
constexpr int SideSize = 737280;

// Status bits.
constexpr uint8_t FdcBusy = 0x01;
constexpr uint8_t FdcDataRequest = 0x02;
constexpr uint8_t FdcTrackZero = 0x04;
constexpr uint8_t FdcRecordNotFound = 0x10;
constexpr uint8_t FdcNotReady = 0x80;

constexpr const char* DiscCaption = "Virtual disc properties";

// A drive's record apart from its disc contents.
struct DriveRecord {
    uint8_t side = 0;  // no register sets it
    uint8_t status = FdcNotReady;
    uint8_t command = 0;
    uint8_t sector = 0;
    uint8_t track = 0;
    uint8_t data = 0;
    uint8_t reading = 0;
    uint8_t writing = 0;
    uint8_t format = 0;
    uint8_t loaded = 0;
    uint8_t writeProtected = 0;
    int sectorsPerTrack = 0;
    int tracks = 0;
    int sectorSize = SectorSize;
    int count = 0;  // bytes of the current sector transferred
    int imageSize = 0;
    std::string title;  // the file name, at most 31 characters
    std::string path;  // whole, however long
    bool changed = false;  // the program wrote a sector since the insert
};

struct FloppyDrive : DriveRecord {
    uint8_t image[MaxImageSize] = {};
};

struct FloppyDrives {
    FloppyDrive drive[DriveCount];
};

struct DiscGeometry {
    int size;
    int tracks;
    int sectorsPerTrack;
};
extern const DiscGeometry DiscGeometries[12];

// Sets the drive's tracks and sectors per track from an image size; false for
// a size the table does not hold.
bool DiscGeometryFromSize(long long size, FloppyDrive& drive);

// Where in the image the current transfer's next byte lies.
long DiscOffset(const FloppyDrive& drive);

// The register interface on the selected drive; null: no drive selected or
// the controller has none.
uint8_t FdcRead(FloppyDrive* drive, unsigned reg);
// True when a register 0 to 3 was written (the window then repaints).
bool FdcWrite(FloppyDrive* drive, unsigned reg, uint8_t value);
void FdcCommand(FloppyDrive& drive);

// The drive the controller's latch selects, or null.
FloppyDrive* SelectedFloppy(SimDevice& d);

// The open-file dialog for a disc image, owned by the controller's window.
bool ChooseDiscImage(SimDevice& d, std::string& path);
// Insert into an empty drive, eject from a full one; drives 0 and 1.
void InsertDisc(SimDevice& d, int drive);
void EjectDisc(SimDevice& d, int drive);
bool HoldsDisc(const SimDevice& d, int drive);
// The picture of a drive's front: with or without a disc, its lamp lit while
// the latch selects and enables it.
const char* DriveFrontPicture(const SimDevice& d, int drive);

// The kind's behaviour in the library's table.
void SetUpFloppyDiscDrive(SimDevice& d);
void WriteFloppyDiscDrive(SimDevice& d, DeviceView& view, unsigned reg);
void ReadFloppyDiscDrive(SimDevice& d, DeviceView& view, unsigned reg);
// The controller closes: every disc the program wrote goes back to its file.
void CloseFloppyDiscDrive(SimDevice& d);
// Buttons 1 and 2 are the fronts of drives 0 and 1.
int ClickDriveFront(SimDevice& d, DeviceView& view, int id);

}  // namespace panelux
