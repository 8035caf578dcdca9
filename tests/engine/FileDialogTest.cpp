// File dialogs: results arrive as events in a later frame, never inside the
// call; one dialog per object; save writes the text where the user chose.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "openfl/net/FileReference.h"
#include "platform/headless/HeadlessPlatform.h"
#include "test/TestDriver.h"

namespace fs = std::filesystem;

namespace {

class FileDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        driver = std::make_unique<TestDriver>();
        file = makeRef<FileReference>();
        for (const char* type : {EventType::SELECT, EventType::CANCEL, EventType::COMPLETE, EventType::IO_ERROR})
            file->addEventListener(type, [this](const Event& e) { events.push_back(e.type); });
        folder = fs::temp_directory_path() / ("dialogs-" + std::to_string(::getpid()));
        fs::create_directories(folder);
    }
    void TearDown() override {
        file = nullptr;
        driver.reset();
        fs::remove_all(folder);
    }

    std::unique_ptr<TestDriver> driver;
    Ref<FileReference> file;
    std::vector<std::string> events;
    fs::path folder;
};

TEST_F(FileDialogs, BrowseSelectsInALaterFrame) {
    driver->platform().queueDialogAnswer((folder / "chart.json").string());
    EXPECT_TRUE(file->browse({FileFilter("JSON", "*.json")}));
    EXPECT_TRUE(events.empty()) << "never inside the call";
    EXPECT_FALSE(file->browse()) << "one dialog at a time";
    driver->step();
    EXPECT_EQ(events, (std::vector<std::string>{"select"}));
    EXPECT_EQ(file->name, "chart.json");
    EXPECT_EQ(file->path, (folder / "chart.json").string());
    ASSERT_EQ(driver->platform().dialogRequests().size(), 1u);
    EXPECT_EQ(driver->platform().dialogRequests()[0].filters[0].extension, "*.json");
    EXPECT_TRUE(file->browse());  // dismissed: no answer queued
    driver->step();
    EXPECT_EQ(events.back(), "cancel");
}

TEST_F(FileDialogs, SaveWritesTheTextOrReportsTheFailure) {
    std::string target = (folder / "week.json").string();
    driver->platform().queueDialogAnswer(target);
    file->save("{\"name\": \"ünï\"}", "../../evil/wé?k:1.json");
    EXPECT_EQ(driver->platform().dialogRequests().back().suggestedName, "wé_k_1.json")
        << "the proposal is a plain file name";
    driver->step();
    EXPECT_EQ(events, (std::vector<std::string>{"complete"}));
    std::ifstream in(target, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "{\"name\": \"ünï\"}");

    driver->platform().queueDialogAnswer((folder / "missing-folder" / "x.json").string());
    file->save("x", "x.json");
    driver->step();
    EXPECT_EQ(events.back(), "ioError");
}

TEST_F(FileDialogs, AResultForADeadObjectIsDropped) {
    driver->platform().queueDialogAnswer((folder / "a.json").string());
    file->browse();
    file = nullptr;
    driver->step();  // nothing to deliver to, nothing breaks
    EXPECT_TRUE(events.empty());
}

TEST(FileNames, PlainFileName) {
    EXPECT_EQ(FileReference::plainFileName("dir/sub\\name.json"), "name.json");
    EXPECT_EQ(FileReference::plainFileName(""), "file");
    EXPECT_EQ(FileReference::plainFileName(".."), "file");
    EXPECT_EQ(FileReference::plainFileName("a\tb|c.txt"), "a_b_c.txt");
}

}  // namespace
