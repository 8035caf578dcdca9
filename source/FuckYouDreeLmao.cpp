#include "FuckYouDreeLmao.h"

#include "core/ClassBuilder.h"

REFLECT_CLASS(FuckYouDreeLmao, "FuckYouDreeLmao", MenuStandIn) {}

Ref<FlxState> FuckYouDreeLmao::newInstance() const { return makeRef<FuckYouDreeLmao>(); }
