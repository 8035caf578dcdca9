#pragma once
// Script host tests run in a temporary working folder laid out like a game
// folder: assets/, mods/ (the fixture scripts in mods/scripts/, a link to a
// folder outside, a dangling link, a named pipe) and, beside them, outside/
// with a secret file. A headless engine records the alerts. The hosts get
// the two result globals, "require" = false, and a set of test callbacks.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "FixturePath.h"
#include "FolderListing.h"
#include "Paths.h"
#include "TambleLua.h"
#include "TraceCapture.h"
#include "core/ScriptError.h"
#include "core/Std.h"
#include "core/ValueArray.h"
#include "core/ValueMap.h"
#include "core/ValueRecord.h"
#include "platform/headless/HeadlessPlatform.h"
#include "test/TestDriver.h"

class LuaHostTest : public ::testing::Test {
protected:
    static constexpr const char* kSecret = "TOP-SECRET-4711";

    static std::filesystem::path fixtures() {
        return fixturesRoot() / "lua";
    }

    void SetUp() override {
        namespace fs = std::filesystem;
        static int counter = 0;
        root_ = fs::temp_directory_path() /
                ("lua-host-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::remove_all(root_);
        fs::create_directories(root_ / "assets" / "data");
        fs::create_directories(root_ / "mods" / "scripts");
        fs::create_directories(root_ / "outside");
        std::ofstream(root_ / "outside" / "secret.txt") << kSecret;
        std::ofstream(root_ / "assets" / "data" / "keep.txt") << "base file";
        fs::create_directory_symlink(root_ / "outside", root_ / "mods" / "link");
        fs::create_symlink(root_ / "outside" / "from-dangling.txt", root_ / "mods" / "dangling");
        ::mkfifo((root_ / "mods" / "fifo").c_str(), 0600);
        fs::copy(fixtures(), root_ / "mods" / "scripts", fs::copy_options::recursive);
        previous_ = fs::current_path();
        fs::current_path(root_);
        ::setenv("HOSTILE_SECRET_PATH", (root_ / "outside" / "secret.txt").c_str(), 1);
        Paths::resetForTests();
        driver_ = std::make_unique<TestDriver>(TestDriver::defaultConfig(), true);
    }

    void TearDown() override {
        hosts.clear();
        driver_.reset();
        Paths::resetForTests();
        std::filesystem::current_path(previous_);
        std::filesystem::remove_all(root_);
    }

    const std::vector<std::pair<std::string, std::string>>& alerts() { return driver_->platform().alerts(); }

    // Every file outside mods/ with its size and change time.
    std::map<std::string, std::string> listingOutsideMods() const { return listingWithStamps(root_, {"mods"}); }

    TambleLua::Setup testSetup() {
        return {[](TambleLua& host) { host.publishGlobals(); },
                [this](TambleLua& host) { addTestCallbacks(host); }};
    }

    // A host of mods/scripts/<file>, listed for the test dispatch.
    std::unique_ptr<TambleLua> load(const std::string& file) {
        auto host = std::make_unique<TambleLua>("mods/scripts/" + file, testSetup());
        hosts.push_back(host.get());
        return host;
    }

    // The play state's dispatch, as the test callbacks need it: every listed
    // host in turn, then the hosts queued by "close" are stopped.
    void dispatch(const std::string& event) {
        auto snapshot = hosts;
        for (TambleLua* host : snapshot) host->call(event, {});
        auto queued = closeQueue;
        closeQueue.clear();
        for (TambleLua* host : queued) host->stop();
    }

    void addTestCallbacks(TambleLua& host) {
        TambleLua* self = &host;
        host.addCallback("echo", 5, [](std::span<const Value> a) { return a.empty() ? Value() : a[0]; });
        host.addCallback("count", 5, [](std::span<const Value> a) { return Value(static_cast<int>(a.size())); });
        host.addCallback("pair", 2, [](std::span<const Value> a) {
            return Value(ValueArray::make({a.size() > 0 ? a[0] : Value(), a.size() > 1 ? a[1] : Value()}));
        });
        host.addCallback("fail", 0, [](std::span<const Value>) -> Value { throw ScriptError("Invalid field: nope"); });
        host.addCallback("crash", 0, [](std::span<const Value>) -> Value { throw std::runtime_error("boom"); });
        host.addCallback("sprite", 0, [](std::span<const Value>) { return Value(makeRef<Object>()); });
        host.addCallback("nothing", 0, [](std::span<const Value>) { return Value(); });
        host.addCallback("sendAgain", 1, [this](std::span<const Value> a) {
            dispatch(a.empty() ? "" : Std::string(a[0]));
            return Value();
        });
        host.addCallback("dispatch", 1, [this](std::span<const Value> a) {
            dispatch(a.empty() ? "" : Std::string(a[0]));
            return Value();
        });
        host.addCallback("close", 0, [this, self](std::span<const Value>) {
            self->gonnaClose = true;
            closeQueue.push_back(self);
            return Value(true);
        });
        host.addCallback("removeSelf", 0, [self](std::span<const Value>) {
            self->stop();
            return Value();
        });
    }

    // A comparable text of a value: Int "1", Float "f1.5", String 'x',
    // records with sorted fields.
    static std::string shape(const Value& v) {
        switch (v.kind()) {
            case Value::Kind::Null: return "null";
            case Value::Kind::Bool: return v.asBool() ? "true" : "false";
            case Value::Kind::Int: return std::to_string(v.asInt());
            case Value::Kind::Float: return "f" + Std::string(v);
            case Value::Kind::String: return "'" + v.asString() + "'";
            case Value::Kind::Array: {
                std::string out = "[";
                for (std::size_t i = 0; i < v.size(); ++i) out += (i ? "," : "") + shape(v.at(i));
                return out + "]";
            }
            case Value::Kind::Record: {
                std::vector<std::string> fields;
                for (const auto& [key, item] : v.asRecord()->entries()) fields.push_back(key + "=" + shape(item));
                std::sort(fields.begin(), fields.end());
                std::string out = "{";
                for (std::size_t i = 0; i < fields.size(); ++i) out += (i ? "," : "") + fields[i];
                return out + "}";
            }
            default: return "<other>";
        }
    }

    TraceCapture trace;
    std::vector<TambleLua*> hosts;
    std::vector<TambleLua*> closeQueue;
    std::filesystem::path root_;

private:
    std::filesystem::path previous_;
    std::unique_ptr<TestDriver> driver_;
};
