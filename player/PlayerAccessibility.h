#pragma once

// What a screen reader sees of the player: the containers of the main window list only the
// children that are shown (a hidden scroll bar or toolbar extension button is no control a user
// can reach), and carry names.

class QWidget;

// Installs the accessibility interfaces of the player's containers; once per process.
void InstallPlayerAccessibility();
