#pragma once
// Fold levels for Ada text: the editing component's Ada lexer sets none, so the
// block structure (begin/end, is, loop, if, case, record, package, ...) is
// followed here and the levels handed to the component. No Qt.

#include <string_view>
#include <vector>

// The component's fold-level encoding.
constexpr int AdaFoldLevelBase = 0x400;
constexpr int AdaFoldHeaderFlag = 0x2000;

// One level per line (a text of n line ends has n + 1 lines): AdaFoldLevelBase
// plus the depth of the blocks open where the line starts (or the least depth
// within it, for a line that closes one block and opens the next), with
// AdaFoldHeaderFlag on a line that leaves more blocks open than that.
std::vector<int> AdaFoldLevels(std::string_view text);
