#include "carddav/dav_multistatus.h"

#include <gtest/gtest.h>

#include <string>

namespace vox {
namespace {

// Namespaces are told by their names, whatever prefix (or none) a server
// gives them; only what a 2xx propstat says counts.
TEST(DavMultistatus, ReadsWhatEachResponseFoundWhateverThePrefixes) {
  const std::string xml =
      "<?xml version='1.0'?>\n"
      "<d:multistatus xmlns:d='DAV:' xmlns:card='urn:ietf:params:xml:ns:carddav'>"
      "<d:response><d:href> /home/ </d:href>"
      "<d:propstat><d:prop><d:resourcetype><d:collection/><card:addressbook/></d:resourcetype>"
      "<card:addressbook-home-set><d:href>/a/</d:href><d:href>/b/</d:href>"
      "</card:addressbook-home-set></d:prop><d:status>HTTP/1.1 200 OK</d:status></d:propstat>"
      "<d:propstat><d:prop><d:current-user-principal><d:href>/p/</d:href>"
      "</d:current-user-principal></d:prop><d:status>HTTP/1.1 404 Not Found</d:status>"
      "</d:propstat></d:response>"
      "<response xmlns='DAV:'><href>/home/1.vcf</href><propstat><prop>"
      "<getcontenttype>text/vcard</getcontenttype>"
      "<C:address-data xmlns:C='urn:ietf:params:xml:ns:carddav'>BEGIN:VCARD&#13;\nFN:A &amp; "
      "B\nEND:VCARD</C:address-data>"
      "<resourcetype xmlns:x='urn:other'><x:addressbook/></resourcetype>"
      "</prop><status>HTTP/1.1 200 OK</status></propstat></response>"
      "</d:multistatus>";
  std::optional<std::vector<DavResource>> read = ReadMultistatus(xml);
  ASSERT_TRUE(read);
  ASSERT_EQ(read->size(), 2u);
  const DavResource& home = (*read)[0];
  EXPECT_EQ(home.href, "/home/");
  EXPECT_TRUE(home.collection);
  EXPECT_TRUE(home.addressBook);
  EXPECT_EQ(home.homeSets, (std::vector<std::string>{"/a/", "/b/"}));
  EXPECT_EQ(home.principal, "") << "said with 404";
  const DavResource& card = (*read)[1];
  EXPECT_FALSE(card.addressBook) << "an addressbook of another namespace";
  EXPECT_EQ(card.contentType, "text/vcard");
  EXPECT_EQ(card.addressData, "BEGIN:VCARD\r\nFN:A & B\nEND:VCARD");
}

// A server's answer can make the parser load nothing: external entities
// are neither fetched nor read from files, and what is no multistatus
// gives nothing.
TEST(DavMultistatus, NoExternalEntityIsReadAndOtherDocumentsGiveNothing) {
  const std::string hostile =
      "<?xml version='1.0'?>\n"
      "<!DOCTYPE m [<!ENTITY secret SYSTEM 'file:///etc/passwd'>]>"
      "<multistatus xmlns='DAV:'><response><href>/x</href><propstat><prop>"
      "<getcontenttype>&secret;</getcontenttype></prop><status>HTTP/1.1 200 OK</status>"
      "</propstat></response></multistatus>";
  std::optional<std::vector<DavResource>> read = ReadMultistatus(hostile);
  if (read) {
    ASSERT_EQ(read->size(), 1u);
    EXPECT_EQ((*read)[0].contentType.find("root:"), std::string::npos);
  }
  for (const char* other : {"", "<html><body>Login</body></html>", "<multistatus>",
                            "<multistatus xmlns='urn:not-dav'/>"}) {
    EXPECT_FALSE(ReadMultistatus(other)) << other;
  }
}

}  // namespace
}  // namespace vox
