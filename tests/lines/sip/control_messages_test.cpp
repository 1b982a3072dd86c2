// The SIP phone's control messages: netstring framing with its bound, the
// JSON events and answers as types, the commands as the phone reads them,
// and the choice of a SIP phone by the port's variable.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "lines/sip/ctrl_message.h"
#include "lines/sip/netstring.h"
#include "lines/sip/sip_choice.h"
#include "platform/failure.h"

namespace vox {
namespace {

std::vector<std::string> AllMessages(NetstringReader& reader) {
  std::vector<std::string> out;
  while (std::optional<std::string> next = reader.Next()) out.push_back(*next);
  return out;
}

TEST(Netstring, FramesRoundTripWhateverTheChunks) {
  const std::string stream = EncodeNetstring("{\"a\":1}") + EncodeNetstring("") +
                             EncodeNetstring(std::string("x,\0:y", 5));
  // Every way of cutting the stream in two gives the same messages.
  for (size_t cut = 0; cut <= stream.size(); ++cut) {
    NetstringReader reader;
    reader.Feed(stream.substr(0, cut));
    std::vector<std::string> got = AllMessages(reader);
    reader.Feed(stream.substr(cut));
    for (std::string& m : AllMessages(reader)) got.push_back(m);
    ASSERT_EQ(got, (std::vector<std::string>{"{\"a\":1}", "", std::string("x,\0:y", 5)}))
        << "cut at " << cut;
    EXPECT_EQ(reader.Fault(), "");
  }
}

TEST(Netstring, BrokenFormStopsTheReader) {
  struct Case {
    std::string bytes;
    std::string fault;
  };
  const std::vector<Case> cases = {
      {"70000:", "a message longer than 65536 bytes"},
      // The length alone, never ended, is stopped once it passes the bound.
      {std::string(40, '9'), "a message longer than 65536 bytes"},
      {":abc,", "a message without its length"},
      {"3x", "a message without its length"},
      {"3:abc;", "a message not ended by a comma"},
  };
  for (const Case& c : cases) {
    NetstringReader reader;
    reader.Feed(c.bytes);
    EXPECT_FALSE(reader.Next()) << c.bytes;
    EXPECT_EQ(reader.Fault(), c.fault) << c.bytes;
    reader.Feed("2:ok,");  // nothing after a fault is taken
    EXPECT_FALSE(reader.Next()) << c.bytes;
  }
}

TEST(Netstring, MessageOfExactlyTheLimitPasses) {
  NetstringReader reader(10);
  reader.Feed(EncodeNetstring("0123456789"));
  EXPECT_EQ(reader.Next(), "0123456789");
  reader.Feed("11:");
  EXPECT_FALSE(reader.Next());
  EXPECT_EQ(reader.Fault(), "a message longer than 10 bytes");
}

TEST(CtrlMessage, CallEventsBecomeTypes) {
  struct Case {
    std::string type;
    SipEventKind kind;
  };
  const std::vector<Case> cases = {{"CALL_INCOMING", SipEventKind::Incoming},
                                   {"CALL_RINGING", SipEventKind::Ringing},
                                   {"CALL_PROGRESS", SipEventKind::Ringing},
                                   {"CALL_ESTABLISHED", SipEventKind::Established},
                                   {"CALL_CLOSED", SipEventKind::Closed}};
  for (const Case& c : cases) {
    const std::string json =
        R"({"event":true,"type":")" + c.type +
        R"(","class":"call","accountaor":"sip:me@127.0.0.1","direction":"outgoing",)"
        R"("peeruri":"sip:5550111@127.0.0.1:5062","id":"abc","param":"486 Busy Here"})";
    const CtrlMessage message = ReadCtrlMessage(json);
    const auto* event = std::get_if<SipEvent>(&message);
    ASSERT_TRUE(event) << c.type;
    EXPECT_EQ(event->kind, c.kind) << c.type;
    EXPECT_EQ(event->peer, "sip:5550111@127.0.0.1:5062");
    EXPECT_EQ(event->id, "abc");
    EXPECT_EQ(event->reason, c.kind == SipEventKind::Closed ? "486 Busy Here" : "");
  }
}

TEST(CtrlMessage, WhatConcernsNoCallOrIsNoJsonIsLeftOut) {
  const std::vector<std::string> ignored = {
      R"({"event":true,"type":"CALL_RTCP","class":"call","param":"audio"})",
      R"({"event":true,"type":"CALL_LOCAL_SDP","class":"other","param":"offer"})",
      R"({"event":true,"type":"REGISTER_OK","class":"register"})",
      R"({"event":"yes","type":"CALL_CLOSED","class":"call"})",
      R"({"event":true,"type":7,"class":"call"})",
      R"([1,2,3])",
      R"("CALL_CLOSED")",
      R"({"event":true,"type":"CALL_CLOSED")",  // cut short
      "{\"event\":true,\"type\":\"CALL_CLOSED\",\"class\":\"call\",\"param\":\"\xff\xfe\"}",
      std::string(20000, '[') + std::string(20000, ']'),  // deep nesting, no crash
      "",
  };
  for (const std::string& json : ignored)
    EXPECT_TRUE(std::holds_alternative<std::monostate>(ReadCtrlMessage(json)))
        << json.substr(0, 80);
}

TEST(CtrlMessage, AnswersAndTheirText) {
  const CtrlMessage message =
      ReadCtrlMessage(R"({"response":true,"ok":false,"data":"Invalid argument","token":"7"})");
  const auto* response = std::get_if<SipResponse>(&message);
  ASSERT_TRUE(response);
  EXPECT_FALSE(response->ok);
  EXPECT_EQ(response->data, "Invalid argument");
  EXPECT_EQ(response->token, "7");
}

TEST(CtrlMessage, ControlCharactersNeverReachAText) {
  // An escape sequence in the caller's address would drive the terminal.
  const CtrlMessage message =
      ReadCtrlMessage(R"({"event":true,"type":"CALL_INCOMING","class":"call",)"
                      R"("peeruri":"sip:\u001b[2J\u0007evil\r\n@host\u009b\u007f","id":"1"})");
  const auto* event = std::get_if<SipEvent>(&message);
  ASSERT_TRUE(event);
  EXPECT_EQ(event->peer, "sip:[2Jevil@host");
  EXPECT_EQ(WithoutControlCharacters("M\xC3\xBCller\t"), "M\xC3\xBCller");  // letters stay
}

TEST(CtrlMessage, BusyOnlyByItsStatusCode) {
  EXPECT_TRUE(BusyReason("486 Busy Here"));
  EXPECT_TRUE(BusyReason("600 Busy Everywhere"));
  EXPECT_FALSE(BusyReason("480 Temporarily Unavailable"));
  EXPECT_FALSE(BusyReason("Connection reset by peer"));
  EXPECT_FALSE(BusyReason("4860 Odd"));
}

TEST(CtrlMessage, CommandsAsThePhoneReadsThem) {
  struct Case {
    SipCommand command;
    std::string name;
  };
  const std::vector<Case> cases = {
      {{SipCommandKind::Dial, "+4930\"5550111", "1"}, "dial"},
      {{SipCommandKind::HangUp, "", "2"}, "hangup"},
      {{SipCommandKind::Accept, "", "3"}, "accept"},
      {{SipCommandKind::Tone, "#", "4"}, "sndcode"},
      {{SipCommandKind::Status, "", "5"}, "reginfo"},
  };
  for (const Case& c : cases) {
    const nlohmann::json sent = nlohmann::json::parse(CtrlCommandText(c.command));
    EXPECT_EQ(sent["command"], c.name);
    EXPECT_EQ(sent["params"], c.command.params);  // a quote stays inside the string
    EXPECT_EQ(sent["token"], c.command.token);
  }
  // A name in code page 437 is no UTF-8: it is replaced, not a failure.
  EXPECT_NO_THROW(CtrlCommandText({SipCommandKind::Dial, "sip:M\x81ller@host", ""}));
}

TEST(CtrlMessage, UserPartOfAnAddress) {
  EXPECT_EQ(SipUserPart("sip:5550111@127.0.0.1:5062"), "5550111");
  EXPECT_EQ(SipUserPart("sips:+4930555@example.org"), "+4930555");
  EXPECT_EQ(SipUserPart("sip:example.org"), "sip:example.org");
  EXPECT_EQ(SipUserPart("5550111"), "5550111");
}

TEST(SipChoice, WhichValuesNameASipPhone) {
  struct Case {
    std::string value;
    std::string address;  // "" when the value names a device
  };
  const std::vector<Case> cases = {
      {"sip", "127.0.0.1:4444"},
      {"sip:192.168.1.5:5555", "192.168.1.5:5555"},
      {"sip:localhost", "localhost:4444"},
      {"sip:[::1]:4445", "[::1]:4445"},
      {"/dev/ttyACM0", ""},
      {"/dev/sip", ""},
      {"SIP", ""},  // a device of that name in the working folder
      {"sipgate", ""},
      {"", ""},
  };
  for (const Case& c : cases) {
    const std::optional<SipControlAddress> address = SipChoiceOf(c.value);
    EXPECT_EQ(address ? address->Text() : "", c.address) << c.value;
  }
}

TEST(SipChoice, AnAddressThatNamesNothingIsRefused) {
  for (const std::string value : {"sip:", "sip::4444", "sip:host:0", "sip:host:70000",
                                  "sip:host:44x", "sip:[::1", "sip:[::1]4444"}) {
    try {
      SipChoiceOf(value);
      ADD_FAILURE() << value << " was taken";
    } catch (const RuntimeFailure& failure) {
      EXPECT_NE(std::string(failure.what()).find("\"" + value + "\""), std::string::npos);
      EXPECT_NE(std::string(failure.what()).find("sip:HOST:PORT"), std::string::npos);
    }
  }
}

}  // namespace
}  // namespace vox
