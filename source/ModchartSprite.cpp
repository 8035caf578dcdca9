/*
 * Gives script-made sprites the global antialiasing setting and exposes wasAdded, but not
 * container, to reflection.
 */
#include "ModchartSprite.h"

#include "ClientPrefs.h"
#include "core/ClassBuilder.h"

REFLECT_CLASS(ModchartSprite, "ModchartSprite", FlxSprite) { c.field("wasAdded", &ModchartSprite::wasAdded); }

ModchartSprite::ModchartSprite(double x, double y) : FlxSprite(x, y) { antialiasing = ClientPrefs::globalAntialiasing; }
