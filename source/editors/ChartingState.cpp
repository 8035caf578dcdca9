#include "editors/ChartingState.h"

#include "FreeplayState.h"
#include "PlayState.h"
#include "core/ClassBuilder.h"

REFLECT_CLASS(ChartingState, "editors.ChartingState", MenuStandIn) {}

namespace {

std::string chartLabel() {
    const Value& name = PlayState::SONG.get("song");
    return "Chart editor: " + (name.isString() ? name.asString() : std::string("(no chart)"));
}

}  // namespace

ChartingState::ChartingState() : MenuStandIn(chartLabel()) {}

Ref<FlxState> ChartingState::backTarget() const { return makeRef<FreeplayState>(); }

Ref<FlxState> ChartingState::newInstance() const { return makeRef<ChartingState>(); }
