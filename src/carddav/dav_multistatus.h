#pragma once
// The multistatus answers of WebDAV (PROPFIND, REPORT) as CardDAV uses
// them, read with libxml2: namespaces told by their names, whatever
// prefixes the server chose; no network access, no external entities.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vox {

// What one <response> said with a 2xx status about its resource.
struct DavResource {
  std::string href;  // as the server wrote it (a path, or a whole URL)
  bool collection = false;
  bool addressBook = false;
  std::string principal;                   // current-user-principal's href
  std::vector<std::string> homeSets;       // addressbook-home-set's hrefs
  std::string contentType;                 // getcontenttype
  std::optional<std::string> addressData;  // the card, from a REPORT
};

// The resources of a multistatus body; nothing when it is no well-formed
// multistatus.
std::optional<std::vector<DavResource>> ReadMultistatus(std::string_view xml);

}  // namespace vox
