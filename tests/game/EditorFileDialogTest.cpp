// The editors' save and open sequence on a small editor screen of the
// test's own, against the scripted dialog answers of the headless platform:
// what is written and proposed, the dialog forgotten after every handler,
// the three load lines, and chosen files that change nothing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "MusicBeatState.h"
#include "TraceCapture.h"
#include "core/Json.h"
#include "core/Trace.h"
#include "editors/EditorFileDialog.h"
#include "openfl/net/FileReference.h"
#include "platform/headless/HeadlessPlatform.h"
#include "test/TestDriver.h"

namespace {

namespace fs = std::filesystem;
using Holds = EditorFileDialog::Holds;

// An editor as the content editors are: its own `_file`, its six handlers
// and its required keys.
class ProbeEditor : public MusicBeatState {
public:
    // What takeLoaded asks of a file: each key present and of the given kind. Other keys are no
    // obstacle.
    static constexpr EditorFileDialog::RequiredKey REQUIRED[] = {{"name", Holds::String}, {"rows", Holds::List}};

    // Set while a dialog is pending and empty otherwise; the handlers below clear it through the
    // helper.
    Ref<FileReference> _file;
    // Already satisfies REQUIRED, so a refused file can be recognised by this value staying in
    // place.
    Value record = Json::parse(R"({"name": "kept", "rows": []})").value;

    void saveRecord() {
        // The path carries folders and characters not allowed in file names, so that the proposed
        // name shows both being dealt with.
        dialog_.save(_file, record, "../weeks/my:week?.json",
                     {EditorFileDialog::bind(*this, &ProbeEditor::onSaveComplete),
                      EditorFileDialog::bind(*this, &ProbeEditor::onSaveCancel),
                      EditorFileDialog::bind(*this, &ProbeEditor::onSaveError)});
    }
    void loadRecord() {
        dialog_.load(_file, {EditorFileDialog::bind(*this, &ProbeEditor::onLoadComplete),
                             EditorFileDialog::bind(*this, &ProbeEditor::onLoadCancel),
                             EditorFileDialog::bind(*this, &ProbeEditor::onLoadError)});
    }
    // Completing and cancelling end the same way; only an error goes through failSave, which logs
    // a line.
    void onSaveComplete(const Event&) { dialog_.endSave(_file); }
    void onSaveCancel(const Event&) { dialog_.endSave(_file); }
    void onSaveError(const Event&) { dialog_.failSave(_file); }
    void onLoadComplete(const Event&) {
        // Without a value the file was refused and the record must stay as it is; the helper has
        // put the dialog away in either case.
        if (std::optional<Value> loaded = dialog_.takeLoaded(_file, REQUIRED)) record = *loaded;
    }
    void onLoadCancel(const Event&) { dialog_.cancelLoad(_file); }
    void onLoadError(const Event&) { dialog_.failLoad(_file); }

private:
    EditorFileDialog dialog_;
};

class EditorFileDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setEcho(false);
        // Process id and test name keep tests that run at the same time out of each other's files.
        folder = fs::temp_directory_path() /
                 ("editor-dialogs-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids come round again, so a folder left by an aborted run may still be there.
        fs::remove_all(folder);
        fs::create_directories(folder);
        // Hands over the fixture's own editor, so the tests can call it directly while the driver
        // runs it.
        driver = std::make_unique<TestDriver>([this] { return editor; });
        driver->step();
    }
    void TearDown() override {
        // The driver goes before the folder its dialogs may write to.
        driver.reset();
        fs::remove_all(folder);
        Log::setEcho(true);
    }

    // The stream is a temporary and closes at the end of its statement, so the file is complete
    // when its path is returned.
    std::string write(const std::string& name, const std::string& text) {
        std::ofstream(folder / name, std::ios::binary) << text;
        return (folder / name).string();
    }
    // A file that does not exist reads as an empty text.
    static std::string read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    HeadlessPlatform& platform() { return driver->platform(); }
    // The lines of the three load messages and the save failure.
    std::vector<std::string> dialogLines() const {
        // Other lines of the engine are filtered out, so the tests can compare the whole result
        // exactly.
        std::vector<std::string> lines;
        for (const auto& line : trace.lines())
            if (line.starts_with("Successfully loaded file: ") || line == "Cancelled file loading." ||
                line == "Problem loading file" || line == "Problem saving file")
                lines.push_back(line);
        return lines;
    }

    fs::path folder;
    Ref<ProbeEditor> editor = makeRef<ProbeEditor>();
    std::unique_ptr<TestDriver> driver;
    // Built with the fixture, before SetUp, so it also holds lines from the start of the driver.
    TraceCapture trace;
};

TEST_F(EditorFileDialogTest, SaveWritesTabIndentedJsonUnderAPlainName) {
    editor->record = Json::parse(R"({"name": "Week", "rows": [[1, [2, "x"]], []], "scale": 3.0, "flag": true})").value;
    // The answer is queued before the dialog opens and is delivered in the next step; until then
    // the save is pending.
    platform().queueDialogAnswer((folder / "out.json").string());
    editor->saveRecord();
    ASSERT_TRUE(editor->_file) << "pending until a handler runs";
    ASSERT_EQ(platform().dialogRequests().size(), 1u);
    EXPECT_EQ(platform().dialogRequests()[0].kind, FileDialogRequest::Kind::Save);
    EXPECT_EQ(platform().dialogRequests()[0].suggestedName, "my-week-.json");
    driver->step();
    // Pins the layout: a tab for each level, keys in their original order, an empty list kept as
    // [], 3.0 written as 3 and no line break at the end.
    EXPECT_EQ(read(folder / "out.json"),
              "{\n\t\"name\": \"Week\",\n\t\"rows\": [\n\t\t[\n\t\t\t1,\n\t\t\t[\n\t\t\t\t2,\n\t\t\t\t\"x\"\n\t\t\t]\n"
              "\t\t],\n\t\t[]\n\t],\n\t\"scale\": 3,\n\t\"flag\": true\n}");
    EXPECT_FALSE(editor->_file);
    EXPECT_TRUE(dialogLines().empty()) << "saving reports nothing";
}

TEST_F(EditorFileDialogTest, EverySaveHandlerForgetsTheDialog) {
    struct Case {
        const char* name;
        std::optional<std::string> answer;
        bool written;
        std::vector<std::string> lines;
    };
    // The three answers that lead to the three handlers: a writable path, no path for a cancelled
    // dialog, and a path in a folder that does not exist, where writing fails.
    const Case cases[] = {
        {"complete", (folder / "a.json").string(), true, {}},
        {"cancel", std::nullopt, false, {}},
        {"ioError", (folder / "no-such-folder" / "a.json").string(), false, {"Problem saving file"}},
    };
    for (const Case& c : cases) {
        // Removes the file of the case before, so that its existence tells about this case alone.
        fs::remove(folder / "a.json");
        platform().queueDialogAnswer(c.answer);
        editor->saveRecord();
        // A reference of the test's own: the handler clears _file, but the listeners of the old
        // dialog are still to be looked at.
        Ref<FileReference> dialog = editor->_file;
        ASSERT_TRUE(dialog) << c.name;
        driver->step();
        EXPECT_FALSE(editor->_file) << c.name;
        // Whichever handler ran, all three listeners must be gone; one left behind could act on a
        // later dialog.
        for (const char* type : {EventType::COMPLETE, EventType::CANCEL, EventType::IO_ERROR})
            EXPECT_FALSE(dialog->hasEventListener(type)) << c.name << " " << type;
        EXPECT_EQ(fs::exists(folder / "a.json"), c.written) << c.name;
        EXPECT_EQ(dialogLines(), c.lines) << c.name;
        trace.clear();
    }
}

TEST_F(EditorFileDialogTest, ChosenFilesThatChangeNothing) {
    // The brackets are balanced, so the text is well-formed and only its depth can be the reason
    // for refusing it.
    std::string deep(10000, '[');
    deep += std::string(10000, ']');
    struct Case {
        const char* name;
        std::string path;
    };
    // Each row fails at a different stage: reading the file, parsing it, the kind of the root,
    // then the presence and the kind of the required keys. A key that is null counts as missing.
    const Case cases[] = {
        {"required key missing", write("missing.json", R"({"name": "x"})")},
        {"required key null", write("null.json", R"({"name": "x", "rows": null})")},
        {"key of another type", write("type.json", R"({"name": 5, "rows": []})")},
        {"a list at the root", write("list.json", R"([{"name": "x", "rows": []}])")},
        {"not JSON", write("text.json", "name: x")},
        {"empty", write("empty.json", "")},
        {"nested 10000 deep", write("deep.json", R"({"name": "x", "rows": )" + deep + "}")},
        {"cannot be read", (folder / "gone.json").string()},
    };
    const Value before = editor->record;
    for (const Case& c : cases) {
        platform().queueDialogAnswer(c.path);
        editor->loadRecord();
        Ref<FileReference> dialog = editor->_file;
        ASSERT_TRUE(dialog) << c.name;
        driver->step();
        EXPECT_FALSE(editor->_file) << c.name;
        EXPECT_FALSE(dialog->hasEventListener(EventType::SELECT)) << c.name;
        EXPECT_EQ(editor->record, before) << c.name;
        // A refused file is silent: neither the success line nor the error line appears, even for
        // the file that cannot be read.
        EXPECT_TRUE(dialogLines().empty()) << c.name;
    }
}

TEST_F(EditorFileDialogTest, LoadAdoptsAFileWithItsKeysAndLogsEachOutcome) {
    // The keys stand in another order than in REQUIRED and one is unknown; neither may keep the
    // file from loading.
    const std::string path = write("abc.json", R"({"rows": [1], "name": "loaded", "extra": {"kept": 1}})");
    platform().queueDialogAnswer(path);
    editor->loadRecord();
    ASSERT_EQ(platform().dialogRequests().size(), 1u);
    const FileDialogRequest& request = platform().dialogRequests()[0];
    EXPECT_EQ(request.kind, FileDialogRequest::Kind::Open);
    ASSERT_EQ(request.filters.size(), 1u);
    EXPECT_EQ(request.filters[0].description, "JSON");
    EXPECT_EQ(request.filters[0].extension, "json");
    driver->step();
    EXPECT_FALSE(editor->_file);
    // The line names the file without its folder and extension: abc.json is logged as abc.
    EXPECT_EQ(dialogLines(), std::vector<std::string>{"Successfully loaded file: abc"});
    EXPECT_EQ(editor->record.get("name").asString(), "loaded");
    EXPECT_EQ(Json::stringify(editor->record.get("extra")), R"({"kept":1})") << "unknown keys are kept";

    trace.clear();
    platform().queueDialogAnswer(std::nullopt);
    editor->loadRecord();
    driver->step();
    EXPECT_FALSE(editor->_file);
    EXPECT_EQ(dialogLines(), std::vector<std::string>{"Cancelled file loading."});
    // Further frames must not deliver the same cancellation again.
    driver->step(3);
    EXPECT_EQ(dialogLines().size(), 1u) << "once";

    // The platform's dialogs report no error of their own: sent by hand.
    trace.clear();
    platform().queueDialogAnswer(path);
    editor->loadRecord();
    // Kept by the test because the handler clears _file while this object is still sending the
    // event.
    Ref<FileReference> dialog = editor->_file;
    dialog->dispatchEvent(Event(EventType::IO_ERROR));
    EXPECT_FALSE(editor->_file);
    EXPECT_EQ(dialogLines(), std::vector<std::string>{"Problem loading file"});
    driver->step();  // the answer that still arrives has no listener left
    EXPECT_EQ(dialogLines().size(), 1u);
}

// Both kinds of slash separate folders, and each bad character, control characters included,
// becomes one dash: "?<" gives "--". Nothing is merged or dropped, so the last segment keeps its
// length.
TEST(EditorFileNames, SuggestedNameIsTheLastSegmentWithBadCharactersReplaced) {
    const std::pair<const char*, const char*> cases[] = {
        {"week1.json", "week1.json"},
        {"../../evil/name.json", "name.json"},
        {"a\\b\\c.json", "c.json"},
        {"what?<is>this|\"*:.json", "what--is-this----.json"},
        {"tab\there.json", "tab-here.json"},
    };
    for (const auto& [given, proposed] : cases) EXPECT_EQ(EditorFileDialog::suggestedFileName(given), proposed) << given;
}

}  // namespace
