#pragma once
// The texts of the boxes a test's dialogs recorded, in order.

#include <string>
#include <vector>

#include "platform/RecordingDialogs.h"

inline std::vector<std::string> BoxTexts(const platform::RecordingDialogs& dialogs)
{
    std::vector<std::string> texts;
    for (const platform::RecordedBox& box : dialogs.boxes)
        texts.push_back(box.text);
    return texts;
}
