// Replays every input the script fuzz target kept (fuzz/regressions/lua-script)
// through the same host calls: none may crash or hang.
#include <fstream>
#include <iterator>

#include "../../fuzz/LuaScriptExercise.h"
#include "LuaHostFixture.h"

TEST_F(LuaHostTest, KeptFuzzScriptsRunHarmlessly) {
    const std::filesystem::path folder = fixturesRoot().parent_path().parent_path() / "fuzz" / "regressions" / "lua-script";
    ASSERT_TRUE(std::filesystem::is_directory(folder)) << folder;
    int replayed = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        SCOPED_TRACE(entry.path().string());
        std::ifstream in(entry.path(), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        exerciseLuaScript(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
        ++replayed;
    }
    EXPECT_GT(replayed, 0);
    EXPECT_FALSE(trace.contains(kSecret));
}
