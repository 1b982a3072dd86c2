#include "carddav/carddav_reader.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "carddav/dav_multistatus.h"
#include "carddav/http_session.h"
#include "platform/terminal/secret_input.h"

namespace vox {
namespace {

// Each PROPFIND asks for what its step needs only: a server may refuse an
// address book home to a visitor who may still read the book itself.
constexpr const char* kPrincipalBody =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<D:propfind xmlns:D=\"DAV:\"><D:prop>"
    "<D:current-user-principal/></D:prop></D:propfind>\n";

constexpr const char* kHomeBody =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<D:propfind xmlns:D=\"DAV:\" xmlns:C=\"urn:ietf:params:xml:ns:carddav\"><D:prop>"
    "<C:addressbook-home-set/></D:prop></D:propfind>\n";

constexpr const char* kListBody =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<D:propfind xmlns:D=\"DAV:\"><D:prop>"
    "<D:resourcetype/><D:getcontenttype/></D:prop></D:propfind>\n";

constexpr const char* kQueryBody =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<C:addressbook-query xmlns:D=\"DAV:\" xmlns:C=\"urn:ietf:params:xml:ns:carddav\">"
    "<D:prop><D:getetag/><C:address-data/></D:prop></C:addressbook-query>\n";

// The parts of a URL libcurl reads; empty when it cannot.
struct UrlParts {
  std::string scheme;
  std::string host;
  std::string path;
  bool password = false;  // "user:password@" in it
  std::string withoutPassword;
};

std::optional<UrlParts> PartsOf(const std::string& url) {
  std::unique_ptr<CURLU, void (*)(CURLU*)> handle(curl_url(), curl_url_cleanup);
  if (!handle || curl_url_set(handle.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK)
    return std::nullopt;
  UrlParts parts;
  for (auto [part, into] :
       {std::pair{CURLUPART_SCHEME, &parts.scheme}, std::pair{CURLUPART_HOST, &parts.host},
        std::pair{CURLUPART_PATH, &parts.path}}) {
    char* text = nullptr;
    if (curl_url_get(handle.get(), part, &text, 0) == CURLUE_OK) *into = text;
    curl_free(text);
  }
  char* password = nullptr;
  parts.password = curl_url_get(handle.get(), CURLUPART_PASSWORD, &password, 0) == CURLUE_OK;
  curl_free(password);
  char* text = nullptr;
  if (curl_url_set(handle.get(), CURLUPART_PASSWORD, nullptr, 0) == CURLUE_OK &&
      curl_url_get(handle.get(), CURLUPART_URL, &text, 0) == CURLUE_OK)
    parts.withoutPassword = text;
  curl_free(text);
  return parts;
}

// href (a path or a whole URL) read from where base stands.
std::string Resolved(const std::string& base, const std::string& href) {
  std::unique_ptr<CURLU, void (*)(CURLU*)> handle(curl_url(), curl_url_cleanup);
  if (!handle || curl_url_set(handle.get(), CURLUPART_URL, base.c_str(), 0) != CURLUE_OK ||
      curl_url_set(handle.get(), CURLUPART_URL, href.c_str(), 0) != CURLUE_OK)
    return href;
  char* text = nullptr;
  std::string url = href;
  if (curl_url_get(handle.get(), CURLUPART_URL, &text, 0) == CURLUE_OK) url = text;
  curl_free(text);
  return url;
}

bool IsLoopback(const std::string& host) {
  return host == "localhost" || host == "::1" || host == "[::1]" || host.starts_with("127.");
}

// A step of the conversation that failed: the URL and why.
struct Failed {
  std::string problem;
};

class Conversation {
 public:
  explicit Conversation(HttpSession& http) : http_(http) {}

  // The resources of a PROPFIND (or REPORT) of url; a failure names url and
  // the status or curl's reason.
  std::vector<DavResource> Ask(const std::string& method, const std::string& url,
                               const std::string& depth, const char* body,
                               std::string* answeredFrom = nullptr) {
    RequireEncrypted(url);
    HttpResponse response = http_.Send({method, url, depth, body});
    if (!response.failure.empty()) throw Failed{url + ": " + response.failure};
    if (response.status != 207) throw Failed{url + ": " + Refusal(response.status)};
    std::optional<std::vector<DavResource>> resources = ReadMultistatus(response.body);
    if (!resources) throw Failed{url + ": the answer to " + method + " is no WebDAV multistatus"};
    if (answeredFrom) *answeredFrom = response.url;
    return *resources;
  }

  // The address books to read for url: itself when it is one, else those
  // under the user's address book home, found from the principal.
  std::vector<std::string> BooksFor(const std::string& url, const UrlParts& parts) {
    std::string start = url;
    std::vector<DavResource> here;
    if (parts.path.empty() || parts.path == "/") {
      // A server's bare address: where its CardDAV service is, if it says.
      const std::string known = Resolved(url, "/.well-known/carddav");
      try {
        here = Ask("PROPFIND", known, "0", kListBody, &start);
      } catch (const Failed&) {
        here = Ask("PROPFIND", url, "0", kListBody, &start);
      }
    } else {
      here = Ask("PROPFIND", url, "0", kListBody, &start);
    }
    if (!here.empty() && here[0].addressBook) return {start};
    here = Ask("PROPFIND", start, "0", kPrincipalBody);
    std::vector<std::string> homes;
    if (!here.empty() && !here[0].principal.empty()) {
      const std::string principal = Resolved(start, here[0].principal);
      for (const DavResource& resource : Ask("PROPFIND", principal, "0", kHomeBody)) {
        for (const std::string& home : resource.homeSets)
          homes.push_back(Resolved(principal, home));
      }
    }
    if (homes.empty()) homes.push_back(start);  // perhaps the books are right below
    std::vector<std::string> books;
    for (const std::string& home : homes) {
      for (const DavResource& resource : Ask("PROPFIND", home, "1", kListBody)) {
        const std::string book = Resolved(home, resource.href);
        if (resource.addressBook && std::find(books.begin(), books.end(), book) == books.end())
          books.push_back(book);
      }
    }
    if (books.empty()) throw Failed{url + ": no address book found there for this user"};
    return books;
  }

  // Every card of book: one addressbook-query REPORT, the cards it left
  // out fetched one by one; a server without the REPORT is listed and
  // each card fetched.
  void ReadBook(const std::string& book, std::vector<std::string>& cards) {
    RequireEncrypted(book);
    HttpResponse response = http_.Send({"REPORT", book, "1", kQueryBody});
    if (!response.failure.empty()) throw Failed{book + ": " + response.failure};
    std::optional<std::vector<DavResource>> found;
    if (response.status == 207) found = ReadMultistatus(response.body);
    response.body = std::string();
    if (response.status == 401) throw Failed{book + ": " + Refusal(response.status)};
    if (!found) found = Ask("PROPFIND", book, "1", kListBody);
    // In the order of their names, so that two imports of an unchanged book
    // give the same list whatever order the server answers in.
    std::sort(found->begin(), found->end(),
              [](const DavResource& a, const DavResource& b) { return a.href < b.href; });
    for (DavResource& resource : *found) {
      if (resource.addressData) {
        cards.push_back(std::move(*resource.addressData));
      } else if (!resource.collection && IsCard(resource)) {
        cards.push_back(Fetch(Resolved(book, resource.href)));
      }
    }
  }

 private:
  // Where the server's answers send the import (an href, a home on another
  // host) is asked only over TLS, as the user's own URL is: else the
  // password would go there unencrypted.
  static void RequireEncrypted(const std::string& url) {
    std::optional<UrlParts> parts = PartsOf(url);
    if (!parts || parts->scheme == "https" || (parts->scheme == "http" && IsLoopback(parts->host)))
      return;
    throw Failed{url + ": the server sent the import to an address without TLS; not asked"};
  }

  static bool IsCard(const DavResource& resource) {
    return resource.contentType.starts_with("text/vcard") ||
           resource.contentType.starts_with("text/x-vcard") || resource.href.ends_with(".vcf");
  }

  std::string Fetch(const std::string& url) {
    RequireEncrypted(url);
    HttpResponse response = http_.Send({"GET", url, "", ""});
    if (!response.failure.empty()) throw Failed{url + ": " + response.failure};
    if (response.status != 200) throw Failed{url + ": " + Refusal(response.status)};
    return std::move(response.body);
  }

  static std::string Refusal(long status) {
    std::string text = StatusText(status);
    if (status == 401) text += " (the user name or password was refused)";
    return text;
  }

  HttpSession& http_;
};

std::string NetrcFile() {
  const char* home = std::getenv("HOME");
  return home && *home ? std::string(home) + "/.netrc" : "";
}

}  // namespace

AddressBookCards CardDavReader::Read(const AddressBookRequest& request, std::ostream& err) {
  AddressBookCards result;
  std::optional<UrlParts> parts = PartsOf(request.url);
  if (!parts || parts->host.empty()) {
    result.problem = request.url + ": not a URL of an address book";
    return result;
  }
  // A password on the command line is there for every user of the machine
  // to see (and in the shell's history); it is not taken.
  if (parts->password) {
    result.problem = parts->withoutPassword +
                     ": a password in the URL is not taken; put it in ~/.netrc or give --user";
    return result;
  }
  // Contacts and passwords go encrypted, but for a server on this machine.
  if (parts->scheme == "http" && !IsLoopback(parts->host)) {
    result.problem = request.url +
                     ": http:// would send the contacts and the password "
                     "unencrypted; use https://";
    return result;
  }
  HttpSettings settings;
  settings.caFile = request.caFile;
  settings.netrcFile = NetrcFile();
  if (request.user) {
    std::optional<std::string> password =
        AskSecretOnTerminal("Password for " + *request.user + " at " + parts->host + ": ");
    if (!password) {
      result.problem = request.url + ": --user needs a terminal to ask the password on";
      return result;
    }
    settings.credentials = HttpCredentials{*request.user, std::move(*password)};
  }
  HttpSession http(std::move(settings), err);
  Conversation conversation(http);
  try {
    for (const std::string& book : conversation.BooksFor(request.url, *parts))
      conversation.ReadBook(book, result.cards);
  } catch (const Failed& failed) {
    result.cards.clear();
    result.problem = failed.problem;
  }
  return result;
}

}  // namespace vox
