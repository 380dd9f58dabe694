/*
 * Turns an assembler message back into a file and line, then into a path that can be opened.
 * ParseDiagnosticLine picks the name and number out of the text, and ResolveDiagnosticFile puts
 * the source's directory in front of a relative name.
 */
#include "shell/DiagnosticLine.h"

#include "base/StringUtils.h"

#include <climits>
#include <cstring>

bool ParseDiagnosticLine(const char* line, std::string& file, int& number)
{
    if (!line)
        return false;
    // Each search starts past the previous hit and passes a null on, so testing the last pointer
    // covers all four.
    const char* open = std::strchr(line, '"');
    const char* close = open ? std::strchr(open + 1, '"') : nullptr;
    const char* left = close ? std::strchr(close + 1, '(') : nullptr;
    const char* right = left ? std::strchr(left + 1, ')') : nullptr;
    if (!right)
        return false;

    const char* p = left + 1;
    while (*p == ' ' || *p == '\t')
        ++p;
    bool negative = *p == '-';
    if (*p == '-' || *p == '+')
        ++p;
    long long value = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        value = value * 10 + (*p - '0');
        // Checked after each digit, so value is at most INT_MAX before the next multiplication and
        // can't overflow long long.
        if (value > INT_MAX)
            return false;
    }
    if (negative)
        value = -value;
    // Line numbers count from 1: anything else names no line to go to.
    if (value < 1)
        return false;
    // The outputs are first written here, so a false result leaves them as they were.
    file.assign(open + 1, close);
    number = int(value);
    return true;
}

std::string ResolveDiagnosticFile(const std::string& file, const char* sourcePath)
{
    const bool absolute =
        file.empty() || file[0] == '/' || file[0] == '\\' || (file.size() > 1 && file[1] == ':');
    if (absolute || !sourcePath || !*sourcePath)
        return file;
    std::string directory(std::strlen(sourcePath) + 1, '\0');
    GetDirectoryPart(directory.data(), sourcePath);
    directory.resize(std::strlen(directory.c_str()));
    if (directory.empty())
        return file;
    // With the source "/src/p.s68", "inc/a.s68" becomes "/src/inc/a.s68" whether or not the
    // directory part ends in a separator.
    if (directory.back() != '/' && directory.back() != '\\')
        directory += '/';
    return directory + file;
}
