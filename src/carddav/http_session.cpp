/*
 * Sends HTTP requests one at a time over a single curl easy handle owned by the session. Send
 * resets the handle, sets the options afresh from the request and the session's settings, performs
 * the transfer and turns the outcome into an HttpResponse. While curl runs, it calls Collect with
 * body data and TellProgress with byte counts, both working on the Transfer that lives on Send's
 * stack. An answer with an error status is still an answer; failure is filled only when the
 * transfer itself did not complete.
 */
#include "carddav/http_session.h"

#include <curl/curl.h>

#include <map>

#include "carddav/transfer_progress.h"

namespace vox {
namespace {

// A server that takes longer than this to connect is not answering.
constexpr long kConnectSeconds = 20;
// Fewer than kSlowestBytes a second for kSlowSeconds: the answer has stalled.
constexpr long kSlowestBytes = 1;
constexpr long kSlowSeconds = 60;
// No one answer may take longer, however steadily it comes.
constexpr long kMostSeconds = 15L * 60;
// What the two curl callbacks share during one Send; curl hands its address back to them as the
// user pointer.
struct Transfer {
  std::string body;
  size_t mostBytes;
  bool tooLarge = false;
  TransferProgress progress;
};

// "256 MiB", "64 KiB".
std::string SizeText(long bytes) {
  // Both units round down: 1572864 bytes, one and a half MiB, reads "1 MiB".
  if (bytes >= (1L << 20)) return std::to_string(bytes >> 20) + " MiB";
  return std::to_string(bytes >> 10) + " KiB";
}

extern "C" size_t Collect(char* data, size_t size, size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  const size_t bytes = size * count;
  // The test comes before the append, so the body never grows past the limit; a body of exactly
  // mostBytes is still accepted.
  if (transfer->body.size() + bytes > transfer->mostBytes) {
    transfer->tooLarge = true;
    // curl takes a count other than the one it offered as a write error and stops, so tooLarge is
    // what tells this case from other failures.
    return 0;  // ends the transfer
  }
  transfer->body.append(data, bytes);
  return bytes;
}

// curl calls this regularly during a transfer, also while no data arrives. Any nonzero result
// other than curl's own continue code would abort the transfer.
extern "C" int TellProgress(void* user, curl_off_t, curl_off_t received, curl_off_t, curl_off_t) {
  static_cast<Transfer*>(user)->progress.Update(received, TransferProgress::Clock::now());
  return 0;
}

}  // namespace

struct HttpSession::Impl {
  HttpSettings settings;
  // Held by reference: the stream must outlive the session.
  std::ostream& progress;
  CURL* curl = nullptr;
};

HttpSession::HttpSession(HttpSettings settings, std::ostream& progress)
    : impl_(new Impl{std::move(settings), progress, nullptr}) {
  // Paired with curl_global_cleanup in the destructor, which runs only after the easy handle is
  // gone.
  curl_global_init(CURL_GLOBAL_DEFAULT);
  impl_->curl = curl_easy_init();
}

HttpSession::~HttpSession() {
  if (impl_->curl) curl_easy_cleanup(impl_->curl);
  curl_global_cleanup();
}

HttpResponse HttpSession::Send(const HttpRequest& request) {
  HttpResponse response;
  CURL* curl = impl_->curl;
  // curl_easy_init returns null on failure; the constructor lets that pass and each Send reports
  // it.
  if (!curl) {
    response.failure = "the HTTP library could not start";
    return response;
  }
  // Clears the options of the previous request, such as its body and headers, but keeps open
  // connections, so that requests to the same host can reuse them.
  curl_easy_reset(curl);
  const long mostBytes = impl_->settings.mostResponseBytes;
  Transfer transfer{"", static_cast<size_t>(mostBytes), false,
                    TransferProgress(impl_->progress, request.url, TransferProgress::Clock::now())};
  // curl writes its detailed reason here during the transfer, so the buffer has to live until
  // curl_easy_perform returns.
  char error[CURL_ERROR_SIZE] = "";
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
  curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
  // This replaces only the method word sent; how curl handles the exchange is set by HTTPGET or
  // POSTFIELDS.
  curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, request.method.c_str());
  if (request.method == "GET") curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  // A redirection never leaves TLS once it was there.
  const bool secure = request.url.compare(0, 8, "https://") == 0;
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https");
  // .well-known/carddav answers with a redirection; a few are followed,
  // keeping the method (a PROPFIND stays one), and credentials go to the
  // host they were meant for only (curl's default).
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(curl, CURLOPT_POSTREDIR, CURL_REDIR_POST_ALL);
  // Keeps curl from using signals for its timeouts, which could disturb the rest of the process.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, kConnectSeconds);
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, kSlowestBytes);
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, kSlowSeconds);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, kMostSeconds);
  // Stops early when the server announces too great a length; Collect enforces the same limit when
  // none is announced.
  curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(mostBytes));
  curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");
  curl_easy_setopt(curl, CURLOPT_USERAGENT, "voxtrel-import");
  // Verification is curl's default and stays on; only the trusted
  // certificates can be named.
  if (!impl_->settings.caFile.empty())
    curl_easy_setopt(curl, CURLOPT_CAINFO, impl_->settings.caFile.c_str());
  curl_easy_setopt(curl, CURLOPT_HTTPAUTH, CURLAUTH_BASIC | CURLAUTH_DIGEST);
  // Given credentials take precedence: the netrc file is consulted only without them.
  if (impl_->settings.credentials) {
    curl_easy_setopt(curl, CURLOPT_USERNAME, impl_->settings.credentials->user.c_str());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, impl_->settings.credentials->password.c_str());
  } else if (!impl_->settings.netrcFile.empty()) {
    curl_easy_setopt(curl, CURLOPT_NETRC, static_cast<long>(CURL_NETRC_OPTIONAL));
    curl_easy_setopt(curl, CURLOPT_NETRC_FILE, impl_->settings.netrcFile.c_str());
  }
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
  // Progress is off by default in curl, and TellProgress would not be called without this.
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, TellProgress);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);

  struct curl_slist* headers = nullptr;
  if (!request.depth.empty())
    headers = curl_slist_append(headers, ("Depth: " + request.depth).c_str());
  if (!request.body.empty()) {
    headers = curl_slist_append(headers, "Content-Type: application/xml; charset=utf-8");
    // curl keeps the pointer without copying, so request.body must stay unchanged until the
    // transfer ends. It would also make the method POST, but CUSTOMREQUEST keeps the one asked
    // for.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.c_str());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE,
                     static_cast<curl_off_t>(request.body.size()));
  }
  // A header with no value removes curl's own: no "Expect: 100-continue" is sent, which could cost
  // a wait before the body.
  headers = curl_slist_append(headers, "Expect:");
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);

  const CURLcode result = curl_easy_perform(curl);
  // curl does not copy the header list, so it may be freed only after the transfer.
  curl_slist_free_all(headers);
  // The handle outlives this call but the buffer does not, so the pointer is withdrawn.
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, nullptr);
  char* effective = nullptr;
  curl_easy_getinfo(curl, CURLINFO_EFFECTIVE_URL, &effective);
  // The effective URL belongs to the handle; it is copied here, before the next reset or transfer.
  // It is filled in for failed transfers too.
  response.url = effective ? effective : request.url;
  // Tested before the general failure, since stopping in Collect also gives an error result, with
  // a less telling text.
  if (transfer.tooLarge || result == CURLE_FILESIZE_EXCEEDED) {
    response.failure = "the answer is larger than " + SizeText(mostBytes);
    return response;
  }
  if (result != CURLE_OK) {
    response.failure = error[0] ? std::string(error) : curl_easy_strerror(result);
    return response;
  }
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
  response.body = std::move(transfer.body);
  return response;
}

// A status outside the table gives the number alone: 418 becomes "HTTP 418".
std::string StatusText(long status) {
  static const std::map<long, const char*> kPhrases = {{301, "Moved Permanently"},
                                                       {302, "Found"},
                                                       {400, "Bad Request"},
                                                       {401, "Unauthorized"},
                                                       {403, "Forbidden"},
                                                       {404, "Not Found"},
                                                       {405, "Method Not Allowed"},
                                                       {409, "Conflict"},
                                                       {500, "Internal Server Error"},
                                                       {501, "Not Implemented"},
                                                       {502, "Bad Gateway"},
                                                       {503, "Service Unavailable"},
                                                       {504, "Gateway Timeout"},
                                                       {507, "Insufficient Storage"}};
  auto phrase = kPhrases.find(status);
  return "HTTP " + std::to_string(status) +
         (phrase == kPhrases.end() ? "" : std::string(" ") + phrase->second);
}

}  // namespace vox
