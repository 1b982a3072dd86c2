/*
 * Ties a dlopen handle to an object's lifetime; addresses from Symbol must not be used after it.
 */
#include "platform/process/shared_library.h"

#include <dlfcn.h>

#include "platform/failure.h"

namespace vox {

// RTLD_NOW makes an unresolved function fail here, not at its first call.
SharedLibrary::SharedLibrary(const std::string& name)
    : handle_(::dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL)) {
  if (!handle_) throw RuntimeFailure(std::string(::dlerror()), FailureKind::Missing);
}

SharedLibrary::~SharedLibrary() { ::dlclose(handle_); }

void* SharedLibrary::Symbol(const char* symbol) const { return ::dlsym(handle_, symbol); }

}  // namespace vox
