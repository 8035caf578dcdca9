// The one handler of the tabs' widget events, and the refreshes that set the
// tabs' widgets back from the chart.
#include "editors/ChartingState.h"

void ChartingState::getEvent(const std::string& id, const Ref<Object>& sender, const Value& data,
                             const std::vector<Value>& params) {
    MusicBeatState::getEvent(id, sender, data, params);
}

void ChartingState::updateSectionUI() {}
