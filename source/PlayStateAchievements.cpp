// The built-in achievements the play state awards: the conditions, the
// pop-up on the top camera, and the song's end waiting for it.
#include <algorithm>
#include <functional>
#include <string_view>
#include <utility>

#include "AchievementObject.h"
#include "Achievements.h"
#include "Boyfriend.h"
#include "ClientPrefs.h"
#include "CoolUtil.h"
#include "Paths.h"
#include "PlayState.h"
#include "WeekData.h"
#include "core/Trace.h"

namespace {

// What a condition reads besides the play state.
struct AchievementContext {
    // A reference, so a context must not outlive the call that builds it; checkForAchievement
    // keeps it as a local.
    const PlayState& state;
    bool usedPractice;  // the practice or the bot-play modifier
};

using Condition = std::function<bool(const AchievementContext&)>;

// The last song of a week on "HARD" without a miss in the whole week.
Condition weekWithoutMiss(std::string week) {
    // The closure owns its copy of the week name, because it stays in the static table long after
    // this call has returned.
    return [week = std::move(week)](const AchievementContext& c) {
        // Earlier misses of the week and those of the current song are summed, so 0 before and 1
        // now gives 1 and fails.
        return PlayState::isStoryMode && PlayState::campaignMisses + c.state.songMisses < 1 &&
               CoolUtil::difficultyString() == "HARD" && PlayState::storyPlaylist.size() <= 1 &&
               !PlayState::changedDifficulty && !c.usedPractice && WeekData::getWeekFileName() == week;
    };
}

// The condition of a tag of the table; null for a tag outside it.
const Condition* conditionOf(std::string_view tag) {
    static const std::vector<std::pair<std::string, Condition>> table = [] {
        std::vector<std::pair<std::string, Condition>> rows;
        // Week 3, for instance, yields the tag "week3_nomiss", whose condition compares the week
        // file name with "week3".
        for (int week = 1; week <= 7; ++week)
            rows.emplace_back("week" + std::to_string(week) + "_nomiss", weekWithoutMiss("week" + std::to_string(week)));
        rows.emplace_back("ur_bad", [](const AchievementContext& c) {
            return c.state.ratingPercent < 0.2 && !c.state.practiceMode;
        });
        rows.emplace_back("ur_good", [](const AchievementContext& c) {
            return c.state.ratingPercent >= 1 && !c.usedPractice;
        });
        rows.emplace_back("roadkill_enthusiast", [](const AchievementContext&) {
            return Achievements::henchmenDeath >= 100;
        });
        rows.emplace_back("oversinging", [](const AchievementContext& c) {
            // The null test has to come before holdTimer is read.
            return c.state.boyfriend && c.state.boyfriend->holdTimer >= 10 && !c.usedPractice;
        });
        rows.emplace_back("hype", [](const AchievementContext& c) {
            return !c.state.boyfriendIdled && !c.usedPractice;
        });
        rows.emplace_back("two_keys", [](const AchievementContext& c) {
            // One local copy supplies both begin and end, so the count runs over a single
            // consistent set of flags. Zero, one or two flags set pass; three fail.
            const auto pressed = c.state.keysPressed.snapshot();
            return !c.usedPractice && std::count(pressed.begin(), pressed.end(), true) <= 2;
        });
        rows.emplace_back("toastie", [](const AchievementContext&) {
            return ClientPrefs::lowQuality && !ClientPrefs::globalAntialiasing && !ClientPrefs::imagesPersist;
        });
        rows.emplace_back("debugger", [](const AchievementContext& c) {
            return Paths::formatToSongPath(PlayState::SONG.getString("song")) == "test" && !c.usedPractice;
        });
        return rows;
    }();
    auto it = std::find_if(table.begin(), table.end(), [&](const auto& row) { return row.first == tag; });
    return it == table.end() ? nullptr : &it->second;
}

}  // namespace

const std::vector<std::string>& PlayState::songEndAchievements() {
    static const std::vector<std::string> names = {"week1_nomiss", "week2_nomiss", "week3_nomiss", "week4_nomiss",
                                                   "week5_nomiss", "week6_nomiss", "week7_nomiss", "ur_bad",
                                                   "ur_good",      "hype",         "two_keys",     "toastie",
                                                   "debugger"};
    return names;
}

// Unlocks at most one achievement per call and returns its tag; showing the pop-up is left to the
// caller. The order of names decides ties: if "week1_nomiss" and "ur_good" both hold, the first in
// the list wins, and the other can only be given by a later call. An empty list yields nullopt.
std::optional<std::string> PlayState::checkForAchievement(const std::vector<std::string>& names) {
    if (chartingMode || cpuControlled) return std::nullopt;
    // Held keys ask every frame: once every name is unlocked, nothing more to read.
    if (std::all_of(names.begin(), names.end(), [](const std::string& tag) { return Achievements::isAchievementUnlocked(tag); }))
        return std::nullopt;
    // The two settings are read once here and shared by the conditions tried in the loop.
    const AchievementContext context{*this, ClientPrefs::getGameplaySetting("practice", false).toBool() ||
                                                ClientPrefs::getGameplaySetting("botplay", false).toBool()};
    for (const std::string& tag : names) {
        if (Achievements::isAchievementUnlocked(tag)) continue;
        const Condition* condition = conditionOf(tag);
        // A tag without a table row gives null and is skipped; the null test must stay ahead of
        // the call.
        if (!condition || !(*condition)(context)) continue;
        Achievements::unlockAchievement(tag);
        return tag;
    }
    return std::nullopt;
}

void PlayState::startAchievement(const std::string& tag) {
    auto popUp = makeRef<AchievementObject>(tag, camOther);
    // The state holds the pop-up through achievementObj and the pop-up holds this callback, so a
    // strong reference here would close an ownership cycle.
    WeakRef<PlayState> self = weakSelf<PlayState>();
    popUp->onFinish = [self] {
        // If the state is already gone when the pop-up finishes, the lock fails and nothing
        // happens.
        if (auto state = self.lock()) state->achievementEnd();
    };
    achievementObj = popUp;
    add(popUp);
    Log::trace("Giving achievement " + tag);
}

// Runs when the pop-up finishes. During normal play it only clears the field; with endingSong set
// and no cutscene running, it also resumes the song's end.
void PlayState::achievementEnd() {
    // Cleared before endSong, which therefore starts with no pop-up recorded.
    achievementObj = nullptr;
    if (endingSong && !inCutscene) endSong();
}

void PlayState::checkOversinging() {
    // Static, so repeated calls don't build the list again.
    static const std::vector<std::string> oversinging = {"oversinging"};
    if (auto tag = checkForAchievement(oversinging)) startAchievement(*tag);
}
