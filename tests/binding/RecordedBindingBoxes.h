#pragma once
// The binding's error boxes, recorded for the length of a scope.

#include <string>
#include <vector>

#include "simulator/DeviceBinding.h"

struct RecordedBindingBoxes final : BindingMessages {
    void ProgramErrorBox(const char* text) override { boxes.emplace_back(text); }
    std::vector<std::string> boxes;
    platform::ScopedInstall<BindingMessages> install {*this};
};
