#pragma once
// The HTTP requests of a CardDAV conversation, through libcurl: TLS always
// verified (against the system's certificates or a file the user names),
// credentials from ~/.netrc or given, time and size bounded, and a slow
// answer shown as progress on standard error.

#include <memory>
#include <optional>
#include <ostream>
#include <string>

namespace vox {

struct HttpCredentials {
  std::string user;
  std::string password;  // held only in memory, never written anywhere
};

// The most one answer may hold: an address book of a hundred thousand
// cards stays below it.
inline constexpr long kMostResponseBytes = 256L << 20;

struct HttpSettings {
  std::optional<HttpCredentials> credentials;  // none: ~/.netrc, when it names the host
  std::string netrcFile;                       // ~/.netrc; empty: none
  std::string caFile;                          // empty: the system's certificates
  long mostResponseBytes = kMostResponseBytes;
};

struct HttpRequest {
  std::string method;  // "PROPFIND", "REPORT", "GET"
  std::string url;
  std::string depth;  // the Depth header ("0", "1"); empty: none
  std::string body;   // an XML body, or empty
};

struct HttpResponse {
  long status = 0;
  std::string body;
  std::string url;  // where it came from at last, after redirections
  // Why no answer came (curl's reason, or a limit passed), naming nothing
  // but the problem; empty when status holds the server's answer.
  std::string failure;
};

class HttpSession {
 public:
  HttpSession(HttpSettings settings, std::ostream& progress);
  ~HttpSession();
  HttpSession(const HttpSession&) = delete;
  HttpSession& operator=(const HttpSession&) = delete;

  HttpResponse Send(const HttpRequest& request);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// "HTTP 401 Unauthorized" and the like: the status with its usual phrase.
std::string StatusText(long status);

}  // namespace vox
