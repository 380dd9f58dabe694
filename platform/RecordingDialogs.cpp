#include "platform/RecordingDialogs.h"

namespace platform {

RecordingDialogs::RecordingDialogs() : previous(SetDialogs(this)) { }

RecordingDialogs::~RecordingDialogs() { SetDialogs(previous); }

int RecordingDialogs::MessageBox(
    const std::string& text, const std::string& caption, unsigned flags)
{
    boxes.push_back({text, caption, flags});
    if (boxAnswers.empty())
        return FirstButton(flags);
    int answer = boxAnswers.front();
    boxAnswers.pop_front();
    return answer;
}

bool RecordingDialogs::FileDialog(const FileDialogRequest& request, std::string& chosen)
{
    fileDialogs.push_back(request);
    if (fileAnswers.empty())
        return false;
    std::optional<std::string> answer = std::move(fileAnswers.front());
    fileAnswers.pop_front();
    if (!answer)
        return false;
    chosen = *answer;
    return true;
}

bool RecordingDialogs::ColourDialog(const ColourDialogRequest& request, unsigned& chosen)
{
    colourDialogs.push_back(request);
    if (colourAnswers.empty())
        return false;
    std::optional<unsigned> answer = colourAnswers.front();
    colourAnswers.pop_front();
    if (!answer)
        return false;
    chosen = *answer;
    return true;
}

}  // namespace platform
