#pragma once
// The few functions of sd-bus (libsystemd) the connection uses, found in
// the library when the first bus line is opened rather than when the
// program starts: a landline user's program never loads libsystemd and
// the libraries it pulls in. Only the bus folder includes this.

#include <systemd/sd-bus.h>

#include <memory>

namespace vox::bus {

struct SdBusApi {
  decltype(&sd_bus_new) busNew;
  decltype(&sd_bus_set_address) setAddress;
  decltype(&sd_bus_set_bus_client) setBusClient;
  decltype(&sd_bus_start) start;
  decltype(&sd_bus_flush_close_unref) flushCloseUnref;
  decltype(&sd_bus_get_fd) getFd;
  decltype(&sd_bus_get_events) getEvents;
  decltype(&sd_bus_get_timeout) getTimeout;
  decltype(&sd_bus_process) process;
  decltype(&sd_bus_flush) flush;
  decltype(&sd_bus_add_match) addMatch;
  decltype(&sd_bus_call_async) callAsync;
  decltype(&sd_bus_slot_unref) slotUnref;
  decltype(&sd_bus_message_new_method_call) newMethodCall;
  decltype(&sd_bus_message_unref) messageUnref;
  decltype(&sd_bus_message_append_basic) appendBasic;
  decltype(&sd_bus_message_open_container) openContainer;
  decltype(&sd_bus_message_close_container) closeContainer;
  decltype(&sd_bus_message_peek_type) peekType;
  decltype(&sd_bus_message_read_basic) readBasic;
  decltype(&sd_bus_message_enter_container) enterContainer;
  decltype(&sd_bus_message_exit_container) exitContainer;
  decltype(&sd_bus_message_get_error) getError;
  decltype(&sd_bus_message_get_path) getPath;
  decltype(&sd_bus_message_get_interface) getInterface;
  decltype(&sd_bus_message_get_member) getMember;
  decltype(&sd_bus_message_get_sender) getSender;
};

// Loads libsystemd.so.0 (once per holder: the handle is closed with the last
// one). Throws RuntimeFailure when the library or one of its functions is
// missing.
std::shared_ptr<const SdBusApi> LoadSdBus();

}  // namespace vox::bus
