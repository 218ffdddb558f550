/*
 * Gives the menu tests four pages that differ only in type and letter. Their common base adds one
 * to a global counter on Awake and one to its own counter on each OnEnable, calling the Menu
 * version first both times.
 */
#pragma once
// Page classes for the menu tests; each counts the instances made, so reuse can be told from a new page.
#include "game/ui/menus/Menu.h"

namespace menutest {

// Shared by every page class and not reset in this header, so a test should compare it with a
// value taken beforehand.
inline int g_pagesMade = 0;

class MenuTestPage : public Menus::Menu {
    NAURO_TYPE(MenuTestPage, Menus::Menu)
public:
    int enables = 0;
    char letter = '?';

protected:
    void Awake() override {
        Menu::Awake();
        ++g_pagesMade;
    }
    void OnEnable() override {
        Menu::OnEnable();
        ++enables;
    }
};

// The letter is set in the constructor, so it can be read even before Awake has run.
#define NAURO_MENU_TEST_PAGE(Name, Letter)                                                                             \
    class Name : public MenuTestPage {                                                                                 \
        NAURO_TYPE(Name, MenuTestPage)                                                                                 \
    public:                                                                                                            \
        Name() { letter = Letter; }                                                                                    \
    };

NAURO_MENU_TEST_PAGE(MenuTestPageA, 'A')
NAURO_MENU_TEST_PAGE(MenuTestPageB, 'B')
NAURO_MENU_TEST_PAGE(MenuTestPageC, 'C')
NAURO_MENU_TEST_PAGE(MenuTestPageR, 'R')

#undef NAURO_MENU_TEST_PAGE

} // namespace menutest
