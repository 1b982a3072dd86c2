#include "carddav/http_session.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "carddav/radicale_server.h"
#include "support/temp_dir.h"

namespace vox::test {
namespace {

// An answer larger than the session takes is refused, not held: curl stops
// the transfer once the bound is passed (a book of 1,000 cards against a
// bound of 64 KiB; whole under the usual one).
TEST(HttpSession, AnAnswerLargerThanTheBoundIsRefused) {
  TempDir dir;
  RadicaleServer server(dir.path() / "server");
  const std::filesystem::path book = server.AddBook("alice", "contacts");
  for (int i = 0; i < 1000; ++i) {
    std::ofstream(book / ("c" + std::to_string(i) + ".vcf"))
        << "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:c" << i << "\r\nFN:Person " << i
        << "\r\nTEL:555-0100\r\nEND:VCARD\r\n";
  }
  ASSERT_EQ(server.Start(), "");
  const HttpRequest report{"REPORT", server.Url("/alice/contacts/"), "1",
                           "<?xml version=\"1.0\"?><C:addressbook-query xmlns:D=\"DAV:\" "
                           "xmlns:C=\"urn:ietf:params:xml:ns:carddav\"><D:prop><C:address-data/>"
                           "</D:prop></C:addressbook-query>"};
  std::ostringstream progress;
  HttpSettings bounded;
  bounded.mostResponseBytes = 64 << 10;
  HttpResponse response = HttpSession(bounded, progress).Send(report);
  EXPECT_EQ(response.failure, "the answer is larger than 64 KiB");
  EXPECT_EQ(response.body, "");

  response = HttpSession(HttpSettings{}, progress).Send(report);
  EXPECT_EQ(response.failure, "");
  EXPECT_EQ(response.status, 207);
  EXPECT_GT(response.body.size(), 64u << 10);
}

}  // namespace
}  // namespace vox::test
