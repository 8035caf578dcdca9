#pragma once
// Short labels of keyboard keys for the key-rebinding page.
#include <string>

class InputFormatter {
public:
    // The label of an engine key code ("---" for no key or an unknown code).
    static std::string getKeyName(int key);
};
