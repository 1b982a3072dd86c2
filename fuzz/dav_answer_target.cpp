/*
 * Reads the same bytes twice as a multistatus answer and compares whether each gave a result and
 * how many resources; then it searches the first result's text for NUL bytes.
 */
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "carddav/dav_multistatus.h"
#include "fuzz_support.h"
#include "fuzz_targets.h"

namespace vox::fuzz {

namespace {

bool HoldsNul(std::string_view text) { return text.find('\0') != std::string_view::npos; }

}  // namespace

int FuzzDavAnswer(const uint8_t* data, size_t size) {
  const std::string_view xml(reinterpret_cast<const char*>(data), size);
  const std::optional<std::vector<DavResource>> first = ReadMultistatus(xml);
  const std::optional<std::vector<DavResource>> again = ReadMultistatus(xml);
  // Comes before the early return, so that once first holds a list, again can be dereferenced too.
  Require(first.has_value() == again.has_value(), "an answer read twice gives two results");
  if (!first) return 0;
  Require(first->size() == again->size(), "an answer read twice gives two lists");
  for (const DavResource& resource : *first) {
    Require(!HoldsNul(resource.href) && !HoldsNul(resource.principal) &&
                !HoldsNul(resource.contentType) && !HoldsNul(resource.addressData.value_or("")),
            "a NUL byte in what an answer said");
  }
  return 0;
}

}  // namespace vox::fuzz
