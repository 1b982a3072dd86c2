#include "lines/dbus/line_choice.h"

#include <gtest/gtest.h>

#include "platform/failure.h"

namespace vox {
namespace {

TEST(LineChoice, ServiceNamesAndTheirModems) {
  struct Case {
    const char* text;
    ServiceKind kind;
    const char* path;
    std::optional<int> index;
  };
  const Case cases[] = {
      {"ofono", ServiceKind::Ofono, "", std::nullopt},
      {"ofono:/hfp/org/bluez/hci0/dev_00_11_22_33_44_55", ServiceKind::Ofono,
       "/hfp/org/bluez/hci0/dev_00_11_22_33_44_55", std::nullopt},
      {"pipewire", ServiceKind::PipeWire, "", std::nullopt},
      {"modemmanager", ServiceKind::ModemManager, "", std::nullopt},
      {"modemmanager:0", ServiceKind::ModemManager, "", 0},
      {"modemmanager:12", ServiceKind::ModemManager, "", 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::optional<ServiceChoice> choice = ChooseService(c.text);
    ASSERT_TRUE(choice);
    EXPECT_EQ(choice->kind, c.kind);
    EXPECT_EQ(choice->modemPath, c.path);
    EXPECT_EQ(choice->modemIndex, c.index);
  }
}

TEST(LineChoice, DevicesAndOtherWordsStaySerialPorts) {
  for (const char* text :
       {"/dev/ttyACM0", "/dev/rfcomm0", "", "OFONO", "ofonox", "./modemmanager"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(ChooseService(text));
  }
}

TEST(LineChoice, MalformedModemIsSaidNotTakenForADevice) {
  for (const char* text :
       {"ofono:", "ofono:hfp", "ofono:/a//b", "ofono:/a/", "ofono:/a-b",
        "modemmanager:", "modemmanager:x", "modemmanager:-1", "modemmanager:1a", "pipewire:ag0"}) {
    SCOPED_TRACE(text);
    EXPECT_THROW(ChooseService(text), RuntimeFailure);
  }
}

}  // namespace
}  // namespace vox
