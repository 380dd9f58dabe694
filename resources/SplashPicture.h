#pragma once
// The start-up splash's picture TARNIK65, drawn in code and looked up by name.

#include <QImage>

inline constexpr char SplashPictureName[] = "TARNIK65";

// The picture of that name, drawn anew; a null image for an unknown name.
QImage LoadDibResource(const char* name);
