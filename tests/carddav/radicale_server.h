#pragma once
// A real CardDAV server for one test: Radicale on a free loopback port,
// its storage a folder the test fills with address books and cards (one
// .vcf file per card, as Radicale keeps them), without authentication or
// with an htpasswd file.

#include <sys/types.h>

#include <filesystem>
#include <string>

namespace vox::test {

struct RadicaleOptions {
  // A user and password the server asks for (an htpasswd file made by
  // htpasswd); empty: everybody may read everything.
  std::string user = {};
  std::string password = {};
  // PEM files for https; empty: http.
  std::string certificate = {};
  std::string key = {};
};

class RadicaleServer {
 public:
  // Starts nothing yet: the test fills Storage() first.
  explicit RadicaleServer(std::filesystem::path root, RadicaleOptions options = {});
  ~RadicaleServer();
  RadicaleServer(const RadicaleServer&) = delete;
  RadicaleServer& operator=(const RadicaleServer&) = delete;

  // The folder of USER/BOOK/ collections.
  std::filesystem::path Storage() const { return root_ / "storage" / "collection-root"; }
  // Makes USER/BOOK an address book (empty), gives its folder.
  std::filesystem::path AddBook(const std::string& user, const std::string& book) const;

  // Starts the server and waits until it says it is ready; the reason when
  // it cannot (no Radicale installed, or it ends).
  std::string Start();
  int Port() const { return port_; }
  std::string Url(const std::string& path = "/") const;

 private:
  bool Listening();

  std::filesystem::path root_;
  RadicaleOptions options_;
  pid_t pid_ = -1;
  int port_ = 0;
};

}  // namespace vox::test
