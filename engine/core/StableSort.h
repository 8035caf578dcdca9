#pragma once
// A stable merge sort that only ever compares elements inside the range, so
// an inconsistent comparator gives some order but never reads out of bounds.
// less(a, b) true means a comes before b.
#include <cstddef>
#include <utility>
#include <vector>

// buffer is the sort's working room (a caller that sorts every frame keeps
// one, so the sort allocates nothing once it has grown); it is left holding
// copies of the items.
template <class T, class Less>
void stableMergeSort(std::vector<T>& items, Less less, std::vector<T>& buffer) {
    const std::size_t n = items.size();
    if (n < 2) return;
    buffer.resize(n);
    for (std::size_t width = 1; width < n; width *= 2) {
        for (std::size_t left = 0; left < n; left += 2 * width) {
            std::size_t mid = std::min(left + width, n);
            std::size_t right = std::min(left + 2 * width, n);
            std::size_t i = left, j = mid, k = left;
            while (i < mid && j < right) {
                // Take from the right run only when it is strictly before.
                if (less(items[j], items[i]))
                    buffer[k++] = items[j++];
                else
                    buffer[k++] = items[i++];
            }
            while (i < mid) buffer[k++] = items[i++];
            while (j < right) buffer[k++] = items[j++];
        }
        items.swap(buffer);
    }
}

template <class T, class Less>
void stableMergeSort(std::vector<T>& items, Less less) {
    std::vector<T> buffer;
    stableMergeSort(items, less, buffer);
}
