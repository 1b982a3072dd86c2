#include "carddav/carddav_reader.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace vox {
namespace {

// Refused before anything is sent: contacts and a password would cross the
// network unencrypted, a password stands on the command line (and is not
// repeated in the message), or the URL names no server.
TEST(CardDavReader, RefusesPlainHttpBeyondThisMachineAndWhatIsNoUrl) {
  struct Case {
    const char* url;
    const char* problem;
  };
  const Case cases[] = {
      {"http://dav.example.org/contacts/",
       "http://dav.example.org/contacts/: http:// would send the contacts and the password "
       "unencrypted; use https://"},
      {"http://10.0.0.1/",
       "http://10.0.0.1/: http:// would send the contacts and the password "
       "unencrypted; use https://"},
      {"https://", "https://: not a URL of an address book"},
      {"https://alice:s3cret@dav.example.org/c/",
       "https://alice@dav.example.org/c/: a password in the URL is not taken; put it in "
       "~/.netrc or give --user"},
  };
  for (const Case& c : cases) {
    std::ostringstream err;
    AddressBookCards cards = CardDavReader().Read({c.url, std::nullopt, ""}, err);
    EXPECT_EQ(cards.problem, c.problem);
    EXPECT_TRUE(cards.cards.empty());
    EXPECT_EQ(err.str(), "");
  }
}

}  // namespace
}  // namespace vox
