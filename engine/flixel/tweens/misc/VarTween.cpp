/*
 * Moves a list of properties from the values read when the first run starts to their ends.
 * Properties wait in pending_ until begin() reads them and shifts the usable ones to moving_,
 * which apply() writes in order. Releasing the tween empties both lists, but waits while apply()
 * is writing.
 */
#include "flixel/tweens/misc/VarTween.h"

#include <algorithm>

#include "core/Trace.h"

VarTween::VarTween(const TweenOptions& options, Ref<Object> target, std::vector<TweenProperty> properties,
                   FlxTweenManager* manager)
    : ObjectTween(options, std::move(target), manager), pending_(std::move(properties)) {
    // Room for the fields when the tween starts, which may be a later frame.
    moving_.reserve(pending_.size());
}

// Both lists are included, so cancelTweensOf() can find a tween by field while it is still in its
// delay.
std::vector<std::string> VarTween::fieldNames() const {
    std::vector<std::string> names;
    for (const TweenProperty& property : pending_) names.push_back(property.name);
    for (const Moving& moving : moving_) names.push_back(moving.property.name);
    return names;
}

bool VarTween::movesAnyOf(const std::vector<std::string>& fields) const {
    std::vector<std::string> mine = fieldNames();
    return std::any_of(fields.begin(), fields.end(), [&mine](const std::string& field) {
        return std::find(mine.begin(), mine.end(), field) != mine.end();
    });
}

void VarTween::begin() {
    for (TweenProperty& property : pending_) {
        std::optional<double> start = property.read ? property.read() : std::nullopt;
        if (!start || !property.write) {
            Log::engine("FlxTween: the field \"" + property.name + "\" is missing or not numeric; it is not tweened");
            continue;
        }
        // The start value is kept for later runs: 100 to 300 gives 150 at s = 0.25 in a second
        // loop too.
        moving_.push_back(Moving{std::move(property), *start});
    }
    pending_.clear();
}

void VarTween::apply(double s) {
    // Indexed and without copies of the writers: a setter may cancel or
    // destroy this tween, which then stops writing at once.
    writing_ = true;
    for (std::size_t i = 0; i < moving_.size() && !released_ && !targetGone(); ++i) {
        const Moving& moving = moving_[i];
        moving.property.write(between(moving.start, moving.property.end, s));
    }
    writing_ = false;
    if (released_) dropFields();
}

void VarTween::releaseTarget() {
    ObjectTween::releaseTarget();
    released_ = true;
    // During a write, dropping the fields would destroy the writer being called, so apply() does
    // it after its loop.
    if (!writing_) dropFields();
}

void VarTween::dropFields() {
    pending_.clear();
    moving_.clear();
}
