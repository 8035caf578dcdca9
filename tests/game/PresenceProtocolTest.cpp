// The presence service's protocol: message texts, frames, and the client's
// handshake, replies, pings and reconnection against a fake service.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "FakePresenceService.h"
#include "PresenceFolder.h"
#include "presence/PresenceLinkRegistration.h"
#include "presence/RpcClient.h"
#include "presence/RpcFrameReader.h"
#include "presence/RpcMessage.h"

namespace {

// The name becomes part of the test's name, where GoogleTest accepts only letters, digits and
// underscores and wants no duplicates.
struct QuoteCase {
    std::string name, text, json;
};

class RpcMessageQuote : public ::testing::TestWithParam<QuoteCase> {};

TEST_P(RpcMessageQuote, EscapesWhateverTheTextHolds) { EXPECT_EQ(RpcMessage::quote(GetParam().text), GetParam().json); }

// The control text is given its length, 7 bytes. In the invalid text the literal is split because
// "\xffb" would be read as one escape. Replacement goes byte by byte: the overlong pair and the
// three surrogate bytes give five replacement characters, and a lead byte cut off by the end of
// the text gives one.
INSTANTIATE_TEST_SUITE_P(
    Texts, RpcMessageQuote,
    ::testing::Values(QuoteCase{"Plain", "Week 1", "\"Week 1\""},
                      QuoteCase{"QuoteAndBackslash", "say \"hi\" \\o/", R"("say \"hi\" \\o/")"},
                      QuoteCase{"Controls", std::string("a\nb\tc\x01\x1f", 7), R"("a\nb\tc\u0001\u001f")"},
                      QuoteCase{"Utf8Kept", "caf\xc3\xa9 \xe2\x99\xaa \xf0\x9f\x8e\xb5", "\"caf\xc3\xa9 \xe2\x99\xaa \xf0\x9f\x8e\xb5\""},
                      QuoteCase{"InvalidUtf8Replaced", "a\xff" "b\xc3", R"("a\ufffdb\ufffd")"},
                      QuoteCase{"OverlongAndSurrogate", "\xc0\xaf\xed\xa0\x80", R"("\ufffd\ufffd\ufffd\ufffd\ufffd")"}),
    [](const auto& info) { return info.param.name; });

TEST(RpcMessage, ActivityLeavesOutEmptyTextsAndZeroTimestamps) {
    // The first argument of setActivity becomes the nonce, written as a string, and the second the
    // process id, written as a number.
    RichPresence full{"Freeplay", "Song (Hard)", "icon", "Engine Version: 1", "pixel", 1700000000, 1700000090};
    EXPECT_EQ(RpcMessage::setActivity(7, 42, full),
              R"({"nonce":"7","cmd":"SET_ACTIVITY","args":{"pid":42,"activity":{"details":"Freeplay",)"
              R"j("state":"Song (Hard)","timestamps":{"start":1700000000,"end":1700000090},)j"
              R"("assets":{"large_image":"icon","large_text":"Engine Version: 1","small_image":"pixel"},)"
              R"("instance":false}}})");

    // With no image or image text the whole assets object is left out, not written empty. A single
    // timestamp keeps its object, here with only the end, and the instance flag is written in any
    // case.
    RichPresence sparse;
    sparse.details = "In the Menus";
    sparse.endTimestamp = 5;
    EXPECT_EQ(RpcMessage::setActivity(1, 42, sparse),
              R"({"nonce":"1","cmd":"SET_ACTIVITY","args":{"pid":42,"activity":{"details":"In the Menus",)"
              R"("timestamps":{"end":5},"instance":false}}})");

    // Clearing is an explicit null activity, still sent with the process id; the key is not left
    // out.
    EXPECT_EQ(RpcMessage::setActivity(2, 42, std::nullopt),
              R"({"nonce":"2","cmd":"SET_ACTIVITY","args":{"pid":42,"activity":null}})");
}

TEST(RpcMessage, ParsesDispatchesAndCloseFrames) {
    // A dispatch carries its code and message inside data, while the close frame below has them at
    // the top level. Both end up in the same two fields.
    auto error = RpcMessage::parse(R"({"cmd":"DISPATCH","evt":"ERROR","data":{"code":4000,"message":"bad"}})");
    ASSERT_TRUE(error);
    EXPECT_EQ(error->evt, "ERROR");
    EXPECT_EQ(error->code, 4000);
    EXPECT_EQ(error->message, "bad");

    auto close = RpcMessage::parse(R"({"code":1000,"message":"bye"})");
    ASSERT_TRUE(close);
    EXPECT_EQ(close->code, 1000);
    EXPECT_EQ(close->message, "bye");

    // A value of the wrong type counts as absent: the message still parses, with empty texts and
    // code 0.
    auto mistyped = RpcMessage::parse(R"({"cmd":5,"data":{"code":"x","message":7}})");
    ASSERT_TRUE(mistyped);
    EXPECT_EQ(mistyped->cmd, "");
    EXPECT_EQ(mistyped->code, 0);
    EXPECT_EQ(mistyped->message, "");

    // Text that is not JSON, and JSON whose outermost value is not an object, give no message at
    // all.
    EXPECT_FALSE(RpcMessage::parse("not json"));
    EXPECT_FALSE(RpcMessage::parse("[1,2]"));
}

TEST(RpcFrame, EncodesLittleEndianAndReadsBackInPieces) {
    // The payload is 7 bytes long and the header 8: opcode 3, then length 7, each in four bytes
    // with the lowest first.
    RpcFrame frame{RpcFrame::Ping, "{\"x\":1}"};
    std::string bytes = frame.encode();
    ASSERT_EQ(bytes.size(), 8u + 7u);
    // The length is passed because the zero bytes would otherwise end the literal after its first
    // byte.
    EXPECT_EQ(bytes.substr(0, 8), std::string("\x03\0\0\0\x07\0\0\0", 8));

    RpcFrameReader reader;
    std::string twice = bytes + bytes;
    // Two frames make 30 bytes. The first 20 hold one whole frame of 15 and 5 bytes of the next
    // header, so one frame can be read and the second has to wait for the remaining 10.
    for (char c : twice.substr(0, 20)) reader.append(&c, 1);
    auto first = reader.next();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->opcode, RpcFrame::Ping);
    EXPECT_EQ(first->payload, "{\"x\":1}");
    EXPECT_FALSE(reader.next());  // the second is incomplete
    reader.append(twice.data() + 20, twice.size() - 20);
    EXPECT_TRUE(reader.next());
    EXPECT_FALSE(reader.next());

    RpcFrameReader oversized;
    // Only the header is given. A length one above the maximum must break the reader at once,
    // without waiting for the payload.
    std::string header = FakePresenceService::header(1, RpcFrame::maxPayload + 1);
    oversized.append(header.data(), header.size());
    EXPECT_FALSE(oversized.next());
    EXPECT_TRUE(oversized.broken());
}

// Drives the client by hand (no presence thread) against the fake service.
class RpcClientTest : public ::testing::Test {
protected:
    void SetUp() override { service.start(); }

    void initialize() {
        // The handlers only write down what they are told, with code and message joined as "4000
        // text", so that a test can compare one string.
        RpcClient::Handlers handlers;
        handlers.ready = [this] { ++readyCalls; };
        handlers.errored = [this](int code, const std::string& message) {
            errors.push_back(std::to_string(code) + " " + message);
        };
        handlers.disconnected = [this](int code, const std::string& message) {
            disconnections.push_back(std::to_string(code) + " " + message);
        };
        client.initialize("123456789012345678", handlers, false);
    }

    // Runs callbacks until done() holds or a second has passed.
    template <class Done>
    bool pumpUntil(Done done) {
        // 200 rounds of 5 ms make the second. The condition is tested before each round and once
        // more on return, so a success in the last round still counts.
        for (int i = 0; i < 200 && !done(); ++i) {
            client.runCallbacks();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return done();
    }

    // Payloads of the opcode 1 frames that the service has received, in the order in which it
    // lists them; the handshake and pongs use other opcodes.
    std::vector<std::string> activities() const {
        std::vector<std::string> out;
        for (auto& f : service.frames())
            if (f.opcode == 1) out.push_back(f.payload);
        return out;
    }

    // The order of these members matters. The folder sets the environment and supplies the
    // service's path, so it comes first. Destruction runs the other way: the client goes first,
    // then the service, and the folder is removed last.
    PresenceFolder folder;
    FakePresenceService service{folder.path()};
    RpcClient client;
    int readyCalls = 0;
    std::vector<std::string> errors, disconnections;
};

TEST_F(RpcClientTest, HandshakeThenTheWaitingPresenceOnceReady) {
    initialize();
    RichPresence presence;
    presence.details = "Waiting";
    client.updatePresence(presence);
    presence.details = "Latest";
    client.updatePresence(presence);  // the latest one wins

    ASSERT_TRUE(pumpUntil([&] { return readyCalls == 1; }));
    auto frames = service.frames();
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frames[0].opcode, 0u);
    EXPECT_EQ(frames[0].payload, R"({"v":1,"client_id":"123456789012345678"})");
    // The client being ready does not mean that the service has read the update yet, so the test
    // waits for one frame of opcode 1 before it looks.
    ASSERT_TRUE(service.waitForFrames(1, 1));
    ASSERT_EQ(activities().size(), 1u);
    EXPECT_NE(activities()[0].find(R"("details":"Latest")"), std::string::npos);
    EXPECT_NE(activities()[0].find("\"pid\":" + std::to_string(::getpid())), std::string::npos);

    // Once ready, an update goes out at once; clearing sends a null activity.
    client.updatePresence(std::nullopt);
    // The clear is the third update but carries nonce 2, so the waiting update that was replaced
    // never used up a number.
    ASSERT_TRUE(service.waitForFrames(1, 2));
    EXPECT_NE(activities()[1].find(R"("nonce":"2")"), std::string::npos);
    EXPECT_NE(activities()[1].find(R"("activity":null)"), std::string::npos);
}

TEST_F(RpcClientTest, AnswersPingsWithTheSamePayload) {
    initialize();
    ASSERT_TRUE(pumpUntil([&] { return client.isReady(); }));
    // Opcode 3 is the ping and 4 the reply, which has to repeat the payload unchanged.
    service.send(3, R"({"nonce":"ping-1"})");
    ASSERT_TRUE(pumpUntil([&] { return service.count(4) == 1; }));
    for (auto& f : service.frames()) {
        if (f.opcode == 4) {
            EXPECT_EQ(f.payload, R"({"nonce":"ping-1"})");
        }
    }
}

TEST_F(RpcClientTest, ErrorDispatchGoesToTheErrorHandler) {
    // The reply is chosen before initialize, so that it is in place for the first handshake.
    service.setHandshakeReply(FakePresenceService::HandshakeReply::Error);
    initialize();
    ASSERT_TRUE(pumpUntil([&] { return !errors.empty(); }));
    EXPECT_EQ(errors, std::vector<std::string>{"4000 Invalid Client ID"});
    EXPECT_EQ(readyCalls, 0);
}

TEST_F(RpcClientTest, CloseFrameDisconnectsAndALaterCallReconnects) {
    service.setHandshakeReply(FakePresenceService::HandshakeReply::Close);
    initialize();
    ASSERT_TRUE(pumpUntil([&] { return !disconnections.empty(); }));
    EXPECT_EQ(disconnections[0], "4000 Invalid Client ID");

    // The client is not initialized again: the callbacks run by pumpUntil reconnect it. Each
    // connection opens with a handshake of opcode 0, so at least two are expected; there may be
    // more if it reconnected while the service still answered with Close.
    service.setHandshakeReply(FakePresenceService::HandshakeReply::Ready);
    ASSERT_TRUE(pumpUntil([&] { return readyCalls == 1; }));
    EXPECT_GE(service.count(0), 2u);
}

TEST_F(RpcClientTest, ServiceAbsentThenGoneAwayIsQuietAndReconnects) {
    service.stop();
    initialize();
    // No connection was ever made, so the failed attempts must not be reported as a disconnection
    // or an error.
    for (int i = 0; i < 3; ++i) client.runCallbacks();
    EXPECT_TRUE(disconnections.empty());
    EXPECT_TRUE(errors.empty());

    service.start();
    ASSERT_TRUE(pumpUntil([&] { return readyCalls == 1; }));
    // The connection ends without a close frame here, so the code and text come from the client
    // itself and not from the service.
    service.dropClient();
    ASSERT_TRUE(pumpUntil([&] { return !disconnections.empty(); }));
    EXPECT_EQ(disconnections[0], "1 Pipe closed");
    ASSERT_TRUE(pumpUntil([&] { return readyCalls == 2; }));
}

TEST_F(RpcClientTest, OversizedFrameDropsTheConnection) {
    initialize();
    ASSERT_TRUE(pumpUntil([&] { return client.isReady(); }));
    // A header that announces 1 GiB, with no payload after it. The client has to give up on the
    // length alone, and reports its own code 2.
    service.sendRaw(FakePresenceService::header(1, 1u << 30));
    ASSERT_TRUE(pumpUntil([&] { return !disconnections.empty(); }));
    EXPECT_EQ(disconnections[0], "2 Bad ipc frame");
}

TEST_F(RpcClientTest, UpdatesBeforeInitializeAndAfterShutdownAreDropped) {
    RichPresence presence;
    presence.details = "Too early";
    // Before initialize an update is dropped, not kept: becoming ready later must not send it.
    // This differs from an update made between initialize and ready, which waits.
    client.updatePresence(presence);
    initialize();
    ASSERT_TRUE(pumpUntil([&] { return client.isReady(); }));
    client.runCallbacks();
    EXPECT_TRUE(activities().empty());

    client.shutdown();
    presence.details = "Too late";
    client.updatePresence(presence);
    client.runCallbacks();
    // There is no event to wait for when nothing should arrive, so this pause gives a wrongly sent
    // frame time to reach the service.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(activities().empty());
}

TEST(PresenceLinkRegistration, DesktopEntryQuotesTheProgramPath) {
    // Two layers of escaping apply. A quote, dollar sign or backslash gets a backslash for the
    // quoted argument, and then every backslash is doubled for the entry's value, so one in the
    // path becomes four. A percent sign is doubled because a single one starts a field code, such
    // as the %u at the end.
    auto text = PresenceLinkRegistration::entryText("123", "/opt/my \"game\" $HOME\\100%/run");
    ASSERT_TRUE(text);
    EXPECT_NE(text->find("Exec=\"/opt/my \\\\\"game\\\\\" \\\\$HOME\\\\\\\\100%%/run\" %u\n"), std::string::npos);
    EXPECT_NE(text->find("MimeType=x-scheme-handler/discord-123;\n"), std::string::npos);
    // The entry holds one key per line, so a path with a line break is refused, not escaped.
    EXPECT_FALSE(PresenceLinkRegistration::entryText("123", "/bad\npath"));

    EXPECT_TRUE(PresenceLinkRegistration::isValidId("914273606181723136"));
    EXPECT_FALSE(PresenceLinkRegistration::isValidId(""));
    EXPECT_FALSE(PresenceLinkRegistration::isValidId("../../x"));
}

TEST(PresenceLinkRegistration, WritesTheEntryInTheUsersDataFolder) {
    PresenceFolder folder;
    // The folder has pointed XDG_DATA_HOME at itself, so the entry is expected there and not among
    // the user's own.
    PresenceLinkRegistration::registerScheme("123456789012345678");
    std::ifstream file(folder.path() + "/applications/discord-123456789012345678.desktop");
    ASSERT_TRUE(file);
    std::stringstream text;
    text << file.rdbuf();
    EXPECT_NE(text.str().find("x-scheme-handler/discord-123456789012345678;"), std::string::npos);
    // The entry names the running program, so this expectation depends on the test binary being
    // called game_tests.
    EXPECT_NE(text.str().find("game_tests\" %u"), std::string::npos);

    PresenceLinkRegistration::registerScheme("../evil");
    EXPECT_FALSE(std::filesystem::exists(folder.path() + "/applications/discord-../evil.desktop"));
}

}  // namespace
