/*
 * Opens libsystemd while the program runs and fills a table of function pointers by symbol name.
 * The object behind the table also owns the library handle, so the pointers stay valid for as long
 * as someone holds the table. A missing library or symbol throws, so a table that is returned has
 * all its pointers set.
 */
#include "bus/sd_bus_api.h"

#include <memory>
#include <string>

#include "platform/failure.h"
#include "platform/process/shared_library.h"

namespace vox::bus {

namespace {

constexpr const char* kLibrary = "libsystemd.so.0";

// Callers see only the SdBusApi part; the handle travels with it unseen.
struct LoadedSdBus : SdBusApi {
  std::unique_ptr<SharedLibrary> library;
};

template <typename Function>
void Find(const SharedLibrary& library, Function& function, const char* name) {
  // The type comes from the field and nothing checks it against the symbol, so each field below
  // must be paired with the name of the function it was declared from.
  function = reinterpret_cast<Function>(library.Symbol(name));
  if (!function)
    throw RuntimeFailure(std::string("The D-Bus library ") + kLibrary + " has no " + name + ".",
                         FailureKind::Missing);
}

}  // namespace

std::shared_ptr<const SdBusApi> LoadSdBus() {
  auto api = std::make_shared<LoadedSdBus>();
  try {
    api->library = std::make_unique<SharedLibrary>(kLibrary);
  } catch (const RuntimeFailure& failure) {
    // Thrown anew to add the package to install, keeping the loader's own words at the end.
    throw RuntimeFailure(std::string("The D-Bus library ") + kLibrary +
                             " could not be loaded (install libsystemd0): " + failure.what(),
                         FailureKind::Missing);
  }
  const SharedLibrary& h = *api->library;
  Find(h, api->busNew, "sd_bus_new");
  Find(h, api->setAddress, "sd_bus_set_address");
  Find(h, api->setBusClient, "sd_bus_set_bus_client");
  Find(h, api->start, "sd_bus_start");
  Find(h, api->flushCloseUnref, "sd_bus_flush_close_unref");
  Find(h, api->getFd, "sd_bus_get_fd");
  Find(h, api->getEvents, "sd_bus_get_events");
  Find(h, api->getTimeout, "sd_bus_get_timeout");
  Find(h, api->process, "sd_bus_process");
  Find(h, api->flush, "sd_bus_flush");
  Find(h, api->addMatch, "sd_bus_add_match");
  Find(h, api->callAsync, "sd_bus_call_async");
  Find(h, api->slotUnref, "sd_bus_slot_unref");
  Find(h, api->newMethodCall, "sd_bus_message_new_method_call");
  Find(h, api->messageUnref, "sd_bus_message_unref");
  Find(h, api->appendBasic, "sd_bus_message_append_basic");
  Find(h, api->openContainer, "sd_bus_message_open_container");
  Find(h, api->closeContainer, "sd_bus_message_close_container");
  Find(h, api->peekType, "sd_bus_message_peek_type");
  Find(h, api->readBasic, "sd_bus_message_read_basic");
  Find(h, api->enterContainer, "sd_bus_message_enter_container");
  Find(h, api->exitContainer, "sd_bus_message_exit_container");
  Find(h, api->getError, "sd_bus_message_get_error");
  Find(h, api->getPath, "sd_bus_message_get_path");
  Find(h, api->getInterface, "sd_bus_message_get_interface");
  Find(h, api->getMember, "sd_bus_message_get_member");
  Find(h, api->getSender, "sd_bus_message_get_sender");
  // The shared_ptr remembers the type it was made with, so the last holder destroys a LoadedSdBus
  // and closes the library, although SdBusApi has no virtual destructor.
  return api;
}

}  // namespace vox::bus
