/*
 * Cuts one list extension off a command-line argument, then checks what is left against the
 * list-name rules.
 */
#include "contacts/list_argument.h"

#include "core/text.h"
#include "phonelist/list_name.h"

namespace vox {

std::optional<std::string> ListBaseNameArgument(std::string name) {
  constexpr std::string_view kExtension = ".lst";
  // The name must be longer than the extension, so ".lst" alone is judged whole instead of
  // becoming empty.
  if (name.size() > kExtension.size() &&
      EqualsIgnoringCase(std::string_view(name).substr(name.size() - kExtension.size()),
                         kExtension)) {
    name.erase(name.size() - kExtension.size());
  }
  if (!IsUsableListName(name)) return std::nullopt;
  return name;
}

}  // namespace vox
