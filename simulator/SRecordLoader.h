#pragma once
// Loads a Motorola S-record file into target memory through the memory map
// and records the program's entry address, and tells when the loaded file
// has changed on disc since.

#include <cstdint>
#include <ctime>
#include <string>

struct SRecordLoadState {
    // The entry address the last load set; kept by loads that set none.
    uint32_t LoadEntryAddress = 0;
    // File-name part of the path of the last successful load, or empty.
    std::string LoadFileName;
    // Modification time of that file when loaded (or last seen changed).
    timespec LoadFileTime = {};
};

// The simulator's record of its loads, owned by its Simulator
// (simulator/Simulator.h).
extern SRecordLoadState& SRecordLoad;

constexpr int LoadedOk = 0;
constexpr int LoadCannotOpen = 1;
constexpr int LoadStoppedAtError = 2;

// 0 loaded; 1 the file cannot be opened (nothing changed); 2 the load stopped
// at a bad record or an unwritable byte (bytes before it stay stored). The
// ROM write option is on during the load and as before afterwards.
int LoadSRecordFile(const char* path);

// LoadSRecordFile; on any failure the "Message" box about load errors, and
// the entry address becomes 0.
void LoadSRecordFileWithMessage(const char* path);

// True once per change: when the file at path (the window's LoadFilePath) is
// newer than the recorded time, which then takes its time.
bool LoadFileChanged(const char* path);
