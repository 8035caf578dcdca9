#pragma once
// The folder of the test fixtures (tests/fixtures), found from the test
// program's own place (build/<dir>/tests/<program>), which holds however the
// compiler spells source paths (a compiler cache may make them relative).
// TEST_FIXTURES_DIR overrides it; the last resort is this header's location.
#include <cstdlib>
#include <filesystem>

inline std::filesystem::path fixturesRoot() {
    namespace fs = std::filesystem;
    if (const char* dir = std::getenv("TEST_FIXTURES_DIR"); dir && *dir) return dir;
    std::error_code error;
    fs::path program = fs::read_symlink("/proc/self/exe", error);
    if (!error) {
        fs::path fromProgram = program.parent_path().parent_path().parent_path().parent_path() / "tests" / "fixtures";
        if (fs::is_directory(fromProgram, error)) return fromProgram;
    }
    return fs::absolute(fs::path(__FILE__)).parent_path().parent_path() / "fixtures";
}
