/*
 * Stores a time as milliseconds since the epoch and converts it to local calendar fields anew on
 * each getter call.
 */
#include "sys/Date.h"

#include <chrono>
#include <cmath>
#include <ctime>

struct Date::Local {
    std::tm tm{};
};

Date Date::now() {
    using namespace std::chrono;
    return Date(static_cast<double>(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count()));
}

// NaN and infinities become the epoch, as they cannot be converted to time_t.
Date Date::fromTime(double milliseconds) { return Date(std::isfinite(milliseconds) ? milliseconds : 0); }

Date::Local Date::local() const {
    Local out;
    // floor keeps times before 1970 in the right second: -500 ms is second -1, not 0.
    auto seconds = static_cast<std::time_t>(std::floor(ms_ / 1000));
    localtime_r(&seconds, &out.tm);
    return out;
}

int Date::getFullYear() const { return local().tm.tm_year + 1900; }
int Date::getMonth() const { return local().tm.tm_mon; }
int Date::getDate() const { return local().tm.tm_mday; }
int Date::getDay() const { return local().tm.tm_wday; }
int Date::getHours() const { return local().tm.tm_hour; }
int Date::getMinutes() const { return local().tm.tm_min; }
int Date::getSeconds() const { return local().tm.tm_sec; }
