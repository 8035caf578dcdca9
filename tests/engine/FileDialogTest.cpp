// File dialogs: results arrive as events in a later frame, never inside the
// call; one dialog per object; save writes the text where the user chose.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "TraceCapture.h"
#include "flixel/FlxG.h"
#include "flixel/FlxState.h"
#include "flixel/addons/ui/FlxUIFilePrompt.h"
#include "flixel/addons/ui/FlxUIInputText.h"
#include "flixel/input/FlxKey.h"
#include "flixel/input/FlxKeyboard.h"
#include "flixel/system/FlxSoundFrontEnd.h"
#include "openfl/net/FileReference.h"
#include "platform/FileDialogProgram.h"
#include "platform/headless/HeadlessPlatform.h"
#include "test/TestDriver.h"

namespace fs = std::filesystem;

namespace {

// Runs against the headless platform: a test queues the user's answer, makes the request, and gets
// the result as an event from a later driver step.
class FileDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        driver = std::make_unique<TestDriver>();
        file = makeRef<FileReference>();
        // All four outcomes land in one list, so comparing the whole list also shows that none of
        // the others fired.
        for (const char* type : {EventType::SELECT, EventType::CANCEL, EventType::COMPLETE, EventType::IO_ERROR})
            file->addEventListener(type, [this](const Event& e) { events.push_back(e.type); });
        // The process id keeps test programs that run at the same time out of each other's
        // folders.
        folder = fs::temp_directory_path() / ("dialogs-" + std::to_string(::getpid()));
        fs::create_directories(folder);
    }
    void TearDown() override {
        // Releases the object while the engine still exists, and the folder goes last.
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
    // One dialog at a time: the second is answered "cancel".
    EXPECT_TRUE(file->browse());
    // One step delivers both results, in the order of the requests.
    driver->step();
    EXPECT_EQ(events, (std::vector<std::string>{"select", "cancel"}));
    EXPECT_EQ(file->name, "chart.json");
    EXPECT_EQ(file->path, (folder / "chart.json").string());
    // The refused second request never reached the platform, so a single one is recorded.
    ASSERT_EQ(driver->platform().dialogRequests().size(), 1u);
    EXPECT_EQ(driver->platform().dialogRequests()[0].filters[0].extension, "*.json");
    EXPECT_TRUE(file->browse());  // dismissed: no answer queued
    driver->step();
    EXPECT_EQ(events.back(), "cancel");
}

TEST_F(FileDialogs, SaveWritesTheTextOrReportsTheFailure) {
    std::string target = (folder / "week.json").string();
    driver->platform().queueDialogAnswer(target);
    // The folders in the proposal are dropped, "?" and ":" each become "-", and letters outside
    // ASCII stay as they are.
    file->save("{\"name\": \"ünï\"}", "../../evil/wé?k:1.json");
    EXPECT_EQ(driver->platform().dialogRequests().back().suggestedName, "wé-k-1.json")
        << "the proposal is a plain file name";
    driver->step();
    EXPECT_EQ(events, (std::vector<std::string>{"complete"}));
    // Read as binary, so the comparison is byte for byte.
    std::ifstream in(target, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "{\"name\": \"ünï\"}");

    // Saving does not create missing folders: the user's choice is accepted, but the write fails
    // and is reported as ioError.
    driver->platform().queueDialogAnswer((folder / "missing-folder" / "x.json").string());
    file->save("x", "x.json");
    driver->step();
    EXPECT_EQ(events.back(), "ioError");
}

TEST_F(FileDialogs, AResultForADeadObjectIsDropped) {
    driver->platform().queueDialogAnswer((folder / "a.json").string());
    file->browse();
    // Drops the last reference between request and result. The listener writes into the fixture's
    // list, so a delivery that still took place would show up there.
    file = nullptr;
    driver->step();  // nothing to deliver to, nothing breaks
    EXPECT_TRUE(events.empty());
}

TEST_F(FileDialogs, AScriptedFailureIsAnIoError) {
    // The dialog itself fails here, which must not look like the user's cancel.
    driver->platform().queueDialogError();
    file->browse();
    driver->step();
    EXPECT_EQ(events, (std::vector<std::string>{"ioError"}));
}

TEST(FileNames, PlainFileName) {
    // Both kinds of slash count as separators, on every platform.
    EXPECT_EQ(FileReference::plainFileName("dir/sub\\name.json"), "name.json");
    // Empty text and ".." leave no usable name, as ".." would mean a folder, so a fixed name takes
    // their place.
    EXPECT_EQ(FileReference::plainFileName(""), "file");
    EXPECT_EQ(FileReference::plainFileName(".."), "file");
    EXPECT_EQ(FileReference::plainFileName("a\tb|c.txt"), "a-b-c.txt");
}


// A file that cannot be opened reads as empty text, so a comparison with expected content fails
// without an exception.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Replaces any old content. The stream closes on return, so a read that follows sees the whole
// text.
void writeFile(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

TEST(DialogArguments, EachProgramGetsOneElementPerArgument) {
    using Tool = FileDialogProgram::Tool;
    FileDialogRequest save;
    save.kind = FileDialogRequest::Kind::Save;
    // A leading dash could be taken for an option and a space could split the name. The expected
    // lists show it joined to the folder inside a single element.
    save.suggestedName = "-week 1.json";
    FileDialogRequest open;
    // Three spellings of an extension: "json", "*.txt" and ".lua" all come out as patterns with
    // "*.", and ";" separates patterns within a filter.
    open.filters = {FileFilter("JSON", "json"), FileFilter("Text", "*.txt;.lua")};
    using Args = std::vector<std::string>;
    EXPECT_EQ(FileDialogProgram::arguments(Tool::Zenity, save, "/home/me"),
              (Args{"--file-selection", "--title=Save file", "--save", "--confirm-overwrite",
                    "--filename=/home/me/-week 1.json"}));
    // With nothing suggested, the start folder is passed with a closing slash, so it reads as a
    // folder and not as a file called "me".
    EXPECT_EQ(FileDialogProgram::arguments(Tool::Zenity, open, "/home/me"),
              (Args{"--file-selection", "--title=Open file", "--filename=/home/me/", "--file-filter=JSON | *.json",
                    "--file-filter=Text | *.txt *.lua"}));
    // The start folder has its own closing slash this time, and the path still holds just one.
    EXPECT_EQ(FileDialogProgram::arguments(Tool::Kdialog, save, "/home/me/"),
              (Args{"--title", "Save file", "--getsavefilename", "/home/me/-week 1.json"}));
    // All filters share one argument for kdialog, separated by line breaks, where zenity gets an
    // option for each.
    EXPECT_EQ(FileDialogProgram::arguments(Tool::Kdialog, open, "/home/me"),
              (Args{"--title", "Open file", "--getopenfilename", "/home/me", "JSON (*.json)\nText (*.txt *.lua)"}));
}

TEST(DialogArguments, ProgramsAreFoundOnlyAsExecutableFilesInAbsoluteFolders) {
    const fs::path folder = fs::temp_directory_path() / ("dialog-path-" + std::to_string(::getpid()));
    fs::create_directories(folder / "bin" / "zenity");  // a folder of that name does not count
    writeFile(folder / "bin" / "kdialog", "");          // nor a file that cannot run
    fs::create_directories(folder / "run");
    writeFile(folder / "run" / "kdialog", "");
    // A file written by a stream is not executable; this sets the bit that separates it from the
    // one in "bin".
    fs::permissions(folder / "run" / "kdialog", fs::perms::owner_all);
    // Mixes in a relative entry and an empty one, which by POSIX custom means the current folder,
    // around the two absolute folders.
    const std::string path = "relative:" + (folder / "bin").string() + "::" + (folder / "run").string();
    EXPECT_EQ(FileDialogProgram::findOnPath("zenity", path), "");
    // The file in "bin" comes first but cannot run, so the search goes on to "run".
    EXPECT_EQ(FileDialogProgram::findOnPath("kdialog", path), (folder / "run" / "kdialog").string());
    // Refused although bin/../run/kdialog exists and can run: a program is looked up by plain
    // name, not by a path.
    EXPECT_EQ(FileDialogProgram::findOnPath("../run/kdialog", path), "");
    fs::remove_all(folder);
}

// The stand-in dialog program placed as zenity and kdialog first on PATH;
// the test works in its own folder.
class ProgramDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("program-dialogs-" + std::to_string(::getpid()));
        fs::create_directories(folder / "bin");
        for (const char* name : {"zenity", "kdialog"}) fs::create_symlink(FAKE_DIALOG_PATH, folder / "bin" / name);
        // Copied before setenv, which may invalidate the pointer from getenv. An unset PATH gives
        // null, which must not reach std::string.
        oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
        ::setenv("PATH", ((folder / "bin").string() + ":" + oldPath).c_str(), 1);
        ::setenv("FAKE_DIALOG_LOG", (folder / "args.txt").string().c_str(), 1);
        // Remembered because TearDown has to leave the test folder before deleting it. Working
        // inside it also makes stray relative files land where a test can look for them.
        oldFolder = fs::current_path();
        fs::current_path(folder);
    }
    void TearDown() override {
        file = nullptr;
        // Goes before the folder is removed, so a dialog program that is still running is ended
        // first.
        driver.reset();
        fs::current_path(oldFolder);
        ::setenv("PATH", oldPath.c_str(), 1);
        ::unsetenv("FAKE_DIALOG_ANSWER");
        ::unsetenv("FAKE_DIALOG_LOG");
        fs::remove_all(folder);
    }
    // Called by each test before it uses file or driver, since the backend is part of the
    // configuration the driver is built with.
    void start(EngineConfig::FileDialog backend) {
        EngineConfig config = TestDriver::defaultConfig();
        config.fileDialog = backend;
        // The state counts into the fixture's own member, which outlives it because TearDown
        // destroys the driver first.
        driver = std::make_unique<TestDriver>([this] { return makeRef<CountingState>(updates); }, config);
        driver->step();
        file = makeRef<FileReference>();
        for (const char* type : {EventType::SELECT, EventType::CANCEL, EventType::COMPLETE, EventType::IO_ERROR})
            file->addEventListener(type, [this](const Event& e) { events.push_back(e.type); });
    }
    // The program inherits the environment when it starts, so the answer has to be set before the
    // request it is meant for.
    void answer(const std::string& how) { ::setenv("FAKE_DIALOG_ANSWER", how.c_str(), 1); }
    // Frames until an event arrived (the child runs in real time).
    void waitForEvent() {
        // Waits for the list to grow, so it also works when earlier events are still in it.
        const std::size_t before = events.size();
        // Gives up after 500 frames, at least 5 seconds, without failing by itself; the caller's
        // check of events then reports it.
        for (int i = 0; i < 500 && events.size() == before; ++i) {
            driver->step();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    // The log holds one line per item: process id, program path, then the arguments. An argument
    // containing a line break would therefore show as several entries.
    std::vector<std::string> arguments() const {
        std::vector<std::string> lines;
        std::istringstream in(readFile(folder / "args.txt"));
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    // Updates and focus calls share one counter, so an unchanged value proves that none of them
    // happened.
    struct CountingState : public FlxState {
        explicit CountingState(int& counter) : counter(counter) {}
        void update(double elapsed) override {
            FlxState::update(elapsed);
            ++counter;
        }
        void onFocusLost() override { ++counter; }
        void onFocus() override { ++counter; }
        int& counter;
    };

    fs::path folder, oldFolder;
    std::string oldPath;
    int updates = 0;
    std::unique_ptr<TestDriver> driver;
    Ref<FileReference> file;
    std::vector<std::string> events;
};

TEST_F(ProgramDialogs, AHostileSuggestedNameReachesTheProgramAsOneArgument) {
    start(EngineConfig::FileDialog::Zenity);
    answer("1");
    // Holds a leading dash, spaces, a quote and shell operators. If a shell read it, the touch
    // command would create "marker" in the current folder, which is the test's own.
    const std::string name = "-a b'c;d&e$(touch marker).json";
    file->save("{}", name);
    waitForEvent();
    EXPECT_EQ(events, (std::vector<std::string>{"cancel"}));
    std::vector<std::string> args = arguments();
    ASSERT_EQ(args.size(), 7u);  // pid, program, five arguments
    EXPECT_EQ(args[1], (folder / "bin" / "zenity").string());
    // The whole name arrives unchanged as the last argument, behind the start folder, which is the
    // current folder before any file was chosen.
    EXPECT_EQ(args[6], "--filename=" + fs::current_path().string() + "/" + name);
    EXPECT_FALSE(fs::exists(folder / "marker")) << "nothing was run by a shell";
}

TEST_F(ProgramDialogs, ResultsByExitStatus) {
    start(EngineConfig::FileDialog::Zenity);
    const fs::path target = folder / "chart.json";
    writeFile(target, "old");
    struct Case {
        std::string answer;
        std::string event;
        std::string content;  // of target afterwards
    };
    // Status 1 is the user's cancel; another status, a crash or an empty answer is an error. The
    // successful case must stay last, as it overwrites the "old" text the others check for.
    const Case cases[] = {
        {"5", "ioError", "old"},
        {"crash", "ioError", "old"},
        {"empty", "ioError", "old"},
        {"1", "cancel", "old"},
        {"path:" + target.string(), "complete", "new"},
    };
    for (const Case& c : cases) {
        // Fresh for each case, so a message from an earlier failure cannot satisfy the check
        // below.
        TraceCapture trace;
        events.clear();
        answer(c.answer);
        file->save("new", "chart.json");
        waitForEvent();
        EXPECT_EQ(events, (std::vector<std::string>{c.event})) << c.answer;
        EXPECT_EQ(readFile(target), c.content) << c.answer;
        // Errors leave a trace naming the program that failed.
        if (c.event == "ioError") EXPECT_TRUE(trace.contains("zenity")) << c.answer;
    }
    EXPECT_EQ(file->path, target.string());
    EXPECT_EQ(file->name, "chart.json");
    // The game goes on once the dialog has ended.
    EXPECT_FALSE(FlxG::game->heldForDialog());
    EXPECT_FALSE(FlxG::sound->mixerPaused());
    // One step gives exactly one update again, so the hold is over and no missed updates are made
    // up.
    const int before = updates;
    driver->step();
    EXPECT_EQ(updates, before + 1);
    // The next dialog starts in the folder of the file chosen last.
    answer("1");
    file->save("x", "next.json");
    waitForEvent();
    EXPECT_EQ(arguments().back(), "--filename=" + folder.string() + "/next.json");
    // No temporary file is left beside the target.
    int files = 0;
    // Looks at this folder alone, not below it, and skips "bin" because it is a directory.
    for (const auto& entry : fs::directory_iterator(folder)) files += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 2);  // chart.json and the argument log
}

TEST_F(ProgramDialogs, AFailedWriteLeavesTheOldFile) {
    start(EngineConfig::FileDialog::Kdialog);
    writeFile(folder / "plain.txt", "old");
    // A target below a file cannot be written.
    answer("path:" + (folder / "plain.txt" / "inner.json").string());
    TraceCapture trace;
    // The dialog itself succeeds; it is the write afterwards that fails, and the trace has to name
    // the file.
    file->save("new", "inner.json");
    waitForEvent();
    EXPECT_EQ(events, (std::vector<std::string>{"ioError"}));
    EXPECT_TRUE(trace.contains("inner.json"));
    EXPECT_EQ(readFile(folder / "plain.txt"), "old");
}

TEST_F(ProgramDialogs, AReadOnlyFolderLeavesTheOldFile) {
    if (::geteuid() == 0) GTEST_SKIP() << "folder permissions do not bind the superuser";
    start(EngineConfig::FileDialog::Kdialog);
    fs::create_directories(folder / "locked");
    writeFile(folder / "locked" / "week.json", "old");
    // Takes away writing in the folder but not in the file, which could still be opened and
    // overwritten directly. The expected ioError therefore holds only while saving has to create a
    // file beside the target.
    fs::permissions(folder / "locked", fs::perms::owner_read | fs::perms::owner_exec);
    answer("path:" + (folder / "locked" / "week.json").string());
    file->save("new", "week.json");
    waitForEvent();
    // Restored so that TearDown can delete what is inside.
    fs::permissions(folder / "locked", fs::perms::owner_all);
    EXPECT_EQ(events, (std::vector<std::string>{"ioError"}));
    EXPECT_EQ(readFile(folder / "locked" / "week.json"), "old");
}

TEST_F(ProgramDialogs, BrowseSelectsWithKdialog) {
    start(EngineConfig::FileDialog::Kdialog);
    // No such file is created: with this backend, browse reports the chosen path without needing
    // the file to exist.
    answer("path:" + (folder / "song.json").string());
    file->browse({FileFilter("JSON", "json")});
    waitForEvent();
    EXPECT_EQ(events, (std::vector<std::string>{"select"}));
    EXPECT_EQ(file->name, "song.json");
    // Index 3 follows the process id, the program and "--title".
    EXPECT_EQ(arguments()[3], "Open file");
    EXPECT_EQ(arguments().back(), "JSON (*.json)");
}

TEST_F(ProgramDialogs, AnOpenDialogHoldsTheGameAndEndsWithIt) {
    start(EngineConfig::FileDialog::Zenity);
    // Keeps the program running, so the dialog stays open until the test ends it.
    answer("hang");
    file->save("x", "a.json");
    driver->step();
    EXPECT_TRUE(FileReference::dialogOpen());
    // Another request meanwhile is answered "cancel" with a trace line.
    TraceCapture trace;
    // A second object, because the limit of one open dialog holds across objects and not just
    // within one.
    auto other = makeRef<FileReference>();
    std::vector<std::string> otherEvents;
    other->addEventListener(EventType::CANCEL, [&](const Event& e) { otherEvents.push_back(e.type); });
    other->browse();
    // Taken once the dialog is open, so any update or focus call from here on would change the
    // count.
    const int before = updates;
    // The dialog's window takes the focus and gives it back: the state hears
    // nothing of it while the dialog is open.
    driver->focus(false);
    // Real time passes between the steps, so the hold is tested over many frames with the program
    // alive.
    for (int i = 0; i < 20; ++i) {
        driver->step();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    driver->focus(true);
    driver->step();
    EXPECT_TRUE(FlxG::sound->mixerPaused());
    EXPECT_EQ(otherEvents, (std::vector<std::string>{"cancel"}));
    EXPECT_TRUE(trace.contains("already open"));
    EXPECT_EQ(updates, before) << "no update steps nor focus calls while the dialog is open";
    EXPECT_TRUE(FlxG::game->heldForDialog());
    // The first object has heard nothing yet; the cancel above went to the second one alone.
    EXPECT_TRUE(events.empty());
    // At exit the running program is ended and reaped.
    const pid_t child = static_cast<pid_t>(std::stoi(arguments().at(0)));
    // The process id was read from the log first, since dropping the driver is what ends the
    // program.
    file = nullptr;
    driver.reset();
    // Signal 0 sends nothing and just asks whether the process exists. A process that ended but
    // was not reaped still counts as existing, so -1 shows that both were done.
    EXPECT_EQ(::kill(child, 0), -1);
}

// The in-game prompt, driven by injected keys, in a folder of its own.
class PromptDialogs : public ProgramDialogs {
protected:
    void SetUp() override {
        ProgramDialogs::SetUp();
        // The prompt runs inside the game, so once it is chosen the normal PATH can come back.
        start(EngineConfig::FileDialog::Prompt);
        ::setenv("PATH", oldPath.c_str(), 1);
    }
    Ref<FlxUIFilePrompt> prompt() const { return FlxG::game->filePrompt(); }
    // Press and release fall into separate frames, so the engine sees both changes. By the second
    // step the prompt has handled the key.
    void press(int key) {
        driver->keyDown(key);
        driver->step();
        driver->keyUp(key);
        driver->step();
    }
};

TEST_F(PromptDialogs, EnterWritesEscapeCancelsAndTheGameNeverSeesThem) {
    int enters = 0;
    // Counts frames in which the game's own keyboard sees Enter or Escape held, or Enter just
    // released. The release matters too: the prompt closes on the press, and the key comes up
    // afterwards.
    auto watcher = [&] {
        if (FlxG::keys->checkStatus(FlxKey::ENTER, FlxInputState::PRESSED) ||
            FlxG::keys->checkStatus(FlxKey::ESCAPE, FlxInputState::PRESSED) ||
            FlxG::keys->checkStatus(FlxKey::ENTER, FlxInputState::JUST_RELEASED))
            ++enters;
    };
    file->save("saved", "week1.json");
    // The prompt opens in the frame after the request, not inside the call.
    driver->step();
    ASSERT_TRUE(prompt()->isOpen());
    // Starts with the full path, start folder plus suggestion, and the caret at its end, so typing
    // continues the name.
    EXPECT_EQ(prompt()->field()->text(), folder.string() + "/week1.json");
    EXPECT_EQ(prompt()->field()->caretIndex(), prompt()->field()->length());
    press(FlxKey::ENTER);
    // Extra frames give a late key state the chance to leak into the game before the count is
    // checked.
    for (int i = 0; i < 3; ++i) {
        driver->step();
        watcher();
    }
    EXPECT_EQ(events, (std::vector<std::string>{"complete"}));
    EXPECT_EQ(readFile(folder / "week1.json"), "saved");
    EXPECT_FALSE(prompt()->isOpen());
    EXPECT_EQ(enters, 0);

    file->save("other", "week2.json");
    driver->step();
    press(FlxKey::ESCAPE);
    driver->step();
    EXPECT_EQ(events.back(), "cancel");
    EXPECT_FALSE(fs::exists(folder / "week2.json"));
    EXPECT_FALSE(FlxG::keys->checkStatus(FlxKey::ESCAPE, FlxInputState::PRESSED));
}

TEST_F(PromptDialogs, ReplacingAskesOnceMoreAndOpeningNeedsAFile) {
    writeFile(folder / "week.json", "old");
    file->save("new", "week.json");
    driver->step();
    // On an existing file the first Enter only puts the question; the file still has its old text.
    // The second Enter below confirms it.
    press(FlxKey::ENTER);
    EXPECT_TRUE(prompt()->isOpen());
    // Searching from position 0 and expecting 0 is a test for the beginning of the text; what
    // follows the question is left open.
    EXPECT_EQ(prompt()->message().rfind("Replace week.json?", 0), 0u) << prompt()->message();
    EXPECT_EQ(readFile(folder / "week.json"), "old");
    press(FlxKey::ENTER);
    driver->step();
    EXPECT_EQ(events, (std::vector<std::string>{"complete"}));
    EXPECT_EQ(readFile(folder / "week.json"), "new");

    // Typed text goes to the prompt's field; a relative name is taken from
    // the start folder, which is now the one of the last file.
    file->browse();
    driver->step();
    ASSERT_TRUE(prompt()->isOpen());
    // Clears the proposed path, so the typed text stands alone as a relative name.
    prompt()->field()->setText("");
    driver->text("missing.json");
    driver->step();
    EXPECT_EQ(prompt()->field()->text(), "missing.json");
    // Opening needs a file that exists: the prompt stays open with a message and sends no event,
    // so the name can be corrected.
    press(FlxKey::ENTER);
    EXPECT_TRUE(prompt()->isOpen());
    EXPECT_EQ(prompt()->message(), "No such file");
    // A relative name again; the path reported below is the absolute one in the start folder.
    prompt()->field()->setText("week.json");
    press(FlxKey::ENTER);
    driver->step();
    EXPECT_EQ(events.back(), "select");
    EXPECT_EQ(file->path, (folder / "week.json").string());

    // A folder or an empty name keeps it open.
    file->save("x", "y.json");
    driver->step();
    // Neither text names a file to write: the first is an existing folder, the second is empty.
    // Each must leave a message that tells the user why the prompt is still there.
    for (const std::string& typed : {folder.string(), std::string()}) {
        prompt()->field()->setText(typed);
        press(FlxKey::ENTER);
        EXPECT_TRUE(prompt()->isOpen()) << typed;
        EXPECT_FALSE(prompt()->message().empty()) << typed;
    }
    // The refused attempts do not block the way out: Escape still ends the request with "cancel".
    press(FlxKey::ESCAPE);
    driver->step();
    EXPECT_EQ(events.back(), "cancel");
}

}  // namespace
