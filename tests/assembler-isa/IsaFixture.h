/*
 * Turns the rows of encodings.tsv into cases and cuts the matching facts out of an assembler run.
 * LoadEncodingTable splits a row at its real tabs first and resolves the escapes in the source
 * field afterwards, so a tab inside the source cannot break the columns. ListedWords and
 * FirstMessage return text in the form of the words and message fields, with "-" and the empty
 * string for nothing, so a test can compare them directly.
 */
#pragma once
// Cases of the encoding table, and the code of one line read back from a listing.

#include "tests/assembler/AssemblerFixture.h"

#include <fstream>
#include <string>
#include <vector>

namespace isatest {

struct EncodingCase {
    int tableLine = 0;
    // True only when the row's first field is exactly "G".
    bool fromGnu = false;
    std::string source;  // the whole file, escapes resolved, marker removed
    int checkedLine = 0;  // 1-based line whose code is checked
    std::string words;  // "3200 0001", "-" for none
    std::string message;  // "error: ..." or "warning: ...", empty for none
};

// Keeps empty parts, so n separators give n + 1 parts and an empty text gives one empty part. A
// row that ends in a tab therefore still has its empty message field.
inline std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t at = text.find(separator, start);
        parts.push_back(
            text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos)
            return parts;
        start = at + 1;
    }
}

inline std::string Unescape(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // Only \t and \n are escapes; a backslash before anything else, or at the end, is copied
        // as it stands.
        if (text[i] == '\\' && i + 1 < text.size() && (text[i + 1] == 't' || text[i + 1] == 'n')) {
            out += text[i + 1] == 't' ? '\t' : '\n';
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

inline std::vector<EncodingCase> LoadEncodingTable()
{
    std::vector<EncodingCase> cases;
    std::ifstream in(std::string(TARNIK_ISA_DIR) + "/encodings.tsv");
    std::string row;
    int n = 0;
    while (std::getline(in, row)) {
        ++n;
        if (row.empty() || row[0] == '#')
            continue;
        std::vector<std::string> fields = Split(row, '\t');
        EXPECT_EQ(fields.size(), 4u) << "encodings.tsv line " << n;
        if (fields.size() != 4)
            continue;
        EncodingCase c;
        c.tableLine = n;
        c.fromGnu = fields[0] == "G";
        c.words = fields[2];
        c.message = fields[3];
        std::vector<std::string> lines = Split(Unescape(fields[1]), '\n');
        // Without a '>' marker the last line is the checked one; with several markers the last one
        // wins.
        c.checkedLine = static_cast<int>(lines.size());
        for (size_t i = 0; i < lines.size(); ++i) {
            if (!lines[i].empty() && lines[i][0] == '>') {
                lines[i].erase(0, 1);
                c.checkedLine = static_cast<int>(i) + 1;
            }
            c.source += lines[i] + "\n";
        }
        cases.push_back(c);
    }
    return cases;
}

// The code words the listing shows for source line `line`, "-" when none.
inline std::string ListedWords(const std::string& listing, int line)
{
    std::vector<std::string> body = asmtest::ListingBody(listing);
    std::string words;
    auto addField = [&words](const std::string& field) {
        // Each group is a separator and four hex digits, so the 15 columns hold up to three words.
        // Blank groups are skipped.
        for (size_t i = 0; i + 5 <= field.size(); i += 5) {
            std::string word = field.substr(i + 1, 4);
            if (word != "    ")
                words += (words.empty() ? "" : " ") + word;
        }
    };
    bool inLine = false;
    for (const std::string& text : body) {
        // A source line has blanks in columns 23 to 25, its number in the next five and a dot in
        // column 31. Further code of the same line follows on rows whose first eight columns are
        // blank.
        bool isSource = text.size() > 32 && text[31] == '.' && text.compare(23, 3, "   ") == 0;
        if (isSource) {
            inLine = std::stoi(text.substr(26, 5)) == line;
            if (inLine)
                addField(text.substr(8, 15));
        } else if (inLine && text.size() >= 23 && text.compare(0, 8, "        ") == 0) {
            addField(text.substr(8, 15));
        } else {
            inLine = false;
        }
    }
    return words.empty() ? "-" : words;
}

// The first Output line without its file and line part ("error: ..."), or empty.
inline std::string FirstMessage(const std::string& output)
{
    for (const std::string& line : asmtest::Lines(output)) {
        size_t mark = line.find("): ");
        if (line.rfind("\"", 0) == 0 && mark != std::string::npos)
            return line.substr(mark + 3);
    }
    return "";
}

}  // namespace isatest
