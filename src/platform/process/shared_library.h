#pragma once
// A shared library loaded while the program runs, for a line whose library
// the landline start-up must not pay for (the bus's).

#include <memory>
#include <string>

namespace vox {

class SharedLibrary {
 public:
  // Loads name; throws RuntimeFailure (kind Missing) with the loader's
  // reason when it cannot be loaded.
  explicit SharedLibrary(const std::string& name);
  ~SharedLibrary();
  SharedLibrary(const SharedLibrary&) = delete;
  SharedLibrary& operator=(const SharedLibrary&) = delete;

  // The address of symbol, or nullptr when the library has none.
  void* Symbol(const char* symbol) const;

 private:
  void* handle_ = nullptr;
};

}  // namespace vox
