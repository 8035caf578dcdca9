#pragma once
// A point in wall-clock time read in local time (Haxe Date).
#include <cstdint>

class Date {
public:
    // Now.
    static Date now();
    // From milliseconds since the Unix epoch.
    static Date fromTime(double milliseconds);

    // Milliseconds since the Unix epoch.
    double getTime() const { return ms_; }
    int getFullYear() const;
    // 0 = January.
    int getMonth() const;
    // Day of the month, 1..31.
    int getDate() const;
    // 0 = Sunday.
    int getDay() const;
    int getHours() const;
    int getMinutes() const;
    int getSeconds() const;

private:
    explicit Date(double ms) : ms_(ms) {}
    struct Local;
    Local local() const;
    double ms_;
};
