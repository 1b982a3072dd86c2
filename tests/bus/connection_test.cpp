// Values of every type through a real bus and back: a dbusmock object on a
// private dbus-daemon echoes what it is sent, so each value is written by
// the connection, read by the reference library, written again by it and
// read by the connection.
#include "bus/connection.h"

#include <gtest/gtest.h>

#include "bus/bus_error.h"
#include "support/private_bus.h"

namespace vox::bus {
namespace {

constexpr const char* kEcho = "com.example.Echo";

struct Echoed {
  const char* what;
  Value value;
};

// Equal in type and content, all the way down.
void ExpectSame(const Value& sent, const Value& back) {
  ASSERT_EQ(back.Signature(), sent.Signature());
  // All three getters are compared whatever the type is, so each must be callable on every Value,
  // containers included.
  EXPECT_EQ(back.AsText(), sent.AsText());
  EXPECT_EQ(back.AsInteger(), sent.AsInteger());
  EXPECT_EQ(back.AsReal(), sent.AsReal());
  // A length mismatch has to leave the function here, because the loop below indexes back.Items()
  // by the size of sent.
  ASSERT_EQ(back.Items().size(), sent.Items().size());
  for (size_t i = 0; i < sent.Items().size(); ++i) ExpectSame(sent.Items()[i], back.Items()[i]);
}

TEST(BusConnection, ValuesOfEveryTypeComeBackAsTheyWent) {
  test::PrivateBus bus;
  bus.StartMock({kEcho, "/echo", kEcho}, kEcho);
  auto connection = bus.Connect();
  // Several numbers need the full range of their type, so that a narrowing or a wrong sign shows:
  // 200 does not fit a signed byte, 65000 an int16, 4000000000 an int32, nor 2^60 32 bits. The
  // empty array names its element type, as it has no item to take it from.
  const Echoed cases[] = {
      {"byte", Value::Integer(ValueType::Byte, 200)},
      {"bool", Value::Bool(true)},
      {"int16", Value::Integer(ValueType::Int16, -5)},
      {"uint16", Value::Integer(ValueType::UInt16, 65000)},
      {"int32", Value::Int32(-7)},
      {"uint32", Value::UInt32(4000000000u)},
      {"int64", Value::Integer(ValueType::Int64, -(int64_t{1} << 40))},
      {"uint64", Value::Integer(ValueType::UInt64, int64_t{1} << 60)},
      {"double", Value::Real(2.5)},
      {"string", Value::Text("Müller +49 30")},
      {"path", Value::Path("/org/ofono/voicecall01")},
      {"properties",
       Value::Properties({{"number", Value::Text("5550111")}, {"on", Value::Bool(false)}})},
      {"struct", Value::Struct({Value::Text("a"), Value::Int32(3)})},
      {"empty array", Value::Array("s", {})},
      {"array of paths", Value::Array("o", {Value::Path("/a"), Value::Path("/b")})},
      {"nested",
       Value::Array("(oa{sv})", {Value::Struct({Value::Path("/m"), Value::Properties({})})})},
  };
  for (const Echoed& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string signature = c.value.Signature();
    // The distance from the start of the array is the case's index, so the byte goes to Echo0 and
    // the bool to Echo1. This holds only while c is a reference into cases, not a copy.
    const std::string member = "Echo" + std::to_string(&c - cases);
    // Defines the method on the mock at run time, with the same signature for input and output and
    // a body that returns its argument.
    connection->Call({kEcho,
                      "/echo",
                      "org.freedesktop.DBus.Mock",
                      "AddMethod",
                      {Value::Text(kEcho), Value::Text(member), Value::Text(signature),
                       Value::Text(signature), Value::Text("ret = args[0]")}});
    const std::vector<Value> back = connection->Call({kEcho, "/echo", kEcho, member, {c.value}});
    // Guards back[0] below against an empty reply.
    ASSERT_EQ(back.size(), 1u);
    ExpectSame(c.value, back[0]);
  }
}

TEST(BusConnection, ErrorReplyKeepsItsNameWaitingOrNot) {
  test::PrivateBus bus;
  bus.StartMock({kEcho, "/echo", kEcho}, kEcho);
  auto connection = bus.Connect();
  try {
    connection->Call({kEcho, "/echo", kEcho, "NoSuchMethod"});
    FAIL() << "no error";
  } catch (const BusError& error) {
    EXPECT_EQ(error.name(), "org.freedesktop.DBus.Error.UnknownMethod");
  }
  std::optional<Reply> reply;
  // Here the error arrives as a Reply in the callback instead of as an exception. The callback
  // writes to the local reply, so the loop below must see it filled before the test returns.
  connection->CallLater({kEcho, "/echo", kEcho, "NoSuchMethod"},
                        [&](const Reply& r) { reply = r; });
  while (!reply) {
    // A wake may bring something other than this reply, so sleeping and processing repeat until
    // the callback has run.
    connection->Sleep(-1);
    connection->Process();
  }
  EXPECT_TRUE(reply->Failed());
  EXPECT_EQ(reply->errorName, "org.freedesktop.DBus.Error.UnknownMethod");
}

}  // namespace
}  // namespace vox::bus
