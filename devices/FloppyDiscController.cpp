/*
 * Runs four simulated drives on copies of disc images held in memory. InsertDisc reads a file into
 * a drive's image array, and the register calls work on that copy until WriteBackDisc stores it on
 * eject or close. A register access goes through SelectedFloppy, which takes the drive from the
 * library's shared latch, so the program has to select and enable a drive first. A command written
 * to register 0 can start the transfer of one sector, whose bytes then pass through the data
 * register one access at a time.
 */
#include "devices/FloppyDiscController.h"

#include <cstring>
#include <new>
#include <string_view>
#include <sys/stat.h>

#include "base/Files.h"
#include "devices/DeviceLibrary.h"
#include "devices/DriveSelect.h"

namespace panelux {

// Each size is tracks x sectors per track x 256 bytes, as in 40 x 18 x 256 = 184320. No two sizes
// are equal, so the size alone settles the geometry. A new row must keep both rules and stay
// within MaxImageSize, the length of the image array.
const DiscGeometry DiscGeometries[12] = {
    {89600, 35, 10},
    {102400, 40, 10},
    {161280, 35, 18},
    {179200, 35, 20},
    {184320, 40, 18},
    {204800, 40, 20},
    {322560, 35, 36},
    {368640, 40, 36},
    {409600, 80, 20},
    {645120, 35, 72},
    {737280, 80, 36},
    {1474560, 80, 72},
};

namespace {

constexpr uint8_t Transferring = FdcBusy | FdcDataRequest;

void ClearDrive(FloppyDrive& drive)
{
    // Assigning through the base class resets the record, back to not ready and not loaded,
    // without building a temporary FloppyDrive with its image of over a megabyte.
    static_cast<DriveRecord&>(drive) = DriveRecord {};
    std::memset(drive.image, 0, sizeof drive.image);
}

// A program may set any track and sector, and change them while a transfer
// runs: every byte is checked against the disc before it is touched.
bool TransferInsideDisc(const FloppyDrive& drive)
{
    // The offset test alone would not do: with 18 sectors per track, sector 19 would address the
    // first sector of the next track.
    if (drive.sector < 1 || drive.sector > drive.sectorsPerTrack || drive.track >= drive.tracks)
        return false;
    const long offset = DiscOffset(drive);
    return offset >= 0 && offset < drive.imageSize && offset < MaxImageSize;
}

void EndTransfer(FloppyDrive& drive, uint8_t result)
{
    drive.reading = 0;
    drive.writing = 0;
    drive.status = static_cast<uint8_t>((drive.status & ~Transferring) | result);
}

void StartTransfer(FloppyDrive& drive, bool read)
{
    drive.reading = read ? 1 : 0;
    drive.writing = read ? 0 : 1;
    // Must precede the check, because DiscOffset adds count and a finished sector leaves it at
    // 256.
    drive.count = 0;
    if (!TransferInsideDisc(drive)) {
        drive.reading = 0;
        drive.writing = 0;
        drive.status = FdcRecordNotFound;
        return;
    }
    drive.status = Transferring;
}

// One byte moved through the data register; the sector ends after its last.
void NextByte(FloppyDrive& drive)
{
    if (++drive.count >= drive.sectorSize)
        EndTransfer(drive, 0);
}

void SetTrackZero(FloppyDrive& drive)
{
    if (drive.track == 0)
        drive.status |= FdcTrackZero;
    else
        drive.status &= static_cast<uint8_t>(~FdcTrackZero);
}

uint32_t DriveBit(int drive) { return 1u << drive; }

// The file name, cut to 31 bytes without splitting a character.
std::string TitleOf(const std::string& path)
{
    const size_t slash = path.find_last_of("/\\");
    std::string title = path.substr(slash == std::string::npos ? 0 : slash + 1);
    if (title.size() > 31) {
        // If a two-byte UTF-8 character fills bytes 30 and 31, byte 31 is a continuation byte, so
        // cut steps back to 30 and the whole character goes.
        size_t cut = 31;
        while (cut > 0 && (static_cast<unsigned char>(title[cut]) & 0xC0) == 0x80)
            --cut;
        title.resize(cut);
    }
    return title;
}

void ShowDiscMessage(SimDevice& d, const std::string& text)
{
    d.library->host.ShowMessage(text.c_str(), DiscCaption);
}

// A disc the program wrote goes back to its file by the safe replace; a
// write-protected disc, or one nothing wrote, is left alone. False when the
// write failed: the file is unchanged, and the box says so and what follows.
bool WriteBackDisc(SimDevice& d, const FloppyDrive& drive, const char* consequence)
{
    if (drive.writeProtected || !drive.changed)
        return true;
    std::string error;
    const std::string_view bytes(
        reinterpret_cast<const char*>(drive.image), static_cast<size_t>(drive.imageSize));
    if (WriteFileSafely(drive.path, bytes, error))
        return true;
    ShowDiscMessage(d,
        "The disc could not be written back to \"" + drive.path + "\": " + error + ".\n" +
            consequence);
    return false;
}

}  // namespace

bool DiscGeometryFromSize(long long size, FloppyDrive& drive)
{
    for (const DiscGeometry& g : DiscGeometries)
        if (g.size == size) {
            drive.tracks = g.tracks;
            drive.sectorsPerTrack = g.sectorsPerTrack;
            return true;
        }
    return false;
}

long DiscOffset(const FloppyDrive& drive)
{
    // Track 2, sector 3, count 5 on side 0 with 18 sectors per track gives 256 x (2 x 18 + 3 - 1)
    // + 5 = 9733.
    return long(drive.side) * SideSize +
        long(SectorSize) * (long(drive.track) * drive.sectorsPerTrack + drive.sector - 1) +
        drive.count;
}

uint8_t FdcRead(FloppyDrive* drive, unsigned reg)
{
    if (reg > 3)
        return 0;
    if (!drive || !drive->loaded)
        return FdcNotReady;
    // InsertDisc leaves the drive not ready; the first access to registers 0 to 3 after it clears
    // the bit.
    drive->status &= static_cast<uint8_t>(~FdcNotReady);
    switch (reg) {
    case 0: return drive->status;
    case 1: return drive->track;
    case 2: return drive->sector;
    default: break;
    }
    if (drive->reading) {
        if (!TransferInsideDisc(*drive)) {
            EndTransfer(*drive, FdcRecordNotFound);
            return drive->data;
        }
        // The byte is fetched before NextByte advances count, on which DiscOffset depends. With no
        // read running, register 3 repeats the last data byte.
        drive->data = drive->image[DiscOffset(*drive)];
        NextByte(*drive);
    }
    return drive->data;
}

bool FdcWrite(FloppyDrive* drive, unsigned reg, uint8_t value)
{
    if (reg > 3 || !drive || !drive->loaded)
        return false;
    // Must come before FdcCommand, which ignores commands while this bit is set; a command written
    // first after an insert would otherwise be lost.
    drive->status &= static_cast<uint8_t>(~FdcNotReady);
    switch (reg) {
    case 0:
        drive->command = value;
        FdcCommand(*drive);
        break;
    case 1: drive->track = value; break;
    case 2: drive->sector = value; break;
    default:
        // Kept even when no write is running, because commands 0x10 to 0x1F take their target
        // track from here.
        drive->data = value;
        if (!drive->writing)
            break;
        if (!TransferInsideDisc(*drive)) {
            EndTransfer(*drive, FdcRecordNotFound);
            break;
        }
        drive->image[DiscOffset(*drive)] = value;
        drive->changed = true;
        NextByte(*drive);
        break;
    }
    return true;
}

// The low bits of a command (rates, verify, multiple sectors, side compare)
// do nothing; no interrupt is raised, the program polls the status.
void FdcCommand(FloppyDrive& drive)
{
    if (drive.status & FdcNotReady)
        return;
    const uint8_t c = drive.command;
    if (c >= 0xC0)
        return;
    drive.status &= static_cast<uint8_t>(~FdcRecordNotFound);
    // 0x80 to 0x9F reads a sector, 0xA0 to 0xBF writes one.
    if (c >= 0x80) {
        StartTransfer(drive, c < 0xA0);
        return;
    }
    // 0x00 to 0x0F returns to track 0, 0x10 to 0x1F goes to the track in the data register, 0x20
    // to 0x5F steps up by one and 0x60 to 0x7F steps down by one, stopping at 0.
    if (c < 0x10)
        drive.track = 0;
    else if (c < 0x20)
        drive.track = drive.data;
    else if (c < 0x60) {
        if (drive.track < drive.tracks)
            ++drive.track;
    } else if (drive.track > 0) {
        --drive.track;
    }
    SetTrackZero(drive);
}

FloppyDrive* SelectedFloppy(SimDevice& d)
{
    // SelectedDrive masks the latch to two bits, so n is -1 or an index that fits the four drives.
    const int n = SelectedDrive(d.library->DriveSelectRegister);
    if (!d.drives || n < 0)
        return nullptr;
    return &d.drives->drive[n];
}

// InsertDisc and EjectDisc change this bit together with the drive's loaded flag, which the
// register calls test instead.
bool HoldsDisc(const SimDevice& d, int drive) { return (d.state & DriveBit(drive)) != 0; }

const char* DriveFrontPicture(const SimDevice& d, int drive)
{
    // Comparing three bits checks drive number and enable at once: drive 1 is lit at 0x05 but not
    // at 0x01.
    const bool lamp = (d.library->DriveSelectRegister & 7) == (DriveEnabled | drive);
    if (HoldsDisc(d, drive))
        return lamp ? "FD_CLOSED_ON" : "FD_CLOSED";
    return lamp ? "FD_OPEN_ON" : "FD_OPEN";
}

bool ChooseDiscImage(SimDevice& d, std::string& path)
{
    platform::FileDialogRequest request;
    request.title = "Disk image file";
    request.filters = {{"Disk image (.dsk,.dim)", "*.dsk;*.dim"}};
    request.pathMustExist = true;
    request.fileMustExist = true;
    return d.library->host.ChooseFile(*d.window, request, path);
}

void InsertDisc(SimDevice& d, int n)
{
    if (!d.drives || n < 0 || n >= DriveCount || HoldsDisc(d, n))
        return;
    DeviceHost& host = d.library->host;
    std::string path;
    if (!ChooseDiscImage(d, path))
        return;

    struct stat info;
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        ShowDiscMessage(d, "The disc image \"" + path + "\" cannot be read.");
        return;
    }
    FloppyDrive& drive = d.drives->drive[n];
    ClearDrive(drive);
    if (!DiscGeometryFromSize(info.st_size, drive)) {
        ClearDrive(drive);
        ShowDiscMessage(d, "Unrecognized Disk image size");
        return;
    }
    // Only a disc read whole may go in: its eject writes every byte back.
    std::string bytes, error;
    // Matching the size from stat also keeps the memcpy below inside the image, since that size is
    // a table entry and so at most MaxImageSize.
    if (ReadWholeFile(path, bytes, error) != ReadResult::Done ||
        bytes.size() != static_cast<size_t>(info.st_size)) {
        ClearDrive(drive);
        ShowDiscMessage(d,
            "The disc image \"" + path + "\" could not be read whole" +
                (error.empty() ? std::string(".") : ": " + error + "."));
        return;
    }
    std::memcpy(drive.image, bytes.data(), bytes.size());
    drive.format = 1;
    drive.writeProtected =
        host.AskQuestion(*d.window, "Is disc write-protected?", DiscCaption) ? 1 : 0;
    drive.count = 0;
    drive.reading = 0;
    drive.writing = 0;
    drive.loaded = 1;
    drive.imageSize = static_cast<int>(bytes.size());
    drive.title = TitleOf(path);
    drive.path = path;
    drive.status = FdcNotReady;
    d.state |= DriveBit(n);
    d.window->Invalidate(nullptr, false);
}

void EjectDisc(SimDevice& d, int n)
{
    if (!d.drives || n < 0 || n >= DriveCount || !HoldsDisc(d, n))
        return;
    FloppyDrive& drive = d.drives->drive[n];
    // A failed write keeps the disc in the drive, so nothing the program wrote is lost.
    if (!WriteBackDisc(d, drive, "The file is unchanged and the disc stays in the drive."))
        return;
    // Comes after the write-back, which needs the image and path that ClearDrive wipes.
    d.state &= ~DriveBit(n);
    ClearDrive(drive);
    d.window->Invalidate(nullptr, false);
}

void SetUpFloppyDiscDrive(SimDevice& d)
{
    // Without the memory for its drives the controller has none: its registers
    // read not ready and writes do nothing.
    d.drives = std::shared_ptr<FloppyDrives>(new (std::nothrow) FloppyDrives());
}

void CloseFloppyDiscDrive(SimDevice& d)
{
    if (!d.drives)
        return;
    // The result is ignored, as the drives are going away: unlike on eject, a failed write cannot
    // keep the disc, hence the different text.
    for (const FloppyDrive& drive : d.drives->drive)
        if (drive.loaded)
            WriteBackDisc(
                d, drive, "The file is unchanged; what the program wrote to the disc is lost.");
}

void WriteFloppyDiscDrive(SimDevice& d, DeviceView& view, unsigned reg)
{
    if (FdcWrite(SelectedFloppy(d), reg, d.out[reg]))
        view.Invalidate(nullptr, false);
}

void ReadFloppyDiscDrive(SimDevice& d, DeviceView&, unsigned reg)
{
    // Reading has an effect: register 3 moves a running read on by one byte.
    d.in[reg] = FdcRead(SelectedFloppy(d), reg);
}

int ClickDriveFront(SimDevice& d, DeviceView&, int id)
{
    if (id != 1 && id != 2)
        return 0;
    const int drive = id - 1;
    if (HoldsDisc(d, drive))
        EjectDisc(d, drive);
    else
        InsertDisc(d, drive);
    return 1;
}

}  // namespace panelux
