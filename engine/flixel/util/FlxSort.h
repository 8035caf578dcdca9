#pragma once
// Comparators for group and array sorts: negative keeps a before b.
#include "core/Ref.h"

class FlxSort {
public:
    static constexpr int ASCENDING = -1;
    static constexpr int DESCENDING = 1;

    static int byValues(int order, double value1, double value2) {
        if (value1 < value2) return order;
        if (value1 > value2) return -order;
        return 0;
    }

    // By the objects' y; a null object counts as y = 0.
    template <class T>
    static int byY(int order, const Ref<T>& a, const Ref<T>& b) {
        return byValues(order, a ? a->y : 0.0, b ? b->y : 0.0);
    }
};
