#pragma once
// The menu bar and the accelerator table, as data.

#include "platform/Accelerators.h"

#include <vector>

struct MenuSpec;

struct MenuItemSpec {
    const char* label;  // null: a separator
    int id;
    const MenuSpec* submenu = nullptr;
};

struct MenuSpec {
    const char* title;
    std::vector<MenuItemSpec> items;
};

// File, Edit, Debug, Windows, Help, in this order; the Windows menu's window list
// follows its items.
const std::vector<MenuSpec>& MainMenuTable();
constexpr int WindowsMenuIndex = 3;

// MAINACCELERATORS.
const std::vector<platform::Accelerator>& MainAccelerators();
