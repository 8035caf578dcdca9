/*
 * Checks and opens web addresses, reads the resident memory figure from /proc, trims the heap and
 * passes on exit requests. openURL() checks the address before it hands it to the platform.
 */
#include "openfl/system/System.h"

#include <malloc.h>
#include <unistd.h>

#include <cctype>
#include <fstream>

#include "core/Trace.h"
#include "platform/Platform.h"
#include "platform/Runtime.h"

bool System::isSafeURL(std::string_view url) {
    auto startsWith = [&](std::string_view prefix) {
        if (url.size() < prefix.size()) return false;
        for (std::size_t i = 0; i < prefix.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
        return true;
    };
    std::size_t schemeLength = startsWith("https://") ? 8 : startsWith("http://") ? 7 : 0;
    // A bare scheme with nothing after it is refused.
    if (schemeLength == 0 || url.size() == schemeLength) return false;
    for (char c : url) {
        auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f || c == ' ' || c == '"' || c == '\'' || c == '`' || c == '\\') return false;
    }
    return true;
}

bool System::openURL(const std::string& url) {
    if (!isSafeURL(url)) {
        Log::engine("Refused to open the address: " + url);
        return false;
    }
    if (!Runtime::hasPlatform()) return false;
    return Runtime::platform().openURL(url);
}

std::int64_t System::totalMemory() {
    std::ifstream statm("/proc/self/statm");
    long long pages = 0, resident = 0;
    // The file counts pages, total size first and resident second: 2500 resident pages of 4096
    // bytes give 10240000.
    if (!(statm >> pages >> resident)) return 0;
    long pageSize = ::sysconf(_SC_PAGESIZE);
    return static_cast<std::int64_t>(resident) * (pageSize > 0 ? pageSize : 4096);
}

void System::gc() { ::malloc_trim(0); }

void System::exit(int code) { Runtime::requestExit(code); }
