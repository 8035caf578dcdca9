#pragma once
// One page of every editor widget, for looking at them and for driving them
// in a real window: a tab menu with two pages; on the first an input text,
// a stepper, a ticked and an unticked check box, three buttons and a
// 9-slice panel; on the second a magenta block that only it shows.
// Positions are in game pixels (a 480 × 320 game).
#include <string>
#include <vector>

#include "flixel/addons/ui/FlxUI.h"
#include "flixel/addons/ui/FlxUI9SliceSprite.h"
#include "flixel/addons/ui/FlxUIAssets.h"
#include "flixel/addons/ui/FlxUIButton.h"
#include "flixel/addons/ui/FlxUICheckBox.h"
#include "flixel/addons/ui/FlxUIInputText.h"
#include "flixel/addons/ui/FlxUINumericStepper.h"
#include "flixel/addons/ui/FlxUITabMenu.h"
#include "flixel/addons/ui/FlxUIText.h"
#include "flixel/group/FlxTypedGroup.h"

struct WidgetPage {
    static constexpr int GAME_WIDTH = 480;
    static constexpr int GAME_HEIGHT = 320;
    // The menu's top-left; page content starts TAB_HEIGHT below it.
    static constexpr double MENU_X = 10, MENU_Y = 10;
    static constexpr double PAGE_X = MENU_X, PAGE_Y = MENU_Y + FlxUITabMenu::TAB_HEIGHT;
    static constexpr unsigned int MAGENTA = 0xFFFF00FF;

    Ref<FlxUITabMenu> menu;
    Ref<FlxUI> first;
    Ref<FlxUI> second;
    Ref<FlxUIInputText> field;
    Ref<FlxUINumericStepper> stepper;
    Ref<FlxUICheckBox> ticked;
    Ref<FlxUICheckBox> unticked;
    std::vector<Ref<FlxUIButton>> buttons;
    Ref<FlxUI9SliceSprite> panel;
    Ref<FlxSprite> block;

    // Builds the page and adds it to the state (or any group of it).
    template <class Group>
    static WidgetPage build(Group& into) {
        WidgetPage p;
        p.menu = makeRef<FlxUITabMenu>(nullptr,
                                       std::vector<FlxUITabMenu::Tab>{{"Widgets", "Widgets"}, {"Other", "Other"}});
        p.menu->resize(460, 250);
        p.menu->setPosition(MENU_X, MENU_Y);

        p.first = makeRef<FlxUI>();
        p.first->name = "Widgets";
        p.field = makeRef<FlxUIInputText>(10, 10, 150, "Caret");
        p.field->name = "field";
        p.stepper = makeRef<FlxUINumericStepper>(10, 40, 1, 0, -10, 10, 0);
        p.stepper->name = "stepper";
        p.ticked = makeRef<FlxUICheckBox>(10, 70, "", "", "Ticked", 100);
        p.ticked->name = "ticked";
        p.ticked->setChecked(true);
        p.unticked = makeRef<FlxUICheckBox>(150, 70, "", "", "Unticked", 100);
        p.unticked->name = "unticked";
        const char* labels[] = {"Normal", "Over", "Down"};
        for (int i = 0; i < 3; ++i) {
            auto button = makeRef<FlxUIButton>(10 + 90 * i, 110, labels[i]);
            button->name = labels[i];
            p.buttons.push_back(button);
        }
        p.panel = makeRef<FlxUI9SliceSprite>(300, 10, FlxUIAssets::IMG_BOX, Rectangle(0, 0, 100, 40),
                                             std::vector<int>{1, 1, 14, 14});
        for (const Ref<FlxSprite>& widget :
             std::vector<Ref<FlxSprite>>{p.field, p.stepper, p.ticked, p.unticked, p.buttons[0], p.buttons[1],
                                         p.buttons[2], p.panel})
            p.first->add(widget);

        p.second = makeRef<FlxUI>();
        p.second->name = "Other";
        p.block = makeRef<FlxSprite>(300, 100);
        p.block->makeGraphic(60, 30, MAGENTA);
        p.second->add(p.block);
        auto note = makeRef<FlxUIText>(10, 200, 200, "The other page", 8);
        note->setColor(0xFF000000);
        p.second->add(note);

        p.menu->addGroup(p.first);
        p.menu->addGroup(p.second);
        into.add(p.menu);
        return p;
    }

    // Shows the three looks of the buttons at once (no pointer moves them).
    void freezeButtonLooks() {
        for (int i = 0; i < 3; ++i) {
            buttons[static_cast<std::size_t>(i)]->skipButtonUpdate = true;
            buttons[static_cast<std::size_t>(i)]->status = i;
            buttons[static_cast<std::size_t>(i)]->showFrame(i);
        }
    }
};
