/*
 * Splits the text at its first colon and matches the word before it exactly against three service
 * names, then checks the remainder as that service requires. A known word with a bad remainder
 * throws through Malformed, while an unknown word gives nullopt.
 */
#include "lines/dbus/line_choice.h"

#include <charconv>

#include "platform/failure.h"

namespace vox {

namespace {

RuntimeFailure Malformed(std::string_view text, const char* form) {
  return RuntimeFailure(
      "VOXTREL_COM names \"" + std::string(text) + "\": write it as " + form + ".",
      FailureKind::Missing);
}

// An object path as D-Bus allows it: "/" or "/" elements of [A-Za-z0-9_].
bool IsObjectPath(std::string_view path) {
  if (path.empty() || path[0] != '/') return false;
  if (path == "/") return true;
  if (path.back() == '/') return false;
  for (size_t i = 1; i < path.size(); ++i) {
    const char c = path[i];
    const bool word =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    // A slash may only follow a non-slash, so "/hfp/1" passes and "/hfp//1" fails at its second
    // slash.
    if (!word && !(c == '/' && path[i - 1] != '/')) return false;
  }
  return true;
}

}  // namespace

std::optional<ServiceChoice> ChooseService(std::string_view text) {
  const size_t colon = text.find(':');
  const std::string_view word = text.substr(0, colon);
  const std::string_view rest = colon == std::string_view::npos ? "" : text.substr(colon + 1);
  // Kept apart from rest because "ofono" and "ofono:" both leave it empty: the first names no
  // modem, the second is malformed.
  const bool hasRest = colon != std::string_view::npos;
  if (word == "pipewire") {
    if (hasRest) throw Malformed(text, "pipewire (its first audio gateway is used)");
    return ServiceChoice{.kind = ServiceKind::PipeWire};
  }
  if (word == "ofono") {
    if (!hasRest) return ServiceChoice{.kind = ServiceKind::Ofono};
    if (!IsObjectPath(rest)) throw Malformed(text, "ofono:/PATH (a path list-modems prints)");
    return ServiceChoice{.kind = ServiceKind::Ofono, .modemPath = std::string(rest)};
  }
  if (word == "modemmanager") {
    if (!hasRest) return ServiceChoice{.kind = ServiceKind::ModemManager};
    int index = -1;
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), index);
    // from_chars stops at the first character it cannot use, so end must reach the end of rest:
    // "3" gives 3, while "3x" and "-1" are malformed.
    if (rest.empty() || error != std::errc{} || end != rest.data() + rest.size() || index < 0)
      throw Malformed(text, "modemmanager:N (a number mmcli -L prints)");
    return ServiceChoice{.kind = ServiceKind::ModemManager, .modemIndex = index};
  }
  return std::nullopt;
}

}  // namespace vox
