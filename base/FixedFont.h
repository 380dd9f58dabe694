#pragma once
// The face that stands in for "Courier" everywhere: named, not left to the
// system's "monospace" alias, so that every machine with the set-up's fonts
// measures and draws the same cells.

constexpr const char* FixedFontFamily = "DejaVu Sans Mono";
