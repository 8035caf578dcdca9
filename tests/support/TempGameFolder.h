#pragma once
// A game folder of a test's own below the temporary folder, named after the
// test, made the working folder while it lives; the previous working folder
// comes back and the folder is removed afterwards.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

class TempGameFolder {
public:
    explicit TempGameFolder(const std::string& prefix)
        : root_(std::filesystem::temp_directory_path() /
                (prefix + "-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name())),
          previous_(std::filesystem::current_path()) {
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
        std::filesystem::current_path(root_);
    }
    ~TempGameFolder() {
        std::error_code ignored;
        std::filesystem::current_path(previous_, ignored);
        std::filesystem::remove_all(root_, ignored);
    }
    TempGameFolder(const TempGameFolder&) = delete;
    TempGameFolder& operator=(const TempGameFolder&) = delete;

    const std::filesystem::path& root() const { return root_; }
    // The working folder when the test began (the content pack's game
    // folder when the tests run from it).
    const std::filesystem::path& previous() const { return previous_; }

private:
    std::filesystem::path root_;
    std::filesystem::path previous_;
};
