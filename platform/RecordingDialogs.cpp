/*
 * Stands in for real dialogs by logging each request in a public list and then taking the front
 * entry of the matching answer queue, so calling code runs unattended and can be inspected
 * afterwards.
 */
#include "platform/RecordingDialogs.h"

namespace platform {
namespace {

// The next queued answer: false when the queue is empty or holds a cancel.
template <class Value> bool NextAnswer(std::deque<std::optional<Value>>& answers, Value& chosen)
{
    if (answers.empty())
        return false;
    // Taken off the queue before it is looked at, so a queued cancel is used up as well and the
    // next call sees the following entry. On a cancel, chosen keeps its old value.
    std::optional<Value> answer = std::move(answers.front());
    answers.pop_front();
    if (!answer)
        return false;
    chosen = std::move(*answer);
    return true;
}

}  // namespace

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
    return NextAnswer(fileAnswers, chosen);
}

bool RecordingDialogs::ColourDialog(const ColourDialogRequest& request, unsigned& chosen)
{
    colourDialogs.push_back(request);
    return NextAnswer(colourAnswers, chosen);
}

bool RecordingDialogs::PrintDialog(const PrintDialogRequest& request, PrintChoice& choice)
{
    printDialogs.push_back(request);
    return NextAnswer(printAnswers, choice);
}

}  // namespace platform
