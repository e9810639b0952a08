// The main window's menu bar as data, and the rules that say which commands are offered
// before the data is open. The window builds its menus from this table.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

// One menu item; an item with a submenu holds its items (the Year item's submenu starts empty).
struct MenuItemSpec {
    MenuItemSpec(int itemId, const char* itemLabel) : id(itemId), label(itemLabel) {}
    MenuItemSpec(int itemId, const char* itemLabel, std::vector<MenuItemSpec> items)
        : id(itemId), label(itemLabel), hasSubmenu(true), submenu(std::move(items)) {}

    int id;
    const char* label; // source text, translated when the menu is built
    bool hasSubmenu = false;
    std::vector<MenuItemSpec> submenu;
};

struct TopMenuSpec {
    const char* title; // source text
    std::vector<MenuItemSpec> items;
};

// Positions of the top menus in the menu bar.
enum TopMenuIndex : std::size_t {
    kYearMenu = 0,
    kManagementMenu = 1,
    kReportsMenu = 2,
    kAssociationMenu = 3,
    kAboutMenu = 4,
    kHelpMenu = 5,
};

// The six top menus with their items, in menu-bar order.
const std::vector<TopMenuSpec>& MainMenuLayout();

// Until a base is open only "Help" is offered; the statement display enables the others.
bool IsTopMenuEnabledWithoutData(std::size_t topIndex);
// "Import QIF file" waits for the opening of a base, and "Check for updates" is never offered
// from the menu (the check runs by itself at start-up).
bool IsItemEnabledAtCreation(int id);
bool IsItemEverEnabled(int id);
